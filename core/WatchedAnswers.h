#ifndef KORVANE_WATCHEDANSWERS_H
#define KORVANE_WATCHEDANSWERS_H

#include "TobrelDatabase.h"
#include "WriteWatch.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Korvane {

// Answers of a look-up that follow from its key and the rows of some tables
// alone, kept inside one transaction while none of those tables is written:
// a key asked again costs a look at the watch on the tables instead of a
// statement. Outside a transaction nothing is kept.
template <class Key, class Answer>
class WatchedAnswers {
public:
  explicit WatchedAnswers(std::initializer_list<const char*> tables) : tables(tables.begin(), tables.end()) {}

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
    // Kept only when nothing wrote the tables since the watch was set (the look-up itself may write).
    if (db->unwritten(watch)) answers.emplace(Key(key), answer);
    return answer;
  }

private:
  // Whether what is kept still holds; when it does not, it is forgotten and
  // the tables are watched anew.
  bool standing(TobrelDatabase* db) {
    if (db->unwritten(watch)) return true;
    answers.clear();
    db->watchWrites(tables, watch);
    return false;
  }

  // In lower case, as the engine's facts name them.
  std::vector<std::string> tables;
  WriteWatch watch;
  std::map<Key, Answer, std::less<>> answers;
};

}

#endif
