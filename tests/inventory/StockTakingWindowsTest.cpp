/*
 * Drives the stock-taking list and its sheets by sending them FOX messages, then compares what the
 * widgets show with what the database holds. A test usually goes from the container to a list
 * window, from its New command to a sheet, and from there to OK or Cancel. Sheets are looked up
 * among the open child windows, so a null result from lastSheet() is how a test sees that one has
 * closed. Questions come up while a command is being handled, so their answers must be set up
 * before the command is sent. Text helpers flatten table columns and database rows into single
 * strings for comparison.
 */
#include "DBIconList.h"
#include "DBTable.h"
#include "FaultSweep.h"
#include "FXWindowHeader.h"
#include "IconListFilter.h"
#include "InsideModal.h"
#include "InventoryCheckData.h"
#include "InventoryCheckWindow.h"
#include "InventoryListWindow.h"
#include "StockProgramSupport.h"

#include <fxkeys.h>

#include <ctime>

using namespace KorvaneTest;
using Korvane::Plugin::Inventory::UI::InventoryCheckWindow;
using Korvane::Plugin::Inventory::UI::InventoryListWindow;
namespace Model = Korvane::Plugin::Inventory::Model;

namespace {

// Gives the local day, not the UTC one, as year-month-day for the sheet's header; the ten
// characters and the terminator fit the buffer.
std::string today() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The catalogue: 1 "Csavar" stock 10, 2 "Anya" not stock-kept, 3 "Alátét"
// without stock row, 4 "Szeg" with a stock row of no count. A new sheet
// lists Alátét (empty), Csavar (10.0), Szeg (empty).
class StockTakingWindowsTest : public StockProgramTest {
protected:
  void SetUp() override {
    StockProgramTest::SetUp();
    // A skip in the base class only returns from its own SetUp, so it has to be tested here before
    // the program is started and the tables are filled.
    if (IsSkipped()) return;
    start();
    // Product 2 has a stock row although it is not stock-kept. The stock checks expect its 10.0 to
    // stay, which shows that finalising leaves such products alone.
    sql("insert into t_product (t_product_id, name, inventory) values (1, 'Csavar', 1), (2, 'Anya', 0), (3, 'Alátét', 1), "
        "(4, 'Szeg', 1); insert into t_inventory (t_product_1, count) values (1, 10), (2, 10), (4, NULL);");
  }

  // Sends the container the command that opens the list and returns the last list window found. If
  // one was open already and the question about a second is declined, that is the old window; null
  // means none is open.
  InventoryListWindow* openList() {
    container()->handle(nullptr, FXSEL(FX::SEL_COMMAND, 2), nullptr);
    events();
    std::vector<InventoryListWindow*> lists = children<InventoryListWindow>();
    return lists.empty() ? nullptr : lists.back();
  }
  InventoryCheckWindow* lastSheet() {
    std::vector<InventoryCheckWindow*> sheets = children<InventoryCheckWindow>();
    return sheets.empty() ? nullptr : sheets.back();
  }
  // The open list, made active again (which reloads it), or a new one.
  InventoryListWindow* listWindow() {
    // Reusing an open list avoids the question that opening a second one raises, which a test with
    // no scripted answer for it could not expect.
    std::vector<InventoryListWindow*> open = children<InventoryListWindow>();
    if (open.empty()) return openList();
    open.back()->handle(window->mdiClient, FXSEL(FX::SEL_SELECTED, 0), nullptr);
    return open.back();
  }
  // Goes through listWindow(), so rows changed directly by SQL are reloaded before New is sent.
  // Returns null when there is no list or no sheet came up, hence the assertion after each call.
  InventoryCheckWindow* newSheet() {
    InventoryListWindow* list = listWindow();
    if (!list) return nullptr;
    list->handle(nullptr, FXSEL(FX::SEL_COMMAND, InventoryListWindow::ID_NEW), nullptr);
    events();
    return lastSheet();
  }
  static std::string cell(InventoryCheckWindow* sheet, int row, int column) {
    return str(sheet->getTable()->getItemText(row, column));
  }
  // Joins a column from top to bottom with bars. Empty cells keep their place: "|10.0|" means
  // three rows of which only the middle one has text.
  static std::string column(InventoryCheckWindow* sheet, int column) {
    std::string all;
    for (FX::FXint row = 0; row < sheet->getTable()->getNumRows(); row++)
      all += (row ? "|" : "") + cell(sheet, row, column);
    return all;
  }
  // Sends a command without a sender and processes the pending events before returning, so the
  // checks that follow see the settled windows. The result is the handler's own return value.
  long press(FX::FXObject* window, FX::FXSelector id) {
    const long handled = window->handle(nullptr, FXSEL(FX::SEL_COMMAND, id), nullptr);
    events();
    return handled;
  }
  // Gives id:pending:comment for the stored stock-takings, such as "1:0:kész" for a finalised one.
  // With no rows the result is empty, which the tests read as nothing saved. A null comment would
  // make its whole row vanish from the text.
  std::string checks() {
    return query("select group_concat(t_inventorycheck_id || ':' || pending || ':' || commenttext, ' ') from "
                 "t_inventorycheck");
  }
  // The inner select fixes the order by product, and a dash stands for a product stored without a
  // count, as in "1=6.0 3=- 4=-". Items of different stock-takings are not told apart, so tests
  // that loop over cases empty the tables first.
  std::string items() {
    return query("select group_concat(t_product_1 || '=' || coalesce(count, '-'), ' ') from (select * from "
                 "t_inventorycheckitem order by t_product_1)");
  }
  // A product without a stock row is missing from this text, while one whose row has no count
  // shows a dash: the starting catalogue reads "1=10.0 2=10.0 4=-".
  std::string stock() { return query(STOCK_BY_PRODUCT); }
  // A stored stock-taking, pending or finalised, of product 1 counted as `count`.
  int stored(bool final, const char* count) {
    // The id goes in as -1, the value of an unsaved stock-taking, and the save replaces it with
    // the new row's id, which the item inserted below must refer to.
    int id = -1;
    Model::saveInventoryCheckData(db(), id, final ? "kész" : "folyik", "2024-02-01", final);
    // The count becomes part of the statement without quotes, so it must be a valid SQL number or
    // NULL.
    sql("insert into t_inventorycheckitem (t_product_1, t_inventorycheck_1, count) values (1, " + std::to_string(id) + ", " +
        count + ");");
    return id;
  }
  // Searches depth first, starting with the window itself, and returns the first text field met or
  // null. It lets a test fill in a dialog of which it knows only that it has one input.
  static FX::FXTextField* textFieldIn(FX::FXWindow* window) {
    if (auto* field = dynamic_cast<FX::FXTextField*>(window)) return field;
    for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext())
      if (FX::FXTextField* field = textFieldIn(child)) return field;
    return nullptr;
  }
  // Sends the update message with which FOX widgets ask their target for their state. The tests
  // expect 1 for an available command and -1 for a disabled one; the sender may be null where the
  // answer does not depend on it.
  long updateOf(FX::FXObject* window, FX::FXSelector id, FX::FXObject* sender) {
    return window->handle(sender, FXSEL(FX::SEL_UPDATE, id), nullptr);
  }
};

TEST_F(StockTakingWindowsTest, TheListOpensOnceUnlessAskedAndShowsTheStockTakings) {
  // Stored in this order the finalised one gets id 1 and the pending one id 2, which the row
  // checks below rely on.
  stored(true, "3");
  stored(false, "4");
  InventoryListWindow* list = openList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("InventoryListWindow", str(list->getWindowId()));
  EXPECT_EQ("Leltározások listája", str(list->getTitle()));
  EXPECT_EQ(container()->getIcon16(), list->getIcon());
  DBIconList* rows = list->getList();
  ASSERT_EQ(3, rows->getNumHeaders());
  EXPECT_EQ("Sorszám|Dátum|Megjegyzés", str(rows->getHeaderText(0) + "|" + rows->getHeaderText(1) + "|" +
                                          rows->getHeaderText(2)));
  // Sorted by the list's first column; the pending one shows the plug-in's icon.
  ASSERT_EQ(2, rows->getNumItems());
  EXPECT_EQ("1\t2024-02-01\tkész", str(rows->getItemText(0)));
  EXPECT_EQ("2\t2024-02-01\tfolyik", str(rows->getItemText(1)));
  EXPECT_EQ(nullptr, rows->getItemMiniIcon(0));
  EXPECT_EQ(container()->getIcon16(), rows->getItemMiniIcon(1));
  EXPECT_EQ("Leltár|Leltározások", str(rows->getRowName() + "|" + rows->getRootName()));
  saveScreenshot(&program.app(), list, "InventoryListWindow");

  {
    // With a list already open the command asks first: No leaves the single window, and Yes
    // further down adds a second.
    ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
    openList();
    EXPECT_EQ(1u, children<InventoryListWindow>().size());
    EXPECT_EQ((std::vector<std::string>{"Ablak megnyitása"}), answers.captions());
  }
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
  openList();
  EXPECT_EQ(2u, children<InventoryListWindow>().size());

  // The filter reloads the list with its text.
  list->getFilter()->onFocus(nullptr, 0, nullptr);
  list->getFilter()->getTextField()->setText("kész");
  // The filter belongs to the first window, as does rows. Its text matches the comment of the
  // finalised stock-taking alone, so one of the two rows stays.
  press(list, InventoryListWindow::ID_FILTER);
  EXPECT_EQ(1, rows->getNumItems());
}

TEST_F(StockTakingWindowsTest, NewIsDisabledWhileOnePendsAndOnlyPendingOnesCanBeDeleted) {
  InventoryListWindow* list = openList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(1, updateOf(list, InventoryListWindow::ID_NEW, nullptr));
  const int finalised = stored(true, "3");
  const int pending = stored(false, "4");
  // The rows were inserted behind the window's back; this message makes the list reload, after
  // which it knows of the pending one and disables New.
  list->handle(nullptr, FXSEL(FX::SEL_SELECTED, 0), nullptr);
  EXPECT_EQ(-1, updateOf(list, InventoryListWindow::ID_NEW, nullptr));

  // A menu entry of the list's popup (the popup owns it) as the asking sender.
  FX::FXMenuCommand* deleteCommand = new FX::FXMenuCommand(list->getList()->getPopup(), "Törlés");
  DBIconList* rows = list->getList();
  struct Case {
    int row;
    long answer;
  } cases[] = {{0, -1}, {1, 1}};
  // Row 0 is the finalised stock-taking and refuses deletion, row 1 is the pending one and allows
  // it. The answer follows the current row, so it has to be set before each update.
  for (const Case& c : cases) {
    rows->setCurrentItem(c.row);
    EXPECT_EQ(c.answer, updateOf(list, InventoryListWindow::ID_DELETE, deleteCommand)) << c.row;
  }

  rows->setCurrentItem(1);
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
    press(list, InventoryListWindow::ID_DELETE);
    EXPECT_EQ((std::vector<std::string>{"Leltár törlése"}), answers.captions());
    EXPECT_EQ(2, rows->getNumItems());
  }
  // Makes the deletion of the stock-taking's own row fail. Its item must then still be there, so a
  // deletion that stops halfway may not leave the items removed.
  sql("create trigger refuse before delete on t_inventorycheck begin select raise(abort, 'refused'); end;");
  {
    // Two boxes are expected: the confirmation, answered with Yes, and then the error report,
    // answered with OK. Both carry the same caption, so the kind of the second is checked as well.
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    ::testing::internal::CaptureStderr();
    press(list, InventoryListWindow::ID_DELETE);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<std::string>{"Leltár törlése", "Leltár törlése"}), answers.captions());
    EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[1].kind);
    EXPECT_EQ("1", query("select count(*) from t_inventorycheckitem where t_inventorycheck_1=" + std::to_string(pending)));
  }
  sql("drop trigger refuse;");
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
  // With the trigger gone the same command succeeds. The finalised stock-taking and its item stay,
  // and with none pending New is available again.
  press(list, InventoryListWindow::ID_DELETE);
  ASSERT_EQ(1, rows->getNumItems());
  EXPECT_EQ(std::to_string(finalised) + ":0:kész", checks());
  EXPECT_EQ("1=3.0", items());
  EXPECT_EQ(1, updateOf(list, InventoryListWindow::ID_NEW, nullptr));
}

TEST_F(StockTakingWindowsTest, ANewSheetListsEveryStockKeptProductWithItsMachineCount) {
  InventoryCheckWindow* sheet = newSheet();
  ASSERT_NE(nullptr, sheet);
  EXPECT_EQ("InventoryCheckWindow", str(sheet->getWindowId()));
  // An unsaved sheet has the id -1, and both the header and the title show it.
  EXPECT_EQ("Leltár: (-1.) " + today(), str(sheet->getHeader()->getText()));
  EXPECT_EQ("Leltározás: -1", str(sheet->getTitle()));
  // Rows are ordered by product name, which is why the ids in column 3 read 3, 1, 4. That column
  // has no width: it ties each row to its product without being shown. The counted column starts
  // out as a copy of the machine count.
  EXPECT_EQ("Alátét|Csavar|Szeg", column(sheet, 0));
  EXPECT_EQ("|10.0|", column(sheet, 1));
  EXPECT_EQ("|10.0|", column(sheet, 2));
  EXPECT_EQ("3|1|4", column(sheet, 3));
  Korvane::DBTable* table = sheet->getTable();
  EXPECT_EQ("Megnevezés|Gépi készlet|Valós készlet", str(table->getColumnText(0) + "|" + table->getColumnText(1) + "|" +
                                                         table->getColumnText(2)));
  EXPECT_EQ(0, table->getColumnWidth(3));
  EXPECT_TRUE(table->isEditable());
  EXPECT_TRUE(sheet->getOkButton()->shown());
  // The table's own new-row and delete-row commands stay disabled, and so do their keys.
  EXPECT_EQ(-1, updateOf(sheet, InventoryCheckWindow::ID_TABLE_NEWROW, nullptr));
  EXPECT_EQ(-1, updateOf(sheet, InventoryCheckWindow::ID_TABLE_DELETEROW, nullptr));
  // Gives the keys a current row to act on; without one, an unchanged row count would prove little
  // about Delete.
  table->setCurrentItem(1, 0);
  for (FX::FXuint key : {FX::FXuint(KEY_Insert), FX::FXuint(KEY_Delete)}) {
    FX::FXEvent event{};
    event.code = key;
    table->handle(table, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    events();
    EXPECT_EQ(3, table->getNumRows()) << key;
  }
  saveScreenshot(&program.app(), sheet, "InventoryCheckWindow");
}

TEST_F(StockTakingWindowsTest, QuickFillsSetTheSelectedRows) {
  InventoryCheckWindow* sheet = newSheet();
  ASSERT_NE(nullptr, sheet);
  Korvane::DBTable* table = sheet->getTable();
  // Leaves the counted column as "|10.0|1": one empty cell, one copied count and one typed value.
  table->setItemText(2, 2, "1");
  struct Case {
    FX::FXSelector command;
    int first, last;
    bool accept;
    const char* value;
    const char* caption;
    const char* counted;
  } cases[] = {
    {InventoryCheckWindow::ID_INVENTORY_TO_X_IF_EMPTY, 0, 2, true, "5", "Készlet átállítása, ha a mező üres",
     "5.000000|10.0|1"},
    {InventoryCheckWindow::ID_INVENTORY_TO_X, 1, 2, false, "8", "Készlet átállítása", "5.000000|10.0|1"},
    {InventoryCheckWindow::ID_INVENTORY_TO_X, 1, 2, true, "2.5", "Készlet átállítása", "5.000000|2.500000|2.500000"},
    {InventoryCheckWindow::ID_INVENTORY_TO_X, -1, -1, true, "9", "Készlet átállítása", "5.000000|2.500000|2.500000"},
  };
  // The cases build on each other, so their order matters. The first fills the empty row 0 and
  // skips the others, the dismissed second changes nothing, the third overwrites rows 1 and 2, and
  // the fourth, with -1 for no selection, leaves everything as it was although its dialog is
  // accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counted);
    table->killSelection();
    if (c.first >= 0) table->selectRange(c.first, c.last, 0, 2);
    std::string caption;
    // The dialog is modal, so press() does not return until it is closed. This callback runs while
    // it is open, and has to be in place beforehand to read its title and type the value.
    InsideModal answer(&program.app(), c.accept, [&](FX::FXTopWindow* dialog) {
      caption = str(dialog->getTitle());
      if (FX::FXTextField* field = textFieldIn(dialog)) field->setText(c.value);
    });
    press(sheet, c.command);
    EXPECT_TRUE(answer.ran);
    EXPECT_EQ(c.caption, caption);
    EXPECT_EQ(c.counted, column(sheet, 2));
  }
}

TEST_F(StockTakingWindowsTest, OkWithUncountedProductsAsksWhetherToFinalise) {
  struct Case {
    FX::FXuint answer;
    bool closed;
    const char* checks;
    const char* items;
    const char* stock;
  } cases[] = {
    {FX::MBOX_CLICKED_YES, true, ":0:", "1=6.0 3=- 4=-", "1=6.0 2=10.0 4=-"},
    {FX::MBOX_CLICKED_NO, true, ":1:", "1=6.0 3=- 4=-", "1=10.0 2=10.0 4=-"},
    {FX::MBOX_CLICKED_CANCEL, false, "", "", "1=10.0 2=10.0 4=-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The Yes case changes Csavar's stock to 6, so the count is put back along with emptying the
    // stock-takings; otherwise the next sheet would start from another machine count.
    sql("delete from t_inventorycheckitem; delete from t_inventorycheck; update t_inventory set count=10 where "
        "t_product_1=1;");
    InventoryCheckWindow* sheet = newSheet();
    ASSERT_NE(nullptr, sheet);
    sheet->getTable()->setItemText(1, 2, "6");
    ScriptedAnswers answers({c.answer});
    press(sheet, InventoryCheckWindow::ID_OK);
    ASSERT_EQ((std::vector<std::string>{"Leltár mentése"}), answers.captions());
    EXPECT_EQ(FXExt::FXPrompt::Warning, answers.asked[0].kind);
    EXPECT_EQ(c.closed, lastSheet() == nullptr);
    const std::string stored = checks();
    // Cuts off the id in front of the first colon, so the expectation does not depend on which id
    // the case was given.
    EXPECT_EQ(c.checks, stored.empty() ? "" : stored.substr(stored.find(':')));
    EXPECT_EQ(c.items, items());
    EXPECT_EQ(c.stock, stock());
    if (!c.closed) {
      EXPECT_EQ("6", cell(sheet, 1, 2));
    }
    // Closing with false sends no close notification, so a sheet left open by the Cancel case goes
    // away without asking about its edits.
    for (InventoryCheckWindow* open : children<InventoryCheckWindow>()) open->close(false);
    events();
  }
}

TEST_F(StockTakingWindowsTest, ACompleteSheetFinalisesAtOnceAndIsReadOnlyAfterwards) {
  InventoryCheckWindow* sheet = newSheet();
  ASSERT_NE(nullptr, sheet);
  // Csavar already holds its machine count, so filling rows 0 and 2 makes the sheet complete and
  // OK has nothing to ask. The zero for Szeg counts as a count, not as an empty field.
  sheet->getTable()->setItemText(0, 2, "2");
  sheet->getTable()->setItemText(2, 2, "0");
  sheet->getCommentField()->setText("év végi", true);
  {
    ScriptedAnswers none;
    press(sheet, InventoryCheckWindow::ID_OK);
    EXPECT_TRUE(none.asked.empty());
  }
  EXPECT_EQ(nullptr, lastSheet());
  // Alátét had no stock row and gets one, and Szeg's missing count becomes 0.0, so a zero is
  // really written.
  EXPECT_EQ("1=10.0 2=10.0 3=2.0 4=0.0", stock());
  EXPECT_EQ("év végi", query("select commenttext from t_inventorycheck"));

  // Opened again from the list: read-only, without OK, and Cancel asks nothing.
  InventoryListWindow* list = listWindow();
  ASSERT_NE(nullptr, list);
  // The double click opens the current item, so this has to come first.
  list->getList()->setCurrentItem(0);
  list->handle(list->getList(), FXSEL(FX::SEL_DOUBLECLICKED, InventoryListWindow::ID_LIST), nullptr);
  events();
  InventoryCheckWindow* opened = lastSheet();
  ASSERT_NE(nullptr, opened);
  EXPECT_TRUE(opened->isFinalised());
  EXPECT_FALSE(opened->getOkButton()->shown());
  EXPECT_FALSE(opened->getTable()->isEditable());
  EXPECT_FALSE(opened->getCommentField()->isEditable());
  EXPECT_EQ("Alátét|Csavar|Szeg", column(opened, 0));
  EXPECT_EQ("2.0|10.0|0.0", column(opened, 2));
  // The popup owns the new entry. The update handler works on its sender, so the result shows in
  // the entry's enabled state.
  FX::FXMenuCommand* fill = new FX::FXMenuCommand(opened->getTable()->getPopupMenu(), "x");
  updateOf(opened, InventoryCheckWindow::ID_INVENTORY_TO_X, fill);
  EXPECT_FALSE(fill->isEnabled());
  ScriptedAnswers none;
  press(opened, InventoryCheckWindow::ID_CANCEL);
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(nullptr, lastSheet());
}

// Each statement of the finalising OK failed in turn: the sheet stays open
// with what was typed, says so, and the next OK finalises it.
TEST_F(StockTakingWindowsTest, FinalisingMeetsAFaultAtEachStatement) {
  InventoryCheckWindow* sheet = nullptr;
  FaultSweep sweep(db());
  // The first step gives each round a fresh, completely counted sheet, the second presses OK and
  // takes the sheet's disappearance as success, and the third describes the counts and the comment
  // so that lost typing shows up. The steps share the sheet pointer by reference, as each round
  // replaces it.
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // A round whose save failed leaves its sheet open; it must go, or lastSheet() could not
         // tell whether the new one closed.
         for (InventoryCheckWindow* open : children<InventoryCheckWindow>()) open->close(false);
         events();
         sheet = newSheet();
         ASSERT_NE(nullptr, sheet);
         sheet->getTable()->setItemText(0, 2, "2");
         sheet->getTable()->setItemText(2, 2, "0");
         sheet->getCommentField()->setText("év végi", true);
       },
       [&] {
         ScriptedAnswers boxes;
         press(sheet, InventoryCheckWindow::ID_OK);
         return lastSheet() == nullptr;
       },
       [&] { return lastSheet() ? column(sheet, 2) + "|" + str(sheet->getCommentField()->getText()) : "closed"; },
       true});
  // Guards against a sweep that passes because hardly any statement was made to fail.
  EXPECT_GT(result.fired, 5u);
}

TEST_F(StockTakingWindowsTest, CancelAsksWhetherToSaveForLater) {
  struct Case {
    FX::FXuint answer;
    bool closed;
    // The saving case has to be last: the part after the loop opens the stock-taking it leaves
    // behind.
    bool saved;
  } cases[] = {{FX::MBOX_CLICKED_NO, true, false}, {FX::MBOX_CLICKED_CANCEL, false, false}, {FX::MBOX_CLICKED_YES, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    sql("delete from t_inventorycheckitem; delete from t_inventorycheck;");
    InventoryCheckWindow* sheet = newSheet();
    ASSERT_NE(nullptr, sheet);
    sheet->getTable()->setItemText(1, 2, "6");
    ScriptedAnswers answers({c.answer});
    press(sheet, InventoryCheckWindow::ID_CANCEL);
    EXPECT_EQ((std::vector<std::string>{"Leltár mentése"}), answers.captions());
    EXPECT_EQ(c.closed, lastSheet() == nullptr);
    EXPECT_EQ(c.saved ? "1=6.0 3=- 4=-" : "", items());
    // The middle field of checks() is the pending flag, so ":1:" shows that the sheet was kept for
    // later and not finalised.
    EXPECT_EQ(c.saved, checks().find(":1:") != std::string::npos);
    if (!c.closed) {
      EXPECT_EQ("6", cell(sheet, 1, 2));
    }
    for (InventoryCheckWindow* open : children<InventoryCheckWindow>()) open->close(false);
    events();
  }

  // Reopened, the pending sheet shows what was stored and the products added since.
  sql("insert into t_product (t_product_id, name, inventory) values (5, 'Zár', 1);");
  InventoryListWindow* list = listWindow();
  ASSERT_EQ(1, list->getList()->getNumItems());
  list->getList()->setCurrentItem(0);
  list->handle(list->getList(), FXSEL(FX::SEL_DOUBLECLICKED, InventoryListWindow::ID_LIST), nullptr);
  events();
  InventoryCheckWindow* opened = lastSheet();
  ASSERT_NE(nullptr, opened);
  EXPECT_EQ("Alátét|Csavar|Szeg|Zár", column(opened, 0));
  // Csavar shows the stored 6.0 and not its machine count of 10.0, and the newly added Zár starts
  // empty.
  EXPECT_EQ("|6.0||", column(opened, 2));
}

TEST_F(StockTakingWindowsTest, AFailedSaveKeepsTheSheetOpenWithItsEdits) {
  InventoryCheckWindow* sheet = newSheet();
  ASSERT_NE(nullptr, sheet);
  // Every row is filled so that no question about uncounted products comes up and the error report
  // is the one box to answer.
  for (int row = 0; row < 3; row++) sheet->getTable()->setItemText(row, 2, "4");
  sql("create trigger refuse before insert on t_inventorycheckitem begin select raise(abort, 'refused'); end;");
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    ::testing::internal::CaptureStderr();
    press(sheet, InventoryCheckWindow::ID_OK);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[0].kind);
  }
  ASSERT_EQ(sheet, lastSheet());
  // The failed save must leave the id at -1 and no stock-taking row behind, so that the retry
  // stores the sheet as a new one.
  EXPECT_EQ(-1, sheet->getId());
  EXPECT_EQ("", checks());
  EXPECT_EQ("1=10.0 2=10.0 4=-", stock());
  EXPECT_EQ("4|4|4", column(sheet, 2));

  sql("drop trigger refuse;");
  ScriptedAnswers none;
  press(sheet, InventoryCheckWindow::ID_OK);
  EXPECT_EQ(nullptr, lastSheet());
  EXPECT_EQ("1=4.0 3=4.0 4=4.0", items());
  EXPECT_EQ("1=4.0 2=10.0 3=4.0 4=4.0", stock());
}

TEST_F(StockTakingWindowsTest, CountedCellsAreStoredAsNumbersOrRefusedNamingTheProduct) {
  struct Case {
    const char* counted;
    const char* stored;  // empty: refused
  } cases[] = {{"5,5", "5.5"}, {"-3", "-3.0"}, {"1e308", "1.0e+308"}, {" 7 ", "7.0"}, {"abc", ""}, {"1e309", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counted);
    sql("delete from t_inventorycheckitem; delete from t_inventorycheck;");
    InventoryCheckWindow* sheet = newSheet();
    ASSERT_NE(nullptr, sheet);
    sheet->getTable()->setItemText(0, 2, "1");
    sheet->getTable()->setItemText(1, 2, c.counted);
    sheet->getTable()->setItemText(2, 2, "1");
    // The answer is used up only by a refusal; an accepted count raises no box, as the other rows
    // are filled too.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    press(sheet, InventoryCheckWindow::ID_OK);
    if (*c.stored) {
      EXPECT_TRUE(answers.asked.empty());
      EXPECT_EQ(c.stored, query("select count from t_inventorycheckitem where t_product_1=1"));
      EXPECT_EQ(c.stored, query("select count from t_inventory where t_product_1=1"));
    } else {
      ASSERT_EQ(1u, answers.asked.size());
      // The message has to name both the product and the text as typed, so the user can find the
      // cell. Nothing may be stored, not even the valid rows.
      EXPECT_NE(std::string::npos, answers.asked[0].text.find("Csavar")) << answers.asked[0].text;
      EXPECT_NE(std::string::npos, answers.asked[0].text.find(c.counted)) << answers.asked[0].text;
      EXPECT_EQ(sheet, lastSheet());
      EXPECT_EQ("", checks());
      EXPECT_EQ("10.0", query("select count from t_inventory where t_product_1=1"));
    }
    for (InventoryCheckWindow* open : children<InventoryCheckWindow>()) open->close(false);
    events();
    // Accepted counts have overwritten Csavar's stock; the refused cases expect to find 10.0
    // there.
    sql("update t_inventory set count=10 where t_product_1=1;");
  }
}

TEST_F(StockTakingWindowsTest, CommentsAreStoredLiterally) {
  InventoryCheckWindow* sheet = newSheet();
  ASSERT_NE(nullptr, sheet);
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
  // The quote would end an SQL string, and the percent sign and underscore are LIKE wildcards; all
  // must come back unchanged. Cancel answered with Yes stores the sheet as pending.
  sheet->getCommentField()->setText("it's 100% a_b \"x\"", true);
  events();
  press(sheet, InventoryCheckWindow::ID_CANCEL);
  EXPECT_EQ("it's 100% a_b \"x\"", query("select commenttext from t_inventorycheck"));
}

}
