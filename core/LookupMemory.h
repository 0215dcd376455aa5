#ifndef KORVANE_LOOKUPMEMORY_H
#define KORVANE_LOOKUPMEMORY_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "WriteWatch.h"

struct sqlite3;
class DataBaseValueLoader;

namespace Korvane {

// What a prepared statement reads and writes, as the engine's authorizer
// reports it while the statement (with its triggers and views) is compiled.
struct StatementFacts {
  std::set<std::string> reads;
  std::set<std::string> writes;
  // Its answer depends only on the tables it reads: a query of the
  // program's own tables with functions whose result follows their arguments.
  bool repeatable = true;

  // Collects the facts of what `connection` compiles until the end of the scope.
  class Collector {
  public:
    Collector(sqlite3* connection, StatementFacts& facts);
    ~Collector();

  private:
    sqlite3* connection;
  };
};

// The rows of a query, as they were handed out.
struct RememberedRows {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> cells;
  std::vector<std::vector<bool>> nulls;

  // Hands the rows to a loader as the engine handed them out.
  void deliver(DataBaseValueLoader* loader) const;
};

// The answers of repeatable queries inside one transaction, so that a
// look-up asked again is not run again until a statement writes one of the
// tables it reads. Whoever ends or rolls back the transaction forgets all.
class LookupMemory {
public:
  // Shared, so that the rows outlive their forgetting while they are handed out.
  std::shared_ptr<const RememberedRows> find(const std::string& key) const;
  void remember(const std::string& key, RememberedRows rows, const std::set<std::string>& reads);
  void forgetReadersOf(const std::set<std::string>& tables);
  void forgetAll();
  bool empty() const { return entries.empty(); }
  // Sets the watch on the writes to `tables` from now on.
  void watch(const std::vector<std::string>& tables, WriteWatch& watch);
  // Whether none of the watched tables was written and nothing was forgotten
  // since the watch was set (a watch of another memory never holds).
  bool unwritten(const WriteWatch& watch) const;

private:
  // A write to a table counts up its generation; an answer read at other
  // generations than the tables have now is no longer given.
  struct Entry {
    std::shared_ptr<const RememberedRows> rows;
    std::vector<std::pair<const unsigned long*, unsigned long>> reads;
  };
  bool current(const Entry& entry) const;
  std::unordered_map<std::string, Entry> entries;
  std::map<std::string, unsigned long> generations;
  // Names the span between two forgettings of all memories of the program.
  unsigned long long epoch = nextEpoch();
  static unsigned long long nextEpoch();
};

}

#endif
