/*
 * Checks how paths are stored relative to named folders and turned back into full paths. Variables
 * are set first; encodePath() then replaces a folder by its ${NAME} marker, adding "/.." for each
 * parent it has to climb to, and decodePath() puts the folders back. The tests fix which variable
 * wins when several fit, and what stays unchanged.
 */
#include "FXPathMarkers.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
  const char* path;
  const char* stored;
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.path; }

class FXPathMarkersEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FXPathMarkersEncode, StoresRelativeToTheVariableAndDecodesBack) {
  FXExt::FXPathMarkers markers;
  markers.setVariable("BINARY_DIR", "/opt/prog/bin");
  FX::FXString stored = markers.encodePath(GetParam().path);
  EXPECT_STREQ(GetParam().stored, stored.text());
  // Parent markers leave ".." components behind; simplified, the path names the same file.
  EXPECT_STREQ(GetParam().path, FX::FXPath::simplify(markers.decodePath(stored)).text());
}

// A folder matches as plain text, so "bin2" becomes the marker followed by "2". A parent matches
// only as a whole component: "/opt/program" does not fit "/opt/prog", so the path climbs on to
// "/opt". The last two cases show that a later occurrence is replaced too.
INSTANTIATE_TEST_SUITE_P(
    Paths, FXPathMarkersEncode,
    ::testing::Values(EncodeCase{"/opt/prog/bin/x.pdf", "${BINARY_DIR}/x.pdf"},
                      EncodeCase{"/opt/prog/bin", "${BINARY_DIR}"},
                      EncodeCase{"/opt/prog/share/logo.png", "${BINARY_DIR}/../share/logo.png"},
                      EncodeCase{"/opt/prog", "${BINARY_DIR}/.."},
                      EncodeCase{"/opt/data/k.db", "${BINARY_DIR}/../../data/k.db"},
                      EncodeCase{"/home/u/y", "/home/u/y"},
                      EncodeCase{"/opt/prog/bin2/x", "${BINARY_DIR}2/x"},
                      EncodeCase{"/opt/program/x", "${BINARY_DIR}/../../program/x"},
                      EncodeCase{"/opt/prog/bin/a/opt/prog/bin/b", "${BINARY_DIR}/a${BINARY_DIR}/b"},
                      EncodeCase{"/opt/prog/a/opt/prog/b", "${BINARY_DIR}/../a${BINARY_DIR}/../b"}));

TEST(FXPathMarkers, TheLongestFolderWinsBeforeAnyParentIsTried) {
  FXExt::FXPathMarkers markers;
  markers.setVariable("SHORT", "/a");
  markers.setVariable("LONG", "/a/b/c");
  markers.setVariable("OTHER", "/x/y/z");
  EXPECT_STREQ("${LONG}/f", markers.encodePath("/a/b/c/f").text());
  EXPECT_STREQ("${SHORT}/b/f", markers.encodePath("/a/b/f").text());
  // A direct prefix of a shorter folder beats a parent of a longer one.
  EXPECT_STREQ("${SHORT}/q", markers.encodePath("/a/q").text());
  // No folder starts this path, so the parent "/x/y" of OTHER is used with one "/..".
  EXPECT_STREQ("${OTHER}/../w", markers.encodePath("/x/y/w").text());
}

TEST(FXPathMarkers, ARedefinedVariableIsOrderedByItsNewFolder) {
  FXExt::FXPathMarkers markers;
  markers.setVariable("A", "/very/long/folder/name");
  markers.setVariable("B", "/data/b");
  markers.setVariable("A", "/data");
  EXPECT_EQ(2, markers.no());
  // If A had kept the place of its long first folder, it would be tried before B and give
  // "${A}/b/f".
  EXPECT_STREQ("${B}/f", markers.encodePath("/data/b/f").text());
  EXPECT_STREQ("/data/b/f", markers.decodePath("${B}/f").text());
  EXPECT_STREQ("/data/x", markers.decodePath("${A}/x").text());
}

TEST(FXPathMarkers, DecodingLeavesUnknownMarkersAndPlainTextAlone) {
  FXExt::FXPathMarkers markers;
  markers.setVariable("BINARY_DIR", "/opt/prog/bin");
  EXPECT_STREQ("/plain/path", markers.decodePath("/plain/path").text());
  EXPECT_STREQ("${OTHER}/x", markers.decodePath("${OTHER}/x").text());
  EXPECT_STREQ("/opt/prog/bin/../../data", markers.decodePath("${BINARY_DIR}/../../data").text());
}

}
