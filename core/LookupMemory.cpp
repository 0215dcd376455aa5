/*
 * Decides which statements have repeatable answers and keeps those answers until a table they read
 * is written. The authorizer callback gathers a statement's tables while it is compiled. A table
 * that is read or watched has a counter in `generations`; entries and watches store its address
 * with the value seen, so a write just counts up and staleness shows on comparison. This rests on
 * std::map leaving its nodes in place, and on forgetAll renewing entries, counters and epoch
 * together.
 */
#include "LookupMemory.h"

#include "DataBaseValueLoader.h"

#include <sqlite3.h>

#include <atomic>

namespace Korvane {

namespace {

// Beyond this many answers a transaction starts remembering anew.
const size_t rememberedAnswers = 4096;

// Functions whose result follows from their arguments alone.
const char* const repeatableFunctions[] = {
  "abs", "avg", "coalesce", "count", "glob", "group_concat", "ifnull", "iif", "instr", "length", "like", "lower",
  "lpad", "ltrim", "max", "min", "nullif", "printf", "quote", "regexp", "replace", "round", "rtrim", "substr",
  "substring", "sum", "total", "trim", "typeof", "upper",
};

// The engine folds the letter case of names in ASCII only.
std::string lowered(const char* text) {
  std::string result(text ? text : "");
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return result;
}

bool isRepeatableFunction(const std::string& name) {
  for (const char* function : repeatableFunctions) {
    if (name == function) return true;
  }
  return false;
}

// Answers SQLITE_OK throughout, so it observes the compilation without refusing anything. SQLite
// gives a table's name in `first`, but a function's name in `second`.
int authorize(void* data, int action, const char* first, const char* second, const char*, const char*) {
  StatementFacts* facts = static_cast<StatementFacts*>(data);
  switch (action) {
    case SQLITE_READ: {
      const std::string table = lowered(first);
      // The engine keeps these tables itself, also behind the statements' backs.
      if (table.compare(0, 7, "sqlite_") == 0) facts->repeatable = false;
      facts->reads.insert(table);
      break;
    }
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
      break;
    case SQLITE_FUNCTION:
      if (!isRepeatableFunction(lowered(second))) facts->repeatable = false;
      break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      facts->writes.insert(lowered(first));
      facts->repeatable = false;
      break;
    default:
      facts->repeatable = false;
  }
  return SQLITE_OK;
}

}

// A connection has one authorizer at a time, so collectors on one connection must not nest;
// `facts` must outlive this object.
StatementFacts::Collector::Collector(sqlite3* connection, StatementFacts& facts) : connection(connection) {
  sqlite3_set_authorizer(connection, authorize, &facts);
}

StatementFacts::Collector::~Collector() { sqlite3_set_authorizer(connection, nullptr, nullptr); }

void RememberedRows::deliver(DataBaseValueLoader* loader) const {
  if (!loader) return;
  for (size_t row = 0; row < cells.size(); row++) {
    for (size_t column = 0; column < names.size(); column++) {
      const char* value = nulls[row][column] ? nullptr : cells[row][column].c_str();
      // A negative answer ends this row only; the next row is still delivered.
      if (loader->processValue(int(column), names[column].c_str(), value) < 0) break;
    }
  }
}

bool LookupMemory::current(const Entry& entry) const {
  for (const auto& read : entry.reads) {
    if (*read.first != read.second) return false;
  }
  return true;
}

std::shared_ptr<const RememberedRows> LookupMemory::find(const std::string& key) const {
  auto found = entries.find(key);
  return found == entries.end() || !current(found->second) ? nullptr : found->second.rows;
}

// At 4096 entries the stale ones are swept out; if 2048 or more are still current, all go, so that
// the next sweep is not due at once. The generations are taken here rather than when the query
// ran, so no write may come in between.
void LookupMemory::remember(const std::string& key, RememberedRows rows, const std::set<std::string>& reads) {
  if (entries.size() >= rememberedAnswers) {
    for (auto it = entries.begin(); it != entries.end();) it = current(it->second) ? std::next(it) : entries.erase(it);
    if (entries.size() >= rememberedAnswers / 2) entries.clear();
  }
  Entry entry{std::make_shared<const RememberedRows>(std::move(rows)), {}};
  for (const std::string& table : reads) {
    const unsigned long& generation = generations[table];
    entry.reads.emplace_back(&generation, generation);
  }
  entries[key] = std::move(entry);
}

void LookupMemory::forgetReadersOf(const std::set<std::string>& tables) {
  for (const std::string& table : tables) {
    // A table without a generation has no kept reader and no valid watch, so there is nothing to
    // count.
    auto written = generations.find(table);
    if (written != generations.end()) written->second++;
  }
}

void LookupMemory::forgetAll() {
  entries.clear();
  generations.clear();
  // Old watches still hold addresses of the counters just destroyed; the new epoch makes
  // unwritten() refuse them before following one.
  epoch = nextEpoch();
}

void LookupMemory::watch(const std::vector<std::string>& tables, WriteWatch& watch) {
  watch.epoch = epoch;
  watch.counters.clear();
  // A table gets a generation here, so that writes to it count from now on;
  // the generations stay where they are until the memory forgets all.
  for (const std::string& table : tables) {
    const unsigned long& generation = generations[table];
    watch.counters.emplace_back(&generation, generation);
  }
}

bool LookupMemory::unwritten(const WriteWatch& watch) const {
  if (watch.epoch != epoch) return false;
  for (const auto& counter : watch.counters) {
    if (*counter.first != counter.second) return false;
  }
  return true;
}

unsigned long long LookupMemory::nextEpoch() {
  static std::atomic<unsigned long long> epochs(0);
  // One counter serves all memories, so no two spans share a number.
  return ++epochs;
}

}
