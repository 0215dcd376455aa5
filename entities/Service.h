#ifndef KORVANE_SERVICE_H
#define KORVANE_SERVICE_H

#include "Entity.h"

namespace Korvane {

// A service of the catalogue. Its editor reads and writes the row; the
// entity only deletes it and serves look-ups. It keeps no registration of
// its own, so the hook registry treats it as a plain entity.
class Service : public Entity {
public:
  explicit Service(int id);

  void init(TobrelDatabase* db) override;
  void load(TobrelDatabase* db) override;
  void detectId(TobrelDatabase* db) override;
  void save(TobrelDatabase* db) override;
  // Document lines keep their texts and lose the reference (delete trigger).
  void del(TobrelDatabase* db) override;
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  void insert(TobrelDatabase* db) override;
  void update(TobrelDatabase* db) override;

  static int countServiceByName(TobrelDatabase* db, const FX::FXString& name);
  // The id of the service of that name (any case), SZJ code (an empty code
  // matches only a missing one) and unit; -1 when none.
  static int detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& szj, int measureId);
  // 1 when services may use the unit, 0 when not, -1 for an unknown unit.
  static int getMeasureIsService(TobrelDatabase* db, int measureId);
};

}

#endif
