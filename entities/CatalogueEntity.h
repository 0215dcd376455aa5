#ifndef KORVANE_CATALOGUEENTITY_H
#define KORVANE_CATALOGUEENTITY_H

#include "Entity.h"

namespace Korvane {

// A catalogue record whose editor reads and writes the row: the entity only
// deletes it (from `table`, by the id column `table`_id) and serves
// look-ups. It keeps no registration of its own, so the hook registry
// treats it as a plain entity.
class CatalogueEntity : public Entity {
public:
  void init(TobrelDatabase* db) override;
  void load(TobrelDatabase* db) override;
  void detectId(TobrelDatabase* db) override;
  void save(TobrelDatabase* db) override;
  // Document lines keep their texts and lose the reference (delete trigger).
  void del(TobrelDatabase* db) override;
  // The same, answering whether the row was deleted.
  bool remove(TobrelDatabase* db);
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  void insert(TobrelDatabase* db) override;
  void update(TobrelDatabase* db) override;

protected:
  CatalogueEntity(int id, const char* table);

private:
  const char* table;
};

}

#endif
