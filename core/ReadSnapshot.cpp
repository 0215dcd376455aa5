#include "ReadSnapshot.h"

#include "DBTransaction.h"
#include "TobrelDatabase.h"

namespace Korvane {

ReadSnapshot::ReadSnapshot(TobrelDatabase* db) : db(db) {
  resume();
}

ReadSnapshot::~ReadSnapshot() {
  pause();
}

void ReadSnapshot::pause() {
  if (!unit) return;
  // A refused one has nothing to end; the work then ran statement by statement.
  if (unit->isStarted()) unit->commit();
  unit.reset();
}

void ReadSnapshot::resume() {
  if (!unit && db) unit.reset(db->tx(""));
}

}
