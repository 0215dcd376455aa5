#ifndef KORVANE_PAIRLOADER_H
#define KORVANE_PAIRLOADER_H

#include "DataBaseValueLoader.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvane {

// Id and text of a combo item; the id is heap-allocated.
typedef std::vector<std::pair<int*, std::string> > IdTextPairs;

// Collects (id, text) pairs: the first column is the id, every further
// column gives one pair with that id.
class PairLoader : public DataBaseValueLoader {
public:
  int currentId;
  IdTextPairs* pairs;

  PairLoader();
  int processValue(int column, const char* name, const char* value) override;
  // Deletes the ids and empties the list, so the loader can run again.
  void clear();
  ~PairLoader() override;
};

}

#endif
