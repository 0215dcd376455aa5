/*
 * Sorts the entity hooks of plug-in modules into a before and an after list and runs them around
 * an entity's operations. Construction gathers the hookable classes, then has the application walk
 * the entity modules, and enumerate offers each one to both lists. A list files a hook under the
 * entity class name, ordered by weight. Later calls look up the entity's class name in the
 * matching list and walk its entries.
 */
#include "EntityPluginProxy.h"

#include "Entity.h"
#include "EntityPlugin.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {

namespace {

// The entity classes that can be hooked, by their toolkit registration.
const char* const HOOKABLE_CLASSES[] = {"Product", "Invoice", "InvoiceItem"};

}

EntityPluginAndWeight::EntityPluginAndWeight(EntityPlugin* plugin, int weight) : plugin(plugin), weight(weight) {}

EntityPluginList::EntityPluginList(EntityPluginProxy* proxy, FX::FXbool after)
    : proxy(proxy), baseWeight(after ? 100 : 0) {}

EntityPluginList::~EntityPluginList() {
  deleteLists(loadHooks);
  deleteLists(saveHooks);
  deleteLists(deleteHooks);
  deleteLists(xmlHooks);
  deleteLists(stringHooks);
}

// The dictionary holds plain pointers, so its lists must be deleted before clear forgets them.
void EntityPluginList::deleteLists(FX::FXDict& hooks) {
  for (FX::FXint pos = hooks.first(); pos < hooks.size(); pos = hooks.next(pos)) {
    delete static_cast<EntityPluginAndWeightList*>(hooks.data(pos));
  }
  hooks.clear();
}

// One unsigned comparison checks both ends, because a weight at or below the base wraps to a huge
// number. With base 0, weight 1 gives 0 and 99 gives 98, both accepted, while 0 wraps and is
// refused; with base 100 the accepted weights are 101 to 199.
bool EntityPluginList::belongsToBand(int weight) const {
  return static_cast<unsigned int>(weight) - static_cast<unsigned int>(baseWeight) - 1u <= 98u;
}

// The weights and dictionaries arrays run in parallel: index h must mean the same hook in both,
// and the loop bound of 5 must follow their length.
bool EntityPluginList::appendPlugin(EntityPlugin* plugin) {
  const int weights[] = {plugin->loadWeight, plugin->saveWeight, plugin->deleteWeight, plugin->getXmlWeight(),
                         plugin->getStringWeight()};
  FX::FXDict* dictionaries[] = {&loadHooks, &saveHooks, &deleteHooks, &xmlHooks, &stringHooks};
  bool any = false;
  for (int weight : weights) any = any || belongsToBand(weight);
  if (!any) return false;

  bool inserted = false;
  for (FX::FXint c = 0; c < proxy->entityClasses.no(); c++) {
    const FX::FXMetaClass* entityClass = proxy->entityClasses[c];
    if (!plugin->canHandle(*entityClass)) continue;
    for (int h = 0; h < 5; h++) {
      if (!belongsToBand(weights[h])) continue;
      insert(dictionaries[h], weights[h], entityClass, plugin);
      inserted = true;
    }
  }
  return inserted;
}

void EntityPluginList::insert(FX::FXDict* hooks, int weight, const FX::FXMetaClass* entityClass,
                              EntityPlugin* plugin) {
  EntityPluginAndWeightList* list = hooksOf(*hooks, entityClass->getClassName());
  if (!list) {
    list = new EntityPluginAndWeightList();
    hooks->insert(entityClass->getClassName(), list);
  }
  // Stops at the first entry that is not lighter, so among equal weights the module registered
  // last runs first. Adding 20 to 10, 20, 30 puts it at position 1, before the older 20.
  FX::FXint pos = 0;
  while (pos < list->no() && list->at(pos)->weight < weight) pos++;
  list->insert(pos, new EntityPluginAndWeight(plugin, weight));
}

// The lookup takes the exact class name, so an entity of a derived class with its own registered
// name does not get its base class's hooks. A class without hooks yields null, which the callers'
// loops treat as an empty list.
EntityPluginAndWeightList* EntityPluginList::hooksOf(const FX::FXDict& hooks, const FX::FXchar* className) {
  return static_cast<EntityPluginAndWeightList*>(hooks.find(className));
}

// The hooks' answers are ignored: loading cannot be refused.
bool EntityPluginList::load(Entity* entity) const {
  EntityPluginAndWeightList* list = hooksOf(loadHooks, entity->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) list->at(i)->plugin->load(entity);
  return true;
}

// Without stopAtRefusal the answer is true whatever the hooks say; beforeSave calls it that way,
// so a hook cannot prevent a save there.
bool EntityPluginList::save(Entity* entity, bool stopAtRefusal) const {
  EntityPluginAndWeightList* list = hooksOf(saveHooks, entity->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    if (!list->at(i)->plugin->save(entity) && stopAtRefusal) return false;
  }
  return true;
}

bool EntityPluginList::del(Entity* entity) const {
  EntityPluginAndWeightList* list = hooksOf(deleteHooks, entity->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    if (!list->at(i)->plugin->del(entity)) return false;
  }
  return true;
}

bool EntityPluginList::toXml(Entity* entity, XMLBuilder::Element* element) const {
  EntityPluginAndWeightList* list = hooksOf(xmlHooks, entity->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) list->at(i)->plugin->toXml(entity, element);
  return true;
}

FX::FXString EntityPluginList::toString(Entity* entity, const char* separator) const {
  FX::FXString result;
  EntityPluginAndWeightList* list = hooksOf(stringHooks, entity->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    FX::FXString part = list->at(i)->plugin->toString(entity);
    if (part.empty()) continue;
    if (!result.empty()) result.append(separator);
    result.append(part);
  }
  return result;
}

void EntityPluginList::getXmlParsers(const FX::FXMetaClass* entityClass, FX::FXArray<XMLParser*>& parsers,
                                     FX::FXDict& context) const {
  EntityPluginAndWeightList* list = hooksOf(xmlHooks, entityClass->getClassName());
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    // A module may register for XML output alone and offer no reader; null is its way to say so.
    XMLParser* parser = list->at(i)->plugin->getParser(entityClass, context);
    if (parser) parsers.append(parser);
  }
}

EntityPluginProxy::EntityPluginProxy(Tobrel* app) : beforeHooks(this, false), afterHooks(this, true) {
  for (const char* name : HOOKABLE_CLASSES) {
    // A name without a registered class is skipped, and no hook is then filed for it.
    const FX::FXMetaClass* entityClass = FX::FXMetaClass::getMetaClassFromName(name);
    if (entityClass) entityClasses.append(entityClass);
  }
  // The classes must be gathered by now, since appendPlugin walks them for every module; with an
  // empty array nothing would be registered.
  app->enumeratePluginModules(this, FXMETACLASS(EntityPlugin));
}

EntityPluginProxy::~EntityPluginProxy() {}

// One module can land in both lists, for example with loadWeight 50 and saveWeight 150, but the
// bands do not overlap, so each hook goes to one at most. The cast is unchecked and relies on the
// walk being asked for EntityPlugin modules.
int EntityPluginProxy::enumerate(PluginModule* module) {
  EntityPlugin* plugin = static_cast<EntityPlugin*>(module);
  beforeHooks.appendPlugin(plugin);
  afterHooks.appendPlugin(plugin);
  return 1;
}

bool EntityPluginProxy::beforeLoad(Entity* entity) const {
  return beforeHooks.load(entity);
}

bool EntityPluginProxy::afterLoad(Entity* entity) const {
  return afterHooks.load(entity);
}

bool EntityPluginProxy::beforeSave(Entity* entity) const {
  return beforeHooks.save(entity);
}

bool EntityPluginProxy::afterSave(Entity* entity, bool stopAtRefusal) const {
  return afterHooks.save(entity, stopAtRefusal);
}

bool EntityPluginProxy::beforeDelete(Entity* entity) const {
  return beforeHooks.del(entity);
}

// A refusal is not passed on, but it still ends the walk, so heavier hooks are not told.
bool EntityPluginProxy::afterDelete(Entity* entity) const {
  afterHooks.del(entity);
  return true;
}

// XML output, text and readers come from the after list alone, so these hooks need a weight from
// 101 to 199 to be used here.
bool EntityPluginProxy::toXml(Entity* entity, XMLBuilder::Element* element) const {
  return afterHooks.toXml(entity, element);
}

FX::FXString EntityPluginProxy::toString(Entity* entity, const char* separator) const {
  return afterHooks.toString(entity, separator);
}

void EntityPluginProxy::getXmlParsers(const FX::FXMetaClass* entityClass, FX::FXArray<XMLParser*>& parsers,
                                      FX::FXDict& context) const {
  afterHooks.getXmlParsers(entityClass, parsers, context);
}

}
}
