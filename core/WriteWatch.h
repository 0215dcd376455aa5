#ifndef KORVANE_WRITEWATCH_H
#define KORVANE_WRITEWATCH_H

#include <utility>
#include <vector>

namespace Korvane {

// Where a connection's writes to some tables stood when the watch was set,
// as the connection's look-up memory counts them. An empty watch (epoch 0)
// watches nothing and never holds.
struct WriteWatch {
  // The span between two forgettings of all remembered answers it belongs to.
  unsigned long long epoch = 0;
  // Each watched table's write counter, with the count it stood at.
  std::vector<std::pair<const unsigned long*, unsigned long>> counters;
};

}

#endif
