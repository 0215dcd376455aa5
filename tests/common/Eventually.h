#ifndef KORVANE_TEST_EVENTUALLY_H
#define KORVANE_TEST_EVENTUALLY_H

#include <chrono>
#include <thread>

namespace KorvaneTest {

// Asks `done` every millisecond until it holds: whether it did. The bound
// only ends the wait for a program that hangs; a loaded machine is far
// within it.
template <class Condition> bool eventually(Condition done, int seconds = 120) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}

#endif
