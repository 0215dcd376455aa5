#ifndef KORVANE_MARKEDANSWERS_H
#define KORVANE_MARKEDANSWERS_H

#include "LookupMemory.h"
#include "TobrelDatabase.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace Korvane {

// Answers of a look-up that follow from its key and the rows of some tables
// alone, kept inside one transaction while none of those tables is written:
// a key asked again costs the tables' marks instead of a statement. Outside
// a transaction nothing is kept.
template <class Key, class Answer>
class MarkedAnswers {
public:
  explicit MarkedAnswers(std::initializer_list<const char*> tables) : tables(tables), marks(tables.size()) {}

  // The answer for `key`: the kept one, or what `lookup(bool* failed)` answers.
  // A look-up that failed sets `*failed` (when given) and is not kept. The
  // key may be given as anything that compares with keys (a tuple of
  // references), so that it is copied only when kept.
  template <class Probe, class Lookup>
  Answer of(TobrelDatabase* db, const Probe& key, bool* failed, Lookup lookup) {
    if (standing(db)) {
      const auto found = answers.find(key);
      if (found != answers.end()) return found->second;
    }
    bool lookupFailed = false;
    Answer answer = lookup(&lookupFailed);
    if (lookupFailed) {
      if (failed) *failed = true;
      return answer;
    }
    // Kept only when nothing was written since the tables were marked (the look-up itself may write).
    if (standing(db)) answers.emplace(Key(key), answer);
    return answer;
  }

private:
  // Whether the tables stand as they were marked; when they do not, what is
  // kept is forgotten and the tables are marked anew.
  bool standing(TobrelDatabase* db) {
    // Taken first: a write after it shows at the next look.
    const TableMark whole = db->tableMark(nullptr);
    if (whole == seen) return true;
    seen = whole;
    bool same = true;
    for (size_t i = 0; i < tables.size(); i++) {
      const TableMark now = db->tableMark(tables[i]);
      if (now != marks[i]) {
        same = false;
        marks[i] = now;
      }
    }
    if (!same) answers.clear();
    return same;
  }

  std::vector<const char*> tables;
  std::vector<TableMark> marks;
  // The whole database when the tables were last marked or found unchanged.
  TableMark seen;
  std::map<Key, Answer, std::less<>> answers;
};

}

#endif
