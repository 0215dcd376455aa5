/*
 * Gives stored records their common behaviour: choosing between insert and update, guarding fields
 * by locks, and carrying named plug-in data. The loading, writing and XML hooks do nothing here
 * and are left to derived classes. A lock is the address of a field; it can be noted at any time
 * but has effect only once endSetData() has ended set-data mode.
 */
#include "Entity.h"

#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <algorithm>

namespace Korvane {

FXIMPLEMENT_ABSTRACT(Entity, FX::FXObject, nullptr, 0)

EntityMiscDataDict::EntityMiscDataDict(Entity* owner) : owner(owner) {}

EntityMiscDataDict::EntityMiscDataDict(Entity* owner, const EntityMiscDataDict& other) : owner(owner) {
  for (FX::FXint pos = other.first(); pos < other.size(); pos = other.next(pos)) {
    const FX::FXchar* name = other.key(pos);
    if (name[0] == '.') continue;
    // Data that answers no copy stays with the original alone.
    if (EntityMiscData* copy = static_cast<const EntityMiscData*>(other.data(pos))->clone(owner)) insert(name, copy);
  }
}

EntityMiscDataDict::~EntityMiscDataDict() {
  // Must happen here: from the base destructor, deleteData() would no longer reach this class's
  // override.
  clear();
}

void EntityMiscDataDict::deleteData(void* data) {
  delete static_cast<EntityMiscData*>(data);
}

Entity::Entity() : Entity(0) {}

Entity::Entity(int id) : id(id), flags(0), setDataMode(1), miscData(this) {}

// The clones receive a pointer to an entity whose derived part is not built yet, so clone() may
// store it but not use it as the derived type.
Entity::Entity(const Entity& other)
    : FX::FXObject(), id(other.id), flags(other.flags), setDataMode(other.setDataMode), miscData(this, other.miscData) {}

Entity::~Entity() {}

void Entity::init(TobrelDatabase*) {}

void Entity::load(TobrelDatabase*) {}

void Entity::beginSetData() {
  setDataMode = 1;
}

void Entity::lock(void* field) {
  lockedFields.push_back(field);
}

bool Entity::isChangeAllowed(void* field) const {
  if (setDataMode) return true;
  return std::find(lockedFields.begin(), lockedFields.end(), field) == lockedFields.end();
}

void Entity::endSetData() {
  setDataMode = 0;
}

void Entity::save(TobrelDatabase* db) {
  // A record without an id is inserted whatever its flags say.
  if (id < 1) insert(db);
  else if (flags & MODIFIED) update(db);
}

void Entity::del(TobrelDatabase*) {}

void Entity::toXml(Tobrel*, XMLBuilder::Element*) {}

void Entity::toDavurXml(Tobrel*, XMLBuilder::Element*) {}

FX::FXString Entity::toString(Tobrel*) const {
  return FX::FXString();
}

void Entity::insert(TobrelDatabase*) {}

void Entity::update(TobrelDatabase*) {}

int Entity::getId() const {
  return id;
}

void Entity::setId(int value) {
  id = value;
}

void Entity::addMiscData(const char* name, EntityMiscData* data) {
  // Replacing an entry by itself would delete the very object being stored.
  if (miscData.find(name) == data) return;
  miscData.replace(name, data);
}

EntityMiscData* Entity::getMiscData(const char* name) const {
  return static_cast<EntityMiscData*>(miscData.find(name));
}

void Entity::clearMiscData() {
  miscData.clear();
}

const Plugin::EntityPluginProxy* Entity::hooksOf(TobrelDatabase* db) {
  return db && db->getApp() ? db->getApp()->entityHooks : nullptr;
}

}
