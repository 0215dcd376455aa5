/*
 * Deletes a catalogue row by its id and leaves the other entity operations empty, because the
 * record's editor does the reading and writing.
 */
#include "CatalogueEntity.h"

#include "Statement.h"

namespace Korvane {

// The pointer is stored without copying the text, so the table name must outlive the entity, as a
// literal does.
CatalogueEntity::CatalogueEntity(int id, const char* table) : Entity(id), table(table) {}

void CatalogueEntity::init(TobrelDatabase*) {}

void CatalogueEntity::load(TobrelDatabase*) {}

void CatalogueEntity::detectId(TobrelDatabase*) {}

void CatalogueEntity::save(TobrelDatabase*) {}

void CatalogueEntity::del(TobrelDatabase* db) { remove(db); }

bool CatalogueEntity::remove(TobrelDatabase* db) {
  const FX::FXString idColumn = FX::FXString(table) + "_id";
  Statement statement(db, "delete from " + FX::FXString(table) + " where " + idColumn + "=%" + idColumn + ";");
  statement.setInt(idColumn, id);
  return statement.execute(nullptr, true) == 0;
}

void CatalogueEntity::toXml(Tobrel*, XMLBuilder::Element*) {}

void CatalogueEntity::insert(TobrelDatabase*) {}

void CatalogueEntity::update(TobrelDatabase*) {}

}
