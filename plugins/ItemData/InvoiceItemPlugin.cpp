/*
 * Hangs an ItemDataList on an invoice line as misc data under MISCDATA_NAME, where the other hooks
 * look it up again. Loading builds the list; saving, XML and text pass the work on to it and treat
 * a line without one as having nothing to do.
 */
#include "InvoiceItemPlugin.h"

#include "Invoice.h"
#include "InvoiceItem.h"
#include "ItemDataList.h"
#include "ItemDataTexts.h"
#include "PluginContainer.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(InvoiceItemPlugin, EntityPlugin, nullptr, 0)

namespace {

ItemDataList* listOf(Entity* entity) {
  return entity ? dynamic_cast<ItemDataList*>(entity->getMiscData(MISCDATA_NAME)) : nullptr;
}

}

InvoiceItemPlugin::InvoiceItemPlugin(PluginContainer* container) : EntityPlugin(container) {
  loadWeight = 103;
  saveWeight = 103;
  deleteWeight = 0;
  xmlWeight = 103;
  stringWeight = 103;
}

TobrelDatabase* InvoiceItemPlugin::database() const { return container->app->getDB(); }

bool InvoiceItemPlugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(InvoiceItem));
}

// The result is true only when the line already had its list, which then just takes over the
// invoice's status. A first load returns false, also after attaching a list.
bool InvoiceItemPlugin::load(Entity* entity) const {
  InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity);
  if (!line) return false;
  // A line that stands in no invoice counts as status 0.
  const int status = line->invoice ? line->invoice->status : 0;
  if (ItemDataList* list = listOf(line)) {
    list->setStatus(database(), unsigned(status));
    return true;
  }
  ItemDataList* templateList = new ItemDataList();
  templateList->loadSettings(database(), status, line);
  // An empty template means no variables apply to this line, so it is deleted and the line stays
  // without a list.
  if (templateList->no() == 0) {
    delete templateList;
    return false;
  }
  ItemDataList* list = new ItemDataList(line, templateList);
  line->addMiscData(MISCDATA_NAME, list);
  list->load(database());
  return false;
}

bool InvoiceItemPlugin::save(Entity* entity) const {
  ItemDataList* list = listOf(entity);
  return !list || list->save(database());
}

bool InvoiceItemPlugin::toXml(Entity* entity, XMLBuilder::Element* element) const {
  if (ItemDataList* list = listOf(entity)) list->toXml(element);
  return true;
}

FX::FXString InvoiceItemPlugin::toString(Entity* entity) const {
  ItemDataList* list = listOf(entity);
  return list ? list->getPrintableText() : FX::FXString();
}

}
}
}
