/*
 * Checks two kinds of walk: FXStringIterator over the fields of a semicolon-separated text, and
 * FileIterator over the entries of a folder. The text cases run through one parameterized test.
 * For folders, run() hands each matching entry to processFile of CollectingIterator, which records
 * the name and by its answer lets the walk go on or ends it. The fixture fills the folder before
 * each test, and lists of several names are sorted before comparison because a folder has no fixed
 * order.
 */
#include "FXStringIterator.h"
#include "FileIterator.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FieldsCase {
  const char* text;
  // An offset in characters, not in fields: 2 in "a;b;c" begins at b, while 1 in "ab;c" begins
  // inside the first field and yields b, then c.
  int start;
  std::vector<std::string> fields;
};

void PrintTo(const FieldsCase& c, std::ostream* out) { *out << '"' << c.text << "\" from " << c.start; }

class FXStringIteratorFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(FXStringIteratorFields, YieldsEveryFieldWithItsPosition) {
  FX::FXString text(GetParam().text);
  std::vector<std::string> fields;
  for (FXExt::FXStringIterator it(text, ';', GetParam().start); it.hasNext(); ++it) {
    // Positions count the fields handed out so far, from 0, even when the walk starts further into
    // the text.
    EXPECT_EQ(int(fields.size()), it.getPos());
    fields.push_back(it.get().text());
  }
  EXPECT_EQ(GetParam().fields, fields);
}

INSTANTIATE_TEST_SUITE_P(Texts, FXStringIteratorFields,
                         ::testing::Values(FieldsCase{"a;b;c", 0, {"a", "b", "c"}},
                                           FieldsCase{"", 0, {""}},
                                           FieldsCase{"a;", 0, {"a", ""}},
                                           FieldsCase{";a", 0, {"", "a"}},
                                           FieldsCase{";;", 0, {"", "", ""}},
                                           FieldsCase{"one", 0, {"one"}},
                                           FieldsCase{"a;b;c", 2, {"b", "c"}},
                                           FieldsCase{"ab;c", 1, {"b", "c"}}));

// Collects what the walk hands over and stops at a chosen entry.
class CollectingIterator : public FileIterator {
public:
  std::vector<std::string> names;
  FX::FXString seenFolder;
  // Count of entries at which processFile answers -1. The default of -1 equals no count, so the
  // walk then runs to its end.
  int stopAfter;

  CollectingIterator(const std::string& folder, const char* pattern, int stopAfter = -1)
      : FileIterator(folder.c_str(), pattern), stopAfter(stopAfter) {}

  int processFile(FX::FXString folder, FX::FXString name) override {
    seenFolder = folder;
    names.push_back(name.text());
    return int(names.size()) == stopAfter ? -1 : 0;
  }
};

class FileIteratorTest : public ::testing::Test {
protected:
  std::string folder = KorvaneTest::TempEnvironment::work() + "/scripts";

  void SetUp() override {
    // A folder whose own name fits *.sql, to show that folders are matched like files.
    ASSERT_TRUE(KorvaneTest::makeFolders(folder + "/sub.sql"));
    for (const char* name : {"20100101.sql", "20090804.sql", "notes.txt", ".hidden.sql", "product_1.sql"}) {
      ASSERT_TRUE(KorvaneTest::writeFile(folder + "/" + name, "x"));
    }
  }
};

TEST_F(FileIteratorTest, HandsOverMatchingFilesAndFoldersButNoHiddenOnes) {
  CollectingIterator walk(folder, "*.sql");
  walk.run();
  std::sort(walk.names.begin(), walk.names.end());
  EXPECT_EQ((std::vector<std::string>{"20090804.sql", "20100101.sql", "product_1.sql", "sub.sql"}), walk.names);
  EXPECT_STREQ(folder.c_str(), walk.seenFolder.text());

  CollectingIterator everything(folder, "*");
  everything.run();
  EXPECT_EQ(5u, everything.names.size());
  EXPECT_EQ(everything.names.end(), std::find(everything.names.begin(), everything.names.end(), ".."));
}

TEST_F(FileIteratorTest, BracketAndQuestionMarkPatternsMatchLikeTheToolkit) {
  // In 20090804 the bracket takes 0, the question mark 9, and the star 804; in 20100101 they take
  // 1, 0 and 101.
  CollectingIterator walk(folder, "20[01]?0*.sql");
  walk.run();
  std::sort(walk.names.begin(), walk.names.end());
  EXPECT_EQ((std::vector<std::string>{"20090804.sql", "20100101.sql"}), walk.names);
}

TEST_F(FileIteratorTest, ANegativeAnswerEndsTheWalk) {
  CollectingIterator walk(folder, "*.sql", 1);
  walk.run();
  EXPECT_EQ(1u, walk.names.size());
}

TEST_F(FileIteratorTest, AMissingFolderHandsOverNothing) {
  CollectingIterator walk(folder + "/missing", "*");
  walk.run();
  EXPECT_TRUE(walk.names.empty());
}

}
