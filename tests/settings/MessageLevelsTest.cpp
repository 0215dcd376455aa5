/*
 * Checks the static SettingsWindow functions that turn message levels into comma-ended lists of
 * codes and back, without opening a window. buildLevelRows makes the rows, writeLevels spreads
 * their levels over the drop, warning and error lists, and levelOf reads the level of one code
 * from those lists. toggleAutoRepair edits a separate list of the same form.
 */
#include "DatabaseTestSupport.h"
#include "SettingsWindow.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::SettingsWindow;

namespace {

// The order matters: code i is compared with row i, and the lists written from the rows follow the
// same order.
const std::vector<std::string> codes = {"TO_TAXNR",      "TO_BANKACCOUNT",
                                        "TO_NO_BANKACCOUNT", "ZERO_QUANTITY",
                                        "MUCH_ITEM",     "CREATEDATECOMPILANCE_DIFFERENCE",
                                        "NEGATIVE_ERROR", "NEW_ITEM"};

TEST(MessageLevels, TheEightRowsComeInTableOrderWithTheDefaultTreatment) {
  SettingsWindow::MessageLevels rows;
  SettingsWindow::buildLevelRows(rows);
  ASSERT_EQ(8, rows.no());
  for (FX::FXint i = 0; i < rows.no(); i++) {
    EXPECT_EQ(codes[i], text(rows[i]->code));
    // -1 means that no list names the code, so the message keeps its own level.
    EXPECT_EQ(-1, rows[i]->level);
    EXPECT_FALSE(rows[i]->text.empty());
  }
  EXPECT_EQ("A számla végösszege negatív!", text(rows[6]->text));
}

TEST(MessageLevels, LoadingTestsDropThenWarningThenErrorAnywhereInTheLists) {
  struct Case {
    const char* code;
    const char* drop;
    const char* warnings;
    const char* errors;
    int level;
  } cases[] = {
    {"NEW_ITEM", "", "NEW_ITEM,", "", 2},
    {"ZERO_QUANTITY", "", "NEW_ITEM,", "", -1},
    {"NEW_ITEM", "NEW_ITEM,", "", "NEW_ITEM,", 0},
    {"NEW_ITEM", "", "NEW_ITEM,", "NEW_ITEM,", 2},
    {"NEGATIVE_ERROR", "", "", "TO_TAXNR,NEGATIVE_ERROR,", 3},
    {"MUCH_ITEM", "xMUCH_ITEMy", "", "", 0},
    {"TO_BANKACCOUNT", "TO_NO_BANKACCOUNT,", "", "", -1},
    {"TO_NO_BANKACCOUNT", "", "", "TO_NO_BANKACCOUNT", 3},
  };
  // Drop gives 0, warnings 2 and errors 3, and the first list that has the code wins, so NEW_ITEM
  // in both drop and errors is 0. The search is for a plain substring: xMUCH_ITEMy counts as
  // MUCH_ITEM, but TO_BANKACCOUNT does not occur inside TO_NO_BANKACCOUNT.
  for (const Case& c : cases) {
    EXPECT_EQ(c.level, SettingsWindow::levelOf(c.code, c.drop, c.warnings, c.errors))
        << c.code << " [" << c.drop << "|" << c.warnings << "|" << c.errors << "]";
  }
}

TEST(MessageLevels, SavingWritesOnlyTheRowsCodesInTableOrderAndNoInformation) {
  struct Case {
    const char* name;
    std::vector<int> levels;
    const char* drop;
    const char* warnings;
    const char* errors;
  } cases[] = {
    {"every row an error", {3, 3, 3, 3, 3, 3, 3, 3}, "", "",
     "TO_TAXNR,TO_BANKACCOUNT,TO_NO_BANKACCOUNT,ZERO_QUANTITY,MUCH_ITEM,CREATEDATECOMPILANCE_DIFFERENCE,"
     "NEGATIVE_ERROR,NEW_ITEM,"},
    {"each kind", {0, -1, 2, 1, 3, 0, -1, 2}, "TO_TAXNR,CREATEDATECOMPILANCE_DIFFERENCE,",
     "TO_NO_BANKACCOUNT,NEW_ITEM,", "MUCH_ITEM,"},
    {"all default or information", {-1, 1, -1, 1, -1, 1, -1, 1}, "", "", ""},
  };
  for (const Case& c : cases) {
    SettingsWindow::MessageLevels rows;
    SettingsWindow::buildLevelRows(rows);
    // The levels are indexed without a bounds check, so a case needs one level for each row.
    for (FX::FXint i = 0; i < rows.no(); i++) rows[i]->level = c.levels[i];
    // The lists start with a foreign code to show that writing replaces the old content instead of
    // adding to it.
    FX::FXString drop("OTHER_CODE,"), warnings("OTHER_CODE,"), errors("OTHER_CODE,");
    // In "each kind", rows 0 and 5 go to drop, 2 and 7 to warnings and 4 to errors; the rows with
    // -1 or 1 go nowhere.
    SettingsWindow::writeLevels(rows, drop, warnings, errors);
    EXPECT_EQ(c.drop, text(drop)) << c.name;
    EXPECT_EQ(c.warnings, text(warnings)) << c.name;
    EXPECT_EQ(c.errors, text(errors)) << c.name;
    // What was written loads back, but an information level is kept in no list.
    for (FX::FXint i = 0; i < rows.no(); i++) {
      const int expected = c.levels[i] == 1 ? -1 : c.levels[i];
      EXPECT_EQ(expected, SettingsWindow::levelOf(rows[i]->code, drop, warnings, errors)) << c.name << " " << i;
    }
  }
}

TEST(MessageLevels, TheAutoRepairToggleAppendsOrRemovesEveryEntryOfTheCode) {
  struct Case {
    const char* list;
    const char* code;
    bool ticked;
    const char* result;
  } cases[] = {
    {"", "DEADLINE_WARNING", true, "DEADLINE_WARNING,"},
    {"COMPILANCE_WARNING,", "DEADLINE_WARNING", true, "COMPILANCE_WARNING,DEADLINE_WARNING,"},
    {"DEADLINE_WARNING,COMPILANCE_WARNING,DEADLINE_WARNING,", "DEADLINE_WARNING", false, "COMPILANCE_WARNING,"},
    {"COMPILANCE_WARNING,", "DEADLINE_WARNING", false, "COMPILANCE_WARNING,"},
    {"DEADLINE_WARNING", "DEADLINE_WARNING", false, "DEADLINE_WARNING"},
  };
  // Removal looks for the code together with its comma, which is why the last case, without a
  // closing comma, stays as it was.
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, text(SettingsWindow::toggleAutoRepair(c.list, c.code, c.ticked))) << c.list << " " << c.code;
  }
  // The code is already there twice before the tick; a single untick must still clear every entry.
  const FX::FXString twice = SettingsWindow::toggleAutoRepair("DEADLINE_WARNING,DEADLINE_WARNING,", "DEADLINE_WARNING",
                                                              true);
  EXPECT_EQ("", text(SettingsWindow::toggleAutoRepair(twice, "DEADLINE_WARNING", false)));
}

}
