/*
 * Filters saved entities for reporting: canHandle admits invoices and their subclasses, save
 * applies reports to them and passes the rest to the container. The result decides whether the
 * save stands, so a document that needs no report yields true.
 */
#include "InvoiceEntityPlugin.h"
#include "NAVContainer.h"

#include "Invoice.h"
#include "Partner.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

FXIMPLEMENT_ABSTRACT(InvoiceEntityPlugin, EntityPlugin, nullptr, 0)

InvoiceEntityPlugin::InvoiceEntityPlugin(Container* container) : EntityPlugin(container), owner(container) {
  saveWeight = 120;
}

bool InvoiceEntityPlugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(&Invoice::metaClass);
}

bool InvoiceEntityPlugin::reports(int status, const FX::FXString& buyerTaxNumber) {
  if (buyerTaxNumber.empty()) return false;
  switch (status) {
    case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION: case Invoice::ADVANCE:
      return true;
    default:
      return false;
  }
}

bool InvoiceEntityPlugin::save(Entity* entity) const {
  Invoice* document = dynamic_cast<Invoice*>(entity);
  // The order matters: the buyer is tested for null before its tax number is read.
  if (!document || !document->buyer || !reports(document->status, document->buyer->taxnr)) return true;
  return owner->recordForSending(document);
}

}
}
}
