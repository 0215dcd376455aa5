/*
 * Fills a real icon list with tab-separated rows, some of them selected, runs getStatistics over
 * it and compares the row counts and the group texts it produces. Each case pairs a helper, which
 * says what columns to read, with rows and an expected outcome. The produced texts are split and
 * sorted before the comparison, so the table does not depend on the order of the groups. A second
 * test covers what happens to counts and texts that already hold something.
 */
#include "ListStatistics.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using KorvaneTest::text;
using namespace Korvane::Helper;

namespace {

struct Row {
  std::string cells;  // tab-separated
  bool selected;
};

// The expected groups must be written in byte order, because pieces() sorts what it finds but
// nothing sorts these lists: "10 EUR" stands before "150 HUF" since '0' sorts before '5'.
struct Outcome {
  int allCount;
  std::vector<std::string> allGroups;  // "amount group", in any order
  int selCount;
  std::vector<std::string> selGroups;
};

// Cuts at each ", " and sorts the parts. For "150 HUF, 10 EUR" the separator is found at 7 and the
// next part starts at 9. An empty text gives one empty string, not an empty vector.
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> found;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(", ", start);
    found.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  std::sort(found.begin(), found.end());
  return found;
}

class ListStatisticsTest : public KorvaneTest::GuiTest {
protected:
  FX::FXIconList* list = nullptr;

  void fill(const std::vector<Row>& rows) {
    // The list of the previous call goes first, so no rows or selection carry over; on the first
    // call the pointer is null and the delete does nothing.
    delete list;
    list = new FX::FXIconList(window, nullptr, 0, FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT);
    for (const Row& row : rows) {
      list->appendItem(row.cells.c_str());
      if (row.selected) list->selectItem(list->getNumItems() - 1);
    }
  }
};

TEST_F(ListStatisticsTest, CountsAndSumsPerGroupOverAllAndSelectedRows) {
  // Columns count from 0, so 1 is the cell after the first tab. These helpers must outlive the
  // table below, which holds references to them.
  const CcyStatisticsHelper amountAndCurrency(1);
  const ColumnListStatisticsHelper twoColumns(0, 2);
  const CountAndCcyStatisticsHelper priceTimesCount(1, 2);
  struct Case {
    const char* what;
    const ListStatisticsHelper& helper;
    std::vector<Row> rows;
    Outcome outcome;
  };
  const Case cases[] = {
    {"an empty list", amountAndCurrency, {}, {0, {"0 HUF"}, 0, {"0 HUF"}}},
    {"amounts with their currency",
     amountAndCurrency,
     {{"a\t100 HUF", true}, {"b\t50 HUF", false}, {"c\t10 EUR", true}},
     {3, {"10 EUR", "150 HUF"}, 2, {"10 EUR", "100 HUF"}}},
    {"rows but none selected", amountAndCurrency, {{"a\t7 EUR", false}}, {1, {"7 EUR"}, 0, {"0 HUF"}}},
    {"a group without a selected row is left out of the selected text",
     amountAndCurrency,
     {{"a\t1 EUR", false}, {"b\t2 USD", true}},
     {2, {"1 EUR", "2 USD"}, 1, {"2 USD"}}},
    {"amounts without a currency count nowhere", amountAndCurrency, {{"a\t1200", true}}, {0, {"0 HUF"}, 0, {"0 HUF"}}},
    {"normal form of exact sums",
     amountAndCurrency,
     {{"a\t1.50 HUF", false}, {"b\t2.50 HUF", false}, {"c\t0.1 EUR", false}, {"d\t0.2 EUR", false}},
     {4, {"0.3 EUR", "4 HUF"}, 0, {"0 HUF"}}},
    {"group and value in two columns",
     twoColumns,
     {{"EUR\tx\t12.5", true}, {"EUR\ty\t0.5", false}, {"\tz\t99", true}},
     {2, {"13 EUR"}, 1, {"12.5 EUR"}}},
    {"price times quantity with a unit",
     priceTimesCount,
     {{"a\t250 EUR\t4 db", true}, {"b\t250\t2 db", false}},
     {2, {"0 ???", "1000 EUR"}, 1, {"1000 EUR"}}},
    {"a price whose blank comes first", priceTimesCount, {{"a\t 250\t3", false}}, {1, {"0 ???"}, 0, {"0 HUF"}}},
  };
  for (const Case& c : cases) {
    fill(c.rows);
    int allCount = 0;
    int selCount = 0;
    FX::FXString allText;
    FX::FXString selText;
    getStatistics(list, c.helper, &allCount, &allText, &selCount, &selText, "HUF");
    EXPECT_EQ(c.outcome.allCount, allCount) << c.what;
    EXPECT_EQ(c.outcome.selCount, selCount) << c.what;
    EXPECT_EQ(c.outcome.allGroups, pieces(text(allText))) << c.what;
    EXPECT_EQ(c.outcome.selGroups, pieces(text(selText))) << c.what;
  }
}

// The two rows raise 5 to 7 and the one selected row raises 1 to 2. A group is joined with ", "
// when the text already holds something, so "Összesen:" gains a comma and the empty text does not.
TEST_F(ListStatisticsTest, CountsAndTextsAreAddedToWhatTheCallerPasses) {
  fill({{"a\t3 EUR", true}, {"b\t4 EUR", false}});
  int allCount = 5;
  int selCount = 1;
  FX::FXString allText = "Összesen:";
  FX::FXString selText;
  getStatistics(list, CcyStatisticsHelper(1), &allCount, &allText, &selCount, &selText, "HUF");
  EXPECT_EQ(7, allCount);
  EXPECT_EQ(2, selCount);
  EXPECT_EQ("Összesen:, 7 EUR", text(allText));
  EXPECT_EQ("3 EUR", text(selText));

  // Both texts name the groups in the same order.
  fill({{"a\t1 HUF", true}, {"b\t2 EUR", true}, {"c\t3 USD", true}, {"d\t4 CHF", true}});
  // The texts are emptied because getStatistics appends. All four rows are selected, so both texts
  // hold the same groups and can be compared unsorted.
  allText = "";
  selText = "";
  getStatistics(list, CcyStatisticsHelper(1), &allCount, &allText, &selCount, &selText, "HUF");
  EXPECT_EQ(text(allText), text(selText));
}

}
