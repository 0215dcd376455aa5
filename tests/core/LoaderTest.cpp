/*
 * Runs literal selects against a database and checks what three loaders make of the rows: a count,
 * pairs of id and text, and lines for a choice list.
 */
#include "DatabaseTestSupport.h"

#include "ComboLoader.h"
#include "PairLoader.h"

using namespace KorvaneTest;

namespace {

class LoaderTest : public ::testing::Test {
protected:
  // Opened anew for each test, as gtest builds a new fixture every time.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
};

TEST_F(LoaderTest, ThePlainLoaderCountsRows) {
  DataBaseValueLoader none;
  db->execute(&none, "select 1 where 0", true);
  EXPECT_EQ(0, none.getNumRows());
  DataBaseValueLoader three;
  db->execute(&three, "select 1, 2 union all select 3, 4 union all select 5, 6", true);
  EXPECT_EQ(3, three.getNumRows());
}

TEST_F(LoaderTest, PairLoaderGivesOnePairPerTextColumnWithTheRowsId) {
  Korvane::PairLoader loader;
  db->execute(&loader, "select 5, 'a' union all select 7, 'b'", true);
  ASSERT_EQ(2u, loader.pairs->size());
  EXPECT_EQ(5, *(*loader.pairs)[0].first);
  EXPECT_EQ("a", (*loader.pairs)[0].second);
  EXPECT_EQ(7, *(*loader.pairs)[1].first);
  EXPECT_EQ("b", (*loader.pairs)[1].second);

  // Without this the two earlier pairs would still be counted below.
  loader.clear();
  db->execute(&loader, "select 9, 'x', 'y'", true);
  ASSERT_EQ(2u, loader.pairs->size());
  EXPECT_EQ(9, *(*loader.pairs)[1].first);
  EXPECT_EQ("y", (*loader.pairs)[1].second);
  // This loader leaves the row count at 0 even after rows have come in.
  EXPECT_EQ(0, loader.getNumRows());
}

TEST_F(LoaderTest, ComboLoaderJoinsLinesOfIdTabAndText) {
  Korvane::ComboLoader loader;
  db->execute(&loader, "select 1, 'HUF' union all select 2, 'EUR'", true);
  EXPECT_EQ("1\tHUF\n2\tEUR", text(loader.choices));
  loader.choices.clear();
  db->execute(&loader, "select 3, 'a', 'b'", true);
  // Further text columns are appended without a separator, so 'a' and 'b' become "ab".
  EXPECT_EQ("3\tab", text(loader.choices));
  loader.choices.clear();
  db->execute(&loader, "select 1 where 0", true);
  EXPECT_EQ("", text(loader.choices));
}

}
