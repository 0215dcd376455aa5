#ifndef KORVANE_ENTITYPLUGINPROXY_H
#define KORVANE_ENTITYPLUGINPROXY_H

#include "FXManagedObjectListOf.h"
#include "PluginModule.h"

#include <fx.h>
#include <new>
#include <FXArray.h>

namespace XMLBuilder { class Element; }

namespace Korvane {

class Entity;
class Tobrel;
class XMLParser;

namespace Plugin {

class EntityPlugin;
class EntityPluginProxy;

// One entry of a hook list; the module belongs to its container.
class EntityPluginAndWeight : public FX::FXObject {
public:
  EntityPlugin* plugin;
  int weight;

  EntityPluginAndWeight(EntityPlugin* plugin, int weight);
};

typedef FX::FXManagedObjectListOf<EntityPluginAndWeight> EntityPluginAndWeightList;

// The hooks of one band (before or after the entity's own operation): per
// hook, the registered entity class name mapped to its entries in ascending
// weight.
class EntityPluginList : public FX::FXDict {
public:
  FX::FXDict loadHooks;
  FX::FXDict saveHooks;
  FX::FXDict deleteHooks;
  FX::FXDict xmlHooks;
  FX::FXDict stringHooks;
  EntityPluginProxy* proxy;
  int baseWeight;

  EntityPluginList(EntityPluginProxy* proxy, FX::FXbool after);
  EntityPluginList(const EntityPluginList&) = delete;
  EntityPluginList& operator=(const EntityPluginList&) = delete;
  ~EntityPluginList() override;

  // Registers the module's hooks of this band; true when any was registered.
  bool appendPlugin(EntityPlugin* plugin);
  // Adds an entry before the class's first entry of an equal or greater weight.
  void insert(FX::FXDict* hooks, int weight, const FX::FXMetaClass* entityClass, EntityPlugin* plugin);

  bool load(Entity* entity) const;
  // Runs every hook; with `stopAtRefusal`, answers false at the first hook
  // that refuses, without asking the rest.
  bool save(Entity* entity, bool stopAtRefusal = false) const;
  // False at the first hook that refuses.
  bool del(Entity* entity) const;
  bool toXml(Entity* entity, XMLBuilder::Element* element) const;
  // The non-empty contributions joined by `separator`.
  FX::FXString toString(Entity* entity, const char* separator) const;
  // Appends the readers offered for `entityClass`; the caller owns them.
  void getXmlParsers(const FX::FXMetaClass* entityClass, FX::FXArray<XMLParser*>& parsers,
                     FX::FXDict& context) const;

  bool belongsToBand(int weight) const;

private:
  static EntityPluginAndWeightList* hooksOf(const FX::FXDict& hooks, const FX::FXchar* className);
  static void deleteLists(FX::FXDict& hooks);
};

// The entity hook registry: built once over the enabled plug-ins' entity
// modules and never changed afterwards. Only products, documents and
// document lines can be hooked; hooks are found by the registered class name
// of the entity's own class.
class EntityPluginProxy : public FX::FXObject, public PluginModuleEnumerator {
public:
  FX::FXArray<const FX::FXMetaClass*> entityClasses;
  EntityPluginList beforeHooks;
  EntityPluginList afterHooks;

  explicit EntityPluginProxy(Tobrel* app);
  EntityPluginProxy(const EntityPluginProxy&) = delete;
  EntityPluginProxy& operator=(const EntityPluginProxy&) = delete;
  ~EntityPluginProxy() override;

  int enumerate(PluginModule* module) override;

  bool beforeLoad(Entity* entity) const;
  bool afterLoad(Entity* entity) const;
  bool beforeSave(Entity* entity) const;
  // With `stopAtRefusal` the walk ends at the first hook that answers
  // false, and so does the answer: the caller undoes the save.
  bool afterSave(Entity* entity, bool stopAtRefusal = false) const;
  // False when a hook refuses: the deletion must not happen.
  bool beforeDelete(Entity* entity) const;
  bool afterDelete(Entity* entity) const;
  bool toXml(Entity* entity, XMLBuilder::Element* element) const;
  FX::FXString toString(Entity* entity, const char* separator) const;
  void getXmlParsers(const FX::FXMetaClass* entityClass, FX::FXArray<XMLParser*>& parsers, FX::FXDict& context) const;
};

}
}

#endif
