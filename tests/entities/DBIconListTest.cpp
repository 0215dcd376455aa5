/*
 * Drives a database-backed icon list inside a test window and checks its rows, icons, sorting,
 * filtering, stored layout and popup commands. The fixture inserts four partner rows, puts a
 * filter above the list and makes one owner object the target of both. A command from the filter
 * makes the owner run its query with a loader taken from the list, and that loader replaces the
 * rows. Tests call buildList first, since owner.reload and load both go through the list pointer
 * it sets. The last test starts and stops a whole program twice to show that the layout passes
 * through the settings file.
 */
#include "DBIconList.h"
#include "IconForStatus.h"
#include "IconListFilter.h"
#include "InProcessProgram.h"
#include "ListStatistics.h"
#include "Statement.h"
#include "WidgetTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using KorvaneTest::text;

namespace {

// The first column becomes the row id and a column whose name starts with an underscore is not
// shown, so four cells remain for four headers. _weight stands before zip on purpose: if it were
// not skipped, zip would land one column too far right.
const char* const PARTNER_QUERY =
    "select t_partner_id, name, active, city, t_partner_id*10 as _weight, zip from t_partner "
    "where name like %filter order by t_partner_id";

// The list window stand-in: reloads its list from the filter and records
// what the list hands over.
class ListOwner : public FX::FXObject {
public:
  TobrelDatabase* db = nullptr;
  // Set by buildList; reload dereferences it without a check.
  DBIconList* list = nullptr;
  Korvane::IconListFilter* filter = nullptr;
  // Ids of the commands received, in order of arrival, without the filter's 55, which causes a
  // reload instead.
  std::vector<FX::FXuint> commands;
  // Given back for every SEL_UPDATE. With 1 the owner allows a popup command, with -1 the command
  // turns grey.
  long updateAnswer = 1;
  int reloads = 0;

  void reload() {
    reloads++;
    // The caller owns the loader. It is declared before the statement and so outlives it, locals
    // being destroyed in reverse order.
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    Statement statement(db, PARTNER_QUERY);
    statement.setLike("filter", filter ? filter->getText() : FX::FXString());
    statement.execute(loader.get(), true);
  }

  // Takes the place of a FOX message map. The ids are the ones buildList hands out: 55 for the
  // filter, 56 for the list.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) == FX::SEL_COMMAND && FXSELID(selector) == 55) {
      reload();
      return 1;
    }
    if (FXSELTYPE(selector) == FX::SEL_COMMAND) commands.push_back(FXSELID(selector));
    if (FXSELTYPE(selector) == FX::SEL_UPDATE) return updateAnswer;
    return FXSELTYPE(selector) == FX::SEL_COMMAND ? 1 : 0;
  }
};

// Knows an icon for status 1 only; any other status gives null, and the row then has no icon.
class StatusIcons : public Korvane::IconForStatus {
public:
  FX::FXIcon* icon = nullptr;
  FX::FXIcon* getIconForStatus(unsigned int status) const override { return status == 1 ? icon : nullptr; }
};

class DBIconListTest : public KorvaneTest::WidgetTest {
protected:
  ListOwner owner;
  DBIconList* list = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be asked
    // for here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    owner.db = db;
    // The rows are chosen for their differences: Csaba and Cukor are ordered differently in
    // Hungarian than by plain letters, two names contain "Kft." for the filter, and status 7 has
    // no icon in the map.
    partner(1, "Csaba Bt.", 1, "Szeged", "6720");
    partner(2, "Cukor Kft.", 0, "Budapest", "1011");
    partner(3, "Alma Zrt.", 1, "Érd", "2030");
    partner(4, "Zebra Kft.", 7, "Ózd", "3600");
  }

  void partner(int id, const std::string& name, int active, const std::string& city, const std::string& zip) {
    Statement insert(db, "insert into t_partner (t_partner_id, name, active, city, zip) values "
                         "(%id, %name, %active, %city, %zip)");
    insert.setInt("id", id);
    insert.setString("name", name.c_str());
    insert.setInt("active", active);
    insert.setString("city", city.c_str());
    insert.setString("zip", zip.c_str());
    // Zero means success. The assertion leaves only this helper, so SetUp goes on to the next
    // partner after a failure.
    ASSERT_EQ(0, insert.execute(nullptr, true));
  }

  // A filter above a list named "TestList" with the columns name, active, city and zip.
  void buildList(const FX::FXString& name = "TestList", bool showIt = true) {
    // The frame owns the filter and the list, so a test can remove both with "delete
    // list->getParent()".
    FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    owner.filter = new Korvane::IconListFilter(frame, &owner, 55, FX::LAYOUT_FILL_X);
    list = new DBIconList(name, frame, &owner, 56,
                          FX::ICONLIST_DETAILED | FX::ICONLIST_SINGLESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                          0, 0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
    // Headers must be in the order of the shown columns. The type decides the sorting: TEXT by
    // collation, NUMERIC by value.
    list->addHeader("Név", nullptr, 160, DBIconList::TEXT);
    list->addHeader("Aktív", nullptr, 60, DBIconList::NUMERIC);
    list->addHeader("Város", nullptr, 120, DBIconList::TEXT);
    list->addHeader("Irányítószám", nullptr, 100, DBIconList::NUMERIC);
    list->setIconForStatus(1, app.icon_partner);
    list->setIconForStatus(0, app.icon_partnerinactive);
    owner.list = list;
    if (showIt) {
      show(600, 300);
    } else {
      // Creating without showing leaves the widths as they were stored or added, because no layout
      // has fitted them to the window yet.
      frame->create();
    }
  }

  std::vector<std::string> column(int index) const {
    std::vector<std::string> cells;
    for (FX::FXint i = 0; i < list->getNumItems(); i++) cells.push_back(text(list->getCellText(i, index)));
    return cells;
  }
  std::vector<int> ids() const {
    std::vector<int> found;
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      found.push_back(static_cast<DBIconItem*>(list->getItem(i))->getId());
    return found;
  }
  // Sends what the header sends on a click. The column index travels in the data pointer's own
  // value, so it must not be dereferenced.
  void clickHeader(int index) {
    list->handle(list->getHeader(), FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE),
                 reinterpret_cast<void*>(FX::FXival(index)));
  }
  // Runs any SQL through a fresh loader and ignores the result, so that tests can pass failing
  // queries and look at the rows left behind.
  void load(const std::string& sql) {
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    db->execute(loader.get(), sql.c_str(), false);
  }
};

TEST_F(DBIconListTest, OneQueryFillsTheRowsWithIdsIconsAndWithoutHiddenColumns) {
  buildList();
  owner.reload();
  saveScreenshot(window, "DBIconList");
  // Has to stop the test on a wrong count, since the lines below read rows by index.
  ASSERT_EQ(4, list->getNumItems());
  // Sorted by the first column in Hungarian order: Cukor before Csaba.
  EXPECT_EQ((std::vector<std::string>{"Alma Zrt.", "Cukor Kft.", "Csaba Bt.", "Zebra Kft."}), column(0));
  EXPECT_EQ((std::vector<int>{3, 2, 1, 4}), ids());
  // "active" is shown and gives the icon, "_weight" is hidden.
  EXPECT_EQ("Alma Zrt.\t1\tÉrd\t2030", text(list->getItemText(0)));
  EXPECT_EQ(app.icon_partner, list->getItemMiniIcon(0));
  EXPECT_EQ(app.icon_partner, list->getItemBigIcon(0));
  // Row 1 is Cukor Kft., whose active is 0.
  EXPECT_EQ(app.icon_partnerinactive, list->getItemMiniIcon(1));
  // A state without an icon has none, and is then in the map without one.
  EXPECT_EQ(nullptr, list->getItemMiniIcon(3));
  EXPECT_EQ(nullptr, list->getIconForStatus(7));
}

// The provider takes precedence over the icons buildList registered: status 1 now gives
// icon_product instead of icon_partner. The status may come from a hidden _status or _active
// column anywhere in the row, and hidden columns leave no gap in the tab-separated text.
TEST_F(DBIconListTest, HiddenStatusColumnsAndAProviderOfIcons) {
  buildList();
  StatusIcons provider;
  provider.icon = app.icon_product;
  list->setIconForStatus(&provider);
  struct Case {
    const char* what;
    const char* sql;
    std::string firstRow;
    FX::FXIcon* firstIcon;
  };
  const Case cases[] = {
    {"_status hidden between shown columns",
     "select t_partner_id, name, active as _status, city, zip, 'x' as _tail, active from t_partner where t_partner_id=1",
     "Csaba Bt.\tSzeged\t6720\t1", app.icon_product},
    {"_active hidden at the end",
     "select t_partner_id, name, 5, city, zip, 0 as _active from t_partner where t_partner_id=1",
     "Csaba Bt.\t5\tSzeged\t6720", nullptr},
    {"NULL cells are empty", "select t_partner_id, name, null, null, zip from t_partner where t_partner_id=3",
     "Alma Zrt.\t\t\t2030", nullptr},
  };
  for (const Case& c : cases) {
    load(c.sql);
    ASSERT_EQ(1, list->getNumItems()) << c.what;
    EXPECT_EQ(c.firstRow, text(list->getItemText(0))) << c.what;
    EXPECT_EQ(c.firstIcon, list->getItemMiniIcon(0)) << c.what;
  }
}

TEST_F(DBIconListTest, AFailingQueryKeepsTheCompleteRowsAndARowWithTooFewColumnsIsDropped) {
  buildList();
  owner.reload();
  // The error comes after two rows: those stay, sorted.
  load("select t_partner_id, name, active, city, zip from t_partner where t_partner_id in (1, 2) "
       "union all select 9, 'Rövid', abs(-9223372036854775808), 'x', '1'");
  // Id 2 is Cukor and id 1 Csaba, so the rows that arrived before the error were still put in
  // Hungarian order.
  EXPECT_EQ((std::vector<int>{2, 1}), ids());
  // This query fails before giving any row, and the two earlier rows are gone all the same.
  load("select t_partner_id, name, active, city, zip from nonexistent");
  EXPECT_EQ(0, list->getNumItems());
  load("select t_partner_id, name, active, city, zip from t_partner where t_partner_id=2 "
       "union all select 9, 'Rövid', 1, 'x', zip from t_partner where t_partner_id=3");
  EXPECT_EQ((std::vector<int>{2, 9}), ids());
  // An id and two cells are too few for four headers, so all four partners are dropped.
  load("select t_partner_id, name, active from t_partner");
  EXPECT_EQ(0, list->getNumItems());
}

TEST_F(DBIconListTest, HeaderClicksSortTextsByCollationAndNumbersByValue) {
  buildList();
  // As text "10" would come before "9"; by value it comes after. "abc" is no number and sorts
  // below both.
  load("select 1, 'b', '10', '', '' union all select 2, 'a', '9', '', '' union all select 3, 'c', 'abc', '', ''");
  clickHeader(1);
  EXPECT_EQ((std::vector<std::string>{"abc", "9", "10"}), column(1));
  EXPECT_EQ(1, list->getSortColumn());
  EXPECT_TRUE(list->isAscending());
  clickHeader(1);
  EXPECT_EQ((std::vector<std::string>{"10", "9", "abc"}), column(1));
  EXPECT_FALSE(list->isAscending());
  clickHeader(1);
  EXPECT_EQ((std::vector<std::string>{"abc", "9", "10"}), column(1));
  EXPECT_TRUE(list->isAscending());
  // Leaves column 1 descending, so the next click shows that changing the column starts ascending
  // again.
  clickHeader(1);
  clickHeader(0);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), column(0));
  EXPECT_TRUE(list->isAscending());

  // The header arrow follows the sort.
  list->handle(list->getHeader(), FXSEL(FX::SEL_UPDATE, FX::FXIconList::ID_HEADER_CHANGE), nullptr);
  // In a FOX header TRUE is the upward arrow and MAYBE is no arrow.
  EXPECT_EQ(TRUE, list->getHeader()->getArrowDir(0));
  EXPECT_EQ(MAYBE, list->getHeader()->getArrowDir(1));
}

TEST_F(DBIconListTest, SortingKeepsTheCurrentRowAndOrdersManyRows) {
  buildList();
  // Enough rows for several gaps; names in reverse order of their ids.
  std::string sql = "select 1, 'n100', 100, '', ''";
  for (int i = 2; i <= 100; i++) {
    // Id i gets the number 101 - i: id 2 has 99 and id 100 has 1.
    const std::string n = std::to_string(101 - i);
    sql += " union all select " + std::to_string(i) + ", 'n" + n + "', " + n + ", '', ''";
  }
  load(sql);
  ASSERT_EQ(100, list->getNumItems());
  clickHeader(1);
  for (int i = 0; i < 100; i++) ASSERT_EQ(std::to_string(i + 1), text(list->getCellText(i, 1))) << i;
  list->setCurrentItem(10);
  FX::FXIconItem* current = list->getItem(10);
  clickHeader(1);
  // Compares item pointers: sorting moves the items and the current index follows. Row 10 holds 11
  // in ascending order, and descending row i holds 100 - i, so 11 ends up in row 89.
  EXPECT_EQ(current, list->getItem(list->getCurrentItem()));
  EXPECT_EQ(89, list->getCurrentItem());
  for (int i = 0; i < 100; i++) ASSERT_EQ(std::to_string(100 - i), text(list->getCellText(i, 1))) << i;
}

TEST_F(DBIconListTest, TheFilterReloadsAfterItsPauseAndAReloadReplacesTheRows) {
  buildList();
  owner.reload();
  ASSERT_EQ(4, list->getNumItems());
  owner.filter->getTextField()->setFocus();
  runEvents();
  typeText(owner.filter->getTextField(), "kft");
  EXPECT_EQ(4, list->getNumItems()) << "nothing before the pause";
  // Ends the pause by hand instead of waiting. The filter then sends 55 to the owner, which
  // reloads with "kft"; the match ignores case.
  ASSERT_TRUE(fireTimeout(owner.filter, Korvane::IconListFilter::ID_TEXT));
  EXPECT_EQ((std::vector<std::string>{"Cukor Kft.", "Zebra Kft."}), column(0));
  owner.reload();
  EXPECT_EQ(2, list->getNumItems());
  saveScreenshot(window, "DBIconListFiltered");
}

// Sizes are widths each followed by a space; the sort entry is the column and then 1 for ascending
// or 0 for descending. Missing widths keep the addHeader values, and a sort column that does not
// exist is kept without harming the load.
TEST_F(DBIconListTest, StoredWidthsAndSortOrder) {
  FX::FXRegistry& registry = app.reg();
  struct Case {
    const char* what;
    const char* sizes;
    const char* sort;
    std::vector<int> widths;
    int sortColumn;
    bool ascending;
  };
  const Case cases[] = {
    {"nothing stored keeps the defaults", "", "", {160, 60, 120, 100}, 0, true},
    {"two widths set the first two", "100 200 ", "2 0", {100, 200, 120, 100}, 2, false},
    {"non-numbers read as 0", "abc 50 x ", "z y", {0, 50, 0, 100}, 0, false},
    {"a sort column beyond the columns", "", "9 1", {160, 60, 120, 100}, 9, true},
  };
  for (const Case& c : cases) {
    // Both entries are written for every case, empty ones too, because the list deleted in the
    // previous round has stored its own layout under the same keys.
    registry.writeStringEntry("UISettings", "Stored-Sizes", c.sizes);
    registry.writeStringEntry("UISettings", "Stored-Sort", c.sort);
    // Looked at before any resize fits the columns.
    buildList("Stored", false);
    owner.reload();
    std::vector<int> widths;
    for (int i = 0; i < list->getNumHeaders(); i++) widths.push_back(list->getHeaderSize(i));
    EXPECT_EQ(c.widths, widths) << c.what;
    EXPECT_EQ(c.sortColumn, list->getSortColumn()) << c.what;
    EXPECT_EQ(c.ascending, list->isAscending()) << c.what;
    EXPECT_EQ(4, list->getNumItems()) << c.what;
    delete list->getParent();
  }

  buildList("Stored", false);
  list->setHeaderSize(0, 80);
  list->setHeaderSize(1, 120);
  list->setHeaderSize(2, 60);
  list->setHeaderSize(3, 0);
  // The last case left the sort on column 9, so this first click on column 2 sorts ascending and
  // gives "2 1".
  clickHeader(2);
  delete list->getParent();
  EXPECT_STREQ("80 120 60 0 ", registry.readStringEntry("UISettings", "Stored-Sizes", "?"));
  EXPECT_STREQ("2 1", registry.readStringEntry("UISettings", "Stored-Sort", "?"));
}

TEST_F(DBIconListTest, ColumnsFitTheVisibleWidthAndHiddenColumnsStayHidden) {
  buildList();
  list->setHeaderSize(1, 0);
  list->fitColumnsToCanvas();
  int sum = 0;
  for (int i = 0; i < list->getNumHeaders(); i++) sum += list->getHeaderSize(i);
  // The sum must match exactly, so no pixel may be lost to rounding, while a column of width 0 is
  // not widened.
  EXPECT_EQ(list->getWidth(), sum);
  EXPECT_EQ(0, list->getHeaderSize(1));
  // Wider columns shrink to the width as well.
  list->setHeaderSize(0, 2000);
  list->fitColumnsToCanvas();
  sum = 0;
  for (int i = 0; i < list->getNumHeaders(); i++) sum += list->getHeaderSize(i);
  EXPECT_EQ(list->getWidth(), sum);
  EXPECT_GE(list->getHeaderSize(2), 5);
}

TEST_F(DBIconListTest, NewAndDeleteGoToTheOwnerAndDeleteIsGreyWithoutSelection) {
  buildList();
  owner.reload();
  FX::FXMenuCommand* add = nullptr;
  FX::FXMenuCommand* remove = nullptr;
  for (FX::FXWindow* child = list->getPopup()->getFirst(); child; child = child->getNext()) {
    // Children of another kind give null here and are passed over.
    auto* command = dynamic_cast<FX::FXMenuCommand*>(child);
    if (command && command->getSelector() == DBIconList::ID_NEW) add = command;
    if (command && command->getSelector() == DBIconList::ID_DELETE) remove = command;
  }
  ASSERT_NE(nullptr, add);
  ASSERT_NE(nullptr, remove);
  // The numbers are pinned because the owner receives them as plain ids, as in the commands
  // expected below.
  EXPECT_EQ(66u, FX::FXuint(DBIconList::ID_NEW));
  EXPECT_EQ(67u, FX::FXuint(DBIconList::ID_DELETE));
  EXPECT_EQ(69u, FX::FXuint(DBIconList::ID_PRINT));
  EXPECT_EQ(70u, FX::FXuint(DBIconList::ID_EXPORT));

  add->handle(list, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  remove->handle(list, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  EXPECT_TRUE(add->isEnabled());
  EXPECT_FALSE(remove->isEnabled());

  list->selectItem(1);
  // Delete needs both a selected row and the owner's consent; the -1 below withdraws the second
  // while the row stays selected.
  remove->handle(list, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  EXPECT_TRUE(remove->isEnabled());
  owner.updateAnswer = -1;
  remove->handle(list, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  EXPECT_FALSE(remove->isEnabled());
  owner.updateAnswer = 1;

  // The keys act when released, through the list's accelerators.
  typeKey(list, FX::KEY_Insert);
  typeKey(list, FX::KEY_Delete);
  typeKey(list, FX::KEY_d);
  // Insert gives 66 and Delete 67; the letter d sends nothing.
  EXPECT_EQ((std::vector<FX::FXuint>{66, 67}), owner.commands);
  // A right click with a drag opens no popup.
  FX::FXEvent event{};
  event.moved = TRUE;
  EXPECT_EQ(1, list->handle(list, FXSEL(FX::SEL_RIGHTBUTTONRELEASE, 0), &event));
  EXPECT_FALSE(list->getPopup()->shown());
}

TEST_F(DBIconListTest, TheStatusLineCountsAllAndSelectedRows) {
  buildList();
  // The parent is already created, so the label added now needs its own create call.
  FX::FXLabel* status = new FX::FXLabel(static_cast<FX::FXComposite*>(list->getParent()), "", nullptr, FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT);
  status->create();
  auto refresh = [&]() {
    int all = 0;
    int selected = 0;
    FX::FXString allText;
    FX::FXString selectedText;
    Korvane::Helper::getStatistics(list, Korvane::Helper::ColumnListStatisticsHelper(2, 3), &all, &allText, &selected,
                                   &selectedText, "HUF");
    status->setText(FX::FXStringFormat("%d partner: %s, kijelölve %d: %s", all, allText.text(), selected,
                                       selectedText.text()));
  };
  // Puts the currency in column 2 and the amount in column 3, the two columns given to the
  // statistics helper. The ids 1 to 4 add up to 10, times 1.5 is 15; the first row, id 3, gives
  // 4.5.
  load("select t_partner_id, name, active, 'HUF', t_partner_id * 1.5 from t_partner");
  refresh();
  EXPECT_EQ("4 partner: 15 HUF, kijelölve 0: 0 HUF", text(status->getText()));
  list->selectItem(0);
  refresh();
  runEvents();
  EXPECT_EQ("4 partner: 15 HUF, kijelölve 1: 4.5 HUF", text(status->getText())) << "Alma Zrt. is row 3";
  saveScreenshot(window, "DBIconListStatus");
}

// Uses no fixture, because the test itself has to start and stop the application.
TEST(DBIconListProgram, TheLayoutSurvivesARestartOfTheProgram) {
  KorvaneTest::InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  auto showList = [&program]() {
    FX::FXMainWindow* window = new FX::FXMainWindow(&program.app(), "Test", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 200);
    DBIconList* list = new DBIconList("Kept", window, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL_X, 0, 0, 0, 0,
                                      2, 2, 2, 2, zapDBIconListDataItem);
    list->addHeader("Egy", nullptr, 100, DBIconList::TEXT);
    list->addHeader("Kettő", nullptr, 100, DBIconList::NUMERIC);
    window->create();
    return list;
  };
  program.start();
  DBIconList* list = showList();
  list->setHeaderSize(0, 90);
  list->setHeaderSize(1, 130);
  list->handle(list, FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE), reinterpret_cast<void*>(FX::FXival(1)));
  // The first message sorts column 1 ascending, this second one turns it to descending, which
  // differs from the default and so proves that the direction was stored.
  list->handle(list, FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE), reinterpret_cast<void*>(FX::FXival(1)));
  // The window goes while the program still runs, so the layout is in the registry before stop and
  // can be read from the file afterwards.
  delete list->getParent();
  program.stop();
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(program.settingsFile()).find("Kept-Sizes=\"90 130 \""))
      << KorvaneTest::readFile(program.settingsFile());

  program.start();
  list = showList();
  // showList adds both columns with width 100, so 90 and 130 can only come from the settings.
  EXPECT_EQ(90, list->getHeaderSize(0));
  EXPECT_EQ(130, list->getHeaderSize(1));
  EXPECT_EQ(1, list->getSortColumn());
  EXPECT_FALSE(list->isAscending());
  delete list->getParent();
}

}
