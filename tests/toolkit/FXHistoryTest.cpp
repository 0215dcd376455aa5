/*
 * Builds a history of texts with use counts from registry entries, changes it, and compares the
 * result in memory and in the registry. The fixture writes a Count and numbered Item_ entries to
 * the PrinterCommands section, and a history constructed on that section takes them over. Entries
 * must therefore be stored before the history is made. Sorting and appending change the history
 * itself; the registry is compared after an explicit save.
 */
#include "FXHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, int> > Entries;

class FXHistoryTest : public ::testing::Test {
protected:
  FX::FXApp app{"Korvane", "Zentrik"};

  void store(const Entries& entries) {
    app.reg().writeIntEntry("PrinterCommands", "Count", int(entries.size()));
    for (size_t i = 0; i < entries.size(); i++) {
      // The count goes before the text, so {"b", 3} at index 1 becomes Item_1 with the value
      // "3;b".
      app.reg().writeFormatEntry("PrinterCommands", FX::FXStringFormat("Item_%d", int(i)).text(), "%d;%s",
                                 entries[i].second, entries[i].first.c_str());
    }
  }

  static Entries entriesOf(const FXExt::FXHistory& history) {
    Entries entries;
    FX::FXObjectListOf<FXExt::FXPair<FX::FXString, int> > list = history.getList();
    for (FX::FXint i = 0; i < list.no(); i++) entries.push_back({list[i]->key.text(), list[i]->value});
    return entries;
  }
};

TEST_F(FXHistoryTest, ReadsCountAndTextOfEveryStoredPosition) {
  app.reg().writeIntEntry("PrinterCommands", "Count", 5);
  app.reg().writeStringEntry("PrinterCommands", "Item_0", "3;lpr -P x;y");
  app.reg().writeStringEntry("PrinterCommands", "Item_1", "x;cmd:cat");
  app.reg().writeStringEntry("PrinterCommands", "Item_2", "3;lpr -P x;y");
  app.reg().writeStringEntry("PrinterCommands", "Item_4", "7");
  FXExt::FXHistory history(&app, "PrinterCommands");
  // Only the first semicolon separates count and text, so "x;y" stays whole. A count that is no
  // number reads as 0, the missing Item_3 gives an empty text with 0, and "7" alone is a count
  // without a text.
  EXPECT_EQ((Entries{{"lpr -P x;y", 3}, {"cmd:cat", 0}, {"lpr -P x;y", 3}, {"", 0}, {"", 7}}), entriesOf(history));
}

struct SortCase {
  Entries stored;
  Entries sorted;
};

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.stored.size() << " entries"; }

class FXHistorySort : public FXHistoryTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(FXHistorySort, MostUsedFirstAndLaterTextFirstAmongEqualCounts) {
  store(GetParam().stored);
  FXExt::FXHistory history(&app, "PrinterCommands");
  history.sort();
  EXPECT_EQ(GetParam().sorted, entriesOf(history));
}

// The third case shows that letter case is not folded: 'a' has a higher character code than 'B',
// so "cmd:a" comes first.
INSTANTIATE_TEST_SUITE_P(
    Orders, FXHistorySort,
    ::testing::Values(SortCase{{{"a", 1}, {"b", 3}, {"c", 2}}, {{"b", 3}, {"c", 2}, {"a", 1}}},
                      SortCase{{{"a", 2}, {"b", 2}}, {{"b", 2}, {"a", 2}}},
                      SortCase{{{"cmd:B", 1}, {"cmd:a", 1}, {"x", 5}}, {{"x", 5}, {"cmd:a", 1}, {"cmd:B", 1}}},
                      SortCase{{}, {}}));

TEST_F(FXHistoryTest, AppendCountsKnownTextsAndAddsNewOnesAtTheEnd) {
  store({{"a", 1}, {"b", 3}, {"a", 1}});
  FXExt::FXHistory history(&app, "PrinterCommands");
  history.append("a");
  history.sort();
  history.append("new");
  // One "a" rose from 1 to 2 and its duplicate stayed at 1. "new" was appended after the sort and
  // so stays last.
  EXPECT_EQ((Entries{{"b", 3}, {"a", 2}, {"a", 1}, {"new", 1}}), entriesOf(history));
}

TEST_F(FXHistoryTest, SaveWritesTheCurrentOrderAndLeavesHigherPositionsAlone) {
  store({{"lpr", 1}, {"cmd:x;y", 4}, {"old", 1}});
  // Count is 3, so position 3 lies outside the history and the save must not touch it.
  app.reg().writeStringEntry("PrinterCommands", "Item_3", "9;stale");
  {
    FXExt::FXHistory history(&app, "PrinterCommands");
    history.sort();
    history.save();
  }
  EXPECT_EQ(3, app.reg().readIntEntry("PrinterCommands", "Count", 0));
  EXPECT_STREQ("4;cmd:x;y", app.reg().readStringEntry("PrinterCommands", "Item_0", ""));
  EXPECT_STREQ("1;old", app.reg().readStringEntry("PrinterCommands", "Item_1", ""));
  EXPECT_STREQ("1;lpr", app.reg().readStringEntry("PrinterCommands", "Item_2", ""));
  EXPECT_STREQ("9;stale", app.reg().readStringEntry("PrinterCommands", "Item_3", ""));

  FXExt::FXHistory reread(&app, "PrinterCommands");
  EXPECT_EQ((Entries{{"cmd:x;y", 4}, {"old", 1}, {"lpr", 1}}), entriesOf(reread));
}

}
