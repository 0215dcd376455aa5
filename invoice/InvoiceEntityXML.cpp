// The document's entity XML in "urn:korvane:invoice" and the line's text.

#include "EntityPluginProxy.h"
#include "Invoice.h"
#include "Partner.h"
#include "Tobrel.h"
#include "XMLBuilder.h"

namespace Korvane {

namespace {

// Every element made here carries this namespace, and the prefix registered in toXml must stay
// bound to the same text.
const char* const ENTITY_NAMESPACE = "urn:korvane:invoice";

}

void Invoice::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  const FX::FXString ns(ENTITY_NAMESPACE);
  XMLBuilder::Element* document = parent->createElement("szamla", ns);
  // The parent may not belong to a document yet; the elements are still created, only the prefix
  // is not registered.
  if (XMLBuilder::Document* builder = parent->getDocument()) builder->addNamespace("szamla", ns);
  // The id goes on the parent handed in and not on the szamla element below it.
  parent->setAttribute("Id", FX::FXStringVal(getId()));

  XMLBuilder::Element* header = document->createElement("fejlec", ns);
  seller->toXml(app, header->createElement("elado", ns));
  buyer->toXml(app, header->createElement("vevo", ns));
  XMLBuilder::Element* data = header->createElement("szamlainfo", ns);
  data->createElement("sorszam", ns)->setTextNode(reference);
  data->createElement("kialldatum", ns)->setTextNode(created);
  data->createElement("teljdatum", ns)->setTextNode(compilance);
  data->createElement("fizhatarido", ns)->setTextNode(deadline);
  data->createElement("fizmod", ns)->setTextNode(payment);
  data->createElement("szamlatipusa", ns)->setTextNode(getStatusName(status));
  data->createElement("penznem", ns)->setTextNode(currency);
  data->createElement("megjegyzes", ns)->setTextNode(comment);

  XMLBuilder::Element* lines = document->createElement("tetelek", ns);
  for (FX::FXint i = 0; i < items.no(); i++) {
    const int lineId = items[i]->getId();
    // Lines are written as bare ids, without their content. A line not stored yet is written as 0.
    lines->createElement("tetel", ns)->setAttribute("id", FX::FXStringVal(lineId > 0 ? lineId : 0));
  }
  // The hooks come last, when the tree under the parent is complete, and are left out without an
  // application.
  if (app && app->entityHooks) app->entityHooks->toXml(this, parent);
}

// Gives an empty text when there are no hooks. The cast is needed because they take the line as
// non-const.
FX::FXString InvoiceItem::toString(Tobrel* app) const {
  if (!app || !app->entityHooks) return FX::FXString();
  return app->entityHooks->toString(const_cast<InvoiceItem*>(this), "\n");
}

}
