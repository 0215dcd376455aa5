#ifndef KORVANE_TEST_PEERFILES_H
#define KORVANE_TEST_PEERFILES_H

#include <gtest/gtest.h>

#include <cstdlib>

// The peer files (published schemas, sample files) are read from the shared
// folder beside the source tree. A test without them is skipped, except
// under CI (the CI variable set), where it fails: nothing goes unchecked unseen.
#define KORVANE_REQUIRE_PEER(present, where)                                       \
  if (!(present)) {                                                                \
    if (std::getenv("CI")) FAIL() << "the peer files are missing: " << (where);    \
    GTEST_SKIP() << "the peer files are not at " << (where);                       \
  }

#endif
