/*
 * Runs the tests with the temporary folder listener installed.
 */
#include "TempEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  KorvaneTest::TempEnvironment::install();
  return RUN_ALL_TESTS();
}
