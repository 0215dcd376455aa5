#ifndef KORVANE_SUITE_H
#define KORVANE_SUITE_H

#include "DecimalDict.h"
#include "Entity.h"

namespace Korvane {

// A bundle of products, services and other suites (the rows of t_suiteitem).
// Its editor reads and writes the row; the entity only deletes it and
// expands it into stock quantities.
class Suite : public Entity {
public:
  explicit Suite(int id);

  void init(TobrelDatabase* db) override;
  void load(TobrelDatabase* db) override;
  void detectId(TobrelDatabase* db) override;
  void save(TobrelDatabase* db) override;
  // The member rows stay; document lines lose the reference (delete trigger).
  void del(TobrelDatabase* db) override;
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  void insert(TobrelDatabase* db) override;
  void update(TobrelDatabase* db) override;

  // Adds to `drops` (product id as text to quantity) what `factor` pieces of
  // the suite take from stock, through nested suites of any depth. A suite
  // met again inside its own expansion adds nothing a second time.
  static void getSuiteDrops(TobrelDatabase* db, int suiteId, DecimalDict& drops, FXExt::FXDecimal factor);
};

}

#endif
