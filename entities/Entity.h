#ifndef KORVANE_ENTITY_H
#define KORVANE_ENTITY_H

#include <fx.h>
#include <new>
#include <FXArray.h>

#include <vector>

class TobrelDatabase;

namespace XMLBuilder { class Element; }

namespace Korvane {

class Entity;
class Tobrel;

namespace Plugin { class EntityPluginProxy; }

// The base of what plug-ins attach to an entity. Plug-ins derive from it and
// compile their own copy of this inline code; the program only stores,
// finds, clones and deletes the instances.
class EntityMiscData : public FX::FXObject {
public:
  Entity* owner;

  explicit EntityMiscData(Entity* owner) : owner(owner) {}
  ~EntityMiscData() override {}

  // A new heap copy attached to `owner`; none when the copy carries no such data.
  virtual EntityMiscData* clone(Entity* owner) const { return new EntityMiscData(owner); }
};

// Plug-in data that is a typed list of entries, such as the values a plug-in
// records on a document line. This base leaves its members alone.
template <class T>
class ListOfEntityMiscData : public EntityMiscData, public FX::FXObjectListOf<T> {
public:
  explicit ListOfEntityMiscData(Entity* owner) : EntityMiscData(owner) {}
  ListOfEntityMiscData(const ListOfEntityMiscData&) = delete;
  ListOfEntityMiscData& operator=(const ListOfEntityMiscData&) = delete;
  ~ListOfEntityMiscData() override {}
};

// The same list owning its members: deletes them, first to last, with itself.
template <class T>
class OwningListOfEntityMiscData : public ListOfEntityMiscData<T> {
public:
  explicit OwningListOfEntityMiscData(Entity* owner) : ListOfEntityMiscData<T>(owner) {}
  ~OwningListOfEntityMiscData() override {
    for (FX::FXint i = 0; i < this->no(); i++) delete (*this)[i];
  }
};

// Plug-in data of one entity by name; owns its entries. Names that begin
// with "." mark data that is not copied with the entity.
class EntityMiscDataDict : public FX::FXDict {
public:
  Entity* owner;

  explicit EntityMiscDataDict(Entity* owner);
  // Clones every entry of `other` whose name does not begin with ".".
  EntityMiscDataDict(Entity* owner, const EntityMiscDataDict& other);
  EntityMiscDataDict(const EntityMiscDataDict&) = delete;
  EntityMiscDataDict& operator=(const EntityMiscDataDict&) = delete;
  ~EntityMiscDataDict() override;

protected:
  void deleteData(void* data) override;
};

// The base of every stored business record. An id of 0 or less means the
// record is not stored yet. Fields written by loaders, XML readers and
// repairs respect the locks:
//   if (isChangeAllowed(&field)) { field = value; lock(&field); }
// In set-data mode (after construction and beginSetData) every field may be
// written; after endSetData a locked field keeps its value.
class Entity : public FX::FXObject {
  FXDECLARE_ABSTRACT(Entity)
public:
  // Bit of the flag word: the stored row must be rewritten by the next save.
  enum { MODIFIED = 1 };

  Entity();
  explicit Entity(int id);
  // Copies the id, the flag word and the set-data mode, and clones the plug-in
  // data; the copy starts with no locked fields.
  Entity(const Entity& other);
  Entity& operator=(const Entity&) = delete;
  ~Entity() override;

  virtual void init(TobrelDatabase* db);
  virtual void load(TobrelDatabase* db);
  // Finds the id of a stored record equal to this one and sets it.
  virtual void detectId(TobrelDatabase* db) = 0;
  virtual void beginSetData();
  virtual void lock(void* field);
  virtual bool isChangeAllowed(void* field) const;
  virtual void endSetData();
  // Inserts a new record, updates a modified stored one, else does nothing.
  virtual void save(TobrelDatabase* db);
  virtual void del(TobrelDatabase* db);
  virtual void toXml(Tobrel* app, XMLBuilder::Element* parent);
  virtual void toDavurXml(Tobrel* app, XMLBuilder::Element* parent);
  virtual FX::FXString toString(Tobrel* app) const;
  virtual void insert(TobrelDatabase* db);
  virtual void update(TobrelDatabase* db);

  int getId() const;
  void setId(int id);

  // The entity owns `data` from now on; an entry of the same name is deleted.
  void addMiscData(const char* name, EntityMiscData* data);
  EntityMiscData* getMiscData(const char* name) const;
  void clearMiscData();

protected:
  // The hook registry of the application the database belongs to, or none.
  static const Plugin::EntityPluginProxy* hooksOf(TobrelDatabase* db);

  FX::FXint id;
  FX::FXuint flags;
  FX::FXuchar setDataMode;
  std::vector<const void*> lockedFields;
  EntityMiscDataDict miscData;
};

}

#endif
