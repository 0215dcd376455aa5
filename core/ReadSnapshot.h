#ifndef KORVANE_READSNAPSHOT_H
#define KORVANE_READSNAPSHOT_H

#include <memory>

class DBTransaction;
class TobrelDatabase;

namespace Korvane {

// One transaction around work that reads many rows, so that the engine
// takes its shared lock once and the look-up memory answers a query asked
// again. It must never be held while the user is asked something: pause()
// first. Ending keeps whatever the work wrote.
class ReadSnapshot {
public:
  explicit ReadSnapshot(TobrelDatabase* db);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  // Ends the transaction until resume(); other connections may write meanwhile.
  void pause();
  void resume();
  // Ends it for good.
  void end() { pause(); }

private:
  TobrelDatabase* db;
  std::unique_ptr<DBTransaction> unit;
};

}

#endif
