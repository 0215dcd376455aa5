/*
 * Drives the batch plug-in through the program's own windows and compares what ends up in the
 * batch and stock tables. The fixture puts the plug-ins in place before the program starts,
 * because they are looked up at start. Its helpers build on one another: one opens a document with
 * a single line, one runs that line's modal item-data dialog, one picks a batch in a cell and one
 * presses OK. Together they make the receipt that the tests start from: 10 in, 0 out. An item-data
 * association for the product has to exist before a line's dialog is used.
 */
#include "../editor/FlowTestSupport.h"
#include "BatchData.h"
#include "BatchItemsContainer.h"
#include "BatchListWindow.h"
#include "CatalogueListWindows.h"
#include "DBIconList.h"
#include "FXComboBox.h"
#include "FXDateInput.h"
#include "FXDualList.h"
#include "IconListFilter.h"
#include "InsideModal.h"
#include "InventoryTables.h"
#include "ItemDataAssociationPanel.h"
#include "ItemDataDialog.h"
#include "ItemDataList.h"
#include "PluginFolder.h"
#include "ProductDataWindow.h"
#include "ScriptedAnswers.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

using Korvane::DBTable;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using Korvane::TobrelWindow;
using namespace KorvaneTest;
namespace BatchItems = Korvane::Plugin::BatchItems;
namespace ItemData = Korvane::Plugin::ItemData;

namespace {

// The program started with the stock, item-data and batch plug-ins in its
// plug-in folder; "Liszt" (product 1) and "Cukor" (2) are stock-kept.
class BatchWindowsTest : public FlowTest {
public:
  // The base SetUp can skip the test, but a skip there ends just that function, so the check is
  // repeated here before anything is installed. The plug-in folder has to be filled and
  // withPlugins set before startFlows, and the count of 3 proves that they loaded before a test
  // relies on them.
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped()) return;
    for (const char* name : {"KorvanePluginInventory", "KorvanePluginItemData", "KorvanePluginBatchItems"})
      installPlugin(program.dataFolder(), name);
    withPlugins = true;
    startFlows();
    ASSERT_EQ(3, app().plugins.no());
    // Runs ahead of the inserts, which already name t_inventory and the product's inventory
    // column. Both products start with a count of 0, so a later stock of 10.0 comes wholly from a
    // receipt.
    Korvane::Plugin::Inventory::Model::initDB(db());
    sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) "
        "values (1, 1, 'Liszt', 9, 15, 100, 1, 1), (2, 1, 'Cukor', 9, 15, 100, 1, 1);"
        "insert into t_inventory (t_product_1, count) values (1, 0), (2, 0);");
  }
  // The base goes first, so that boxes raised while it shuts down are still recorded in stray. The
  // caption after << is evaluated only when the expectation fails, which is why front() is not
  // reached on an empty list.
  void TearDown() override {
    FlowTest::TearDown();
    EXPECT_TRUE(stray.asked.empty()) << stray.asked.front().caption;
  }

  // Found by type, so the order in which the plug-ins were loaded does not matter. Gives null when
  // the batch plug-in is not among them.
  BatchItems::BatchItemsContainer* container() {
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<BatchItems::BatchItemsContainer*>(app().plugins[i])) return found;
    return nullptr;
  }
  // Gives one word per batch, such as "L-17/2013.05.05/10.0/4.0" for 10 received and 4 issued, and
  // "" when there is no batch at all.
  std::string batches() { return query(STORED); }
  // Reads product 1, "Liszt", alone; "Cukor" has its own row, which is not looked at here.
  std::string stock() { return query("select count from t_inventory where t_product_1=1"); }

  static std::vector<std::string> texts(FX::FXList* list) {
    std::vector<std::string> shown;
    for (FX::FXint i = 0; i < list->getNumItems(); i++) shown.push_back(str(list->getItemText(i)));
    return shown;
  }
  // Clears the selection first, so that the one named item is what the command moves. The ASSERT
  // leaves just this helper: when the text is missing nothing is moved, and the calling test runs
  // on with a failure noted.
  static void move(FX::FXList* from, FXExt::FXDualList* lists, FX::FXSelector command, const char* text) {
    from->killSelection();
    const FX::FXint at = from->findItem(text);
    ASSERT_GE(at, 0) << text;
    from->selectItem(at);
    from->setCurrentItem(at);
    lists->handle(nullptr, FXSEL(FX::SEL_COMMAND, command), nullptr);
  }

  // An editor of a new document of `status` with partner 2 and a line of
  // `quantity` "Liszt".
  InvoiceDataWindow* editorWithLine(int status, const char* quantity) {
    InvoiceDataWindow* editor = openNew(status);
    // An ASSERT cannot be used in a function that returns a value, so the failure is noted and
    // null handed back; callers check for it before they go on.
    EXPECT_NE(nullptr, editor);
    if (!editor) return nullptr;
    // The hundreds of the status pick the side: 201 / 100 is 2, so the partner is the seller,
    // while 101 and 401 give 1 and 4 and the partner is the buyer.
    pickPartner(status / 100 == 2 ? editor->getSellerPanel() : editor->getBuyerPanel(), "Vevő", "2");
    InvoiceItemListTable* lines = editor->getItemTable();
    send(lines, FX::SEL_COMMAND, DBTable::ID_NEWROW);
    // Drops any cell input that the new row may have started, so that picking the product begins
    // from a table with no open editor.
    lines->cancelInput();
    pickItem(lines, 0, "Liszt", "11");
    type(lines, 0, InvoiceItemListTable::QUANTITY, quantity);
    return editor;
  }
  // Runs the line's item-data dialog from the line table's menu, `act` inside it.
  void itemData(InvoiceDataWindow* editor, const std::function<void(ItemData::ItemDataDialog*)>& act) {
    // The menu command works on the current line, so row 0 is made current before the menu is
    // asked for.
    editor->getItemTable()->setCurrentItem(0, InvoiceItemListTable::NAME);
    FX::FXMenuCommand* command = nullptr;
    for (FX::FXWindow* w = editor->getItemTable()->getPopupMenu()->getFirst(); w; w = w->getNext()) {
      auto* entry = dynamic_cast<FX::FXMenuCommand*>(w);
      // Menu children of other kinds, separators for instance, make the cast null and are passed
      // over.
      if (entry && str(entry->getText()) == "Egyéb tételadatok...") command = entry;
    }
    ASSERT_NE(nullptr, command);
    // Has to be in place before the command is sent: the command does not return until the modal
    // dialog ends, so act can run only from within that loop. An ASSERT inside the callback leaves
    // the callback, not the test.
    InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
      auto* dialog = dynamic_cast<ItemData::ItemDataDialog*>(top);
      ASSERT_NE(nullptr, dialog);
      act(dialog);
    });
    command->getTarget()->handle(command, FXSEL(FX::SEL_COMMAND, command->getSelector()), nullptr);
    runEvents();
    // Without this a dialog that never opened would let the expectations inside act go unchecked
    // without a failure.
    EXPECT_TRUE(inside.ran);
  }
  // Opens the batch chooser of a row's cell: its items; picks `pick` (-1 none) and closes it.
  std::vector<std::string> chooseBatch(FX::FXTable* table, int row, int pick, const char* shot = nullptr) {
    // Column 1 holds the batch. The combo box exists only while the cell is being edited, as a
    // child window of the table, so input is started first and the children are searched. With no
    // combo box the result is empty, which fails the caller's comparison.
    table->setCurrentItem(row, 1);
    table->startInput(row, 1);
    FX::FXComboBox* combo = nullptr;
    for (FX::FXWindow* child = table->getFirst(); child && !combo; child = child->getNext())
      combo = dynamic_cast<FX::FXComboBox*>(child);
    std::vector<std::string> items;
    if (!combo) return items;
    // Copied out before the input is accepted, because ending the input does away with the combo
    // box.
    for (FX::FXint i = 0; i < combo->getNumItems(); i++) items.push_back(str(combo->getItemText(i)));
    if (shot) {
      screenshot(table->getShell(), shot);
    }
    // Item 0 is the blank choice, so a pick of 1 is the first batch. With -1 the cell is accepted
    // as it stood.
    if (pick >= 0) combo->setCurrentItem(pick);
    table->acceptInput(TRUE);
    runEvents();
    return items;
  }
  // OK in the editor, saying yes to its questions; whether it closed.
  bool issue(InvoiceDataWindow* editor) {
    // More answers are supplied than a given issue may need; how many were used is not checked
    // here.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    // Only the pointers are compared, since a successful issue closes the window. After a true
    // result the editor must not be used again.
    return last<InvoiceDataWindow>() != editor;
  }
  // An incoming invoice of 10 "Liszt" of batch L-17 received 2013.05.05,
  // issued; `refusedOnce`: its first issue meets a refused batch insert.
  void receiveBatch(bool refusedOnce = false) {
    InvoiceDataWindow* editor = editorWithLine(201, "10");
    ASSERT_NE(nullptr, editor);
    itemData(editor, [&](ItemData::ItemDataDialog* dialog) {
      auto* date = findWidget<FXExt::FXDateInput>(dialog);
      ASSERT_NE(nullptr, date);
      date->setValue("2013.05.05", true);
      FX::FXTextField* reference = nullptr;
      // The predicate refuses every field on purpose, so the search visits them all while the
      // lambda remembers the last one that is not part of a button field. That leaves out fields
      // inside inputs such as the date's.
      findWidget<FX::FXTextField>(dialog, [&](FX::FXTextField* field) {
        if (!dynamic_cast<FXExt::FXButtonField*>(field->getParent())) reference = field;
        return false;
      });
      ASSERT_NE(nullptr, reference);
      // TRUE sends the change notification, which a plain setText would not do, so the text
      // arrives as an edit would.
      reference->setText("L-17", TRUE);
      screenshot(dialog, "batch-receipt-dialog");
    });
    if (refusedOnce) {
      // The trigger aborts the save at the batch insert. What follows proves that nothing of it
      // stayed behind: the editor is still open, there is no batch, the stock is 0.0 and no
      // invoice of status 251 exists. The trigger is then dropped, so that the same editor can
      // issue.
      sql("create trigger refuse before insert on t_batch begin select raise(abort, 'refused'); end;");
      ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
      send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
      const std::vector<std::string> asked = boxes.captions();
      EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "Számla mentése (hiba)")) << asked.size();
      EXPECT_EQ(editor, last<InvoiceDataWindow>());
      EXPECT_EQ("", batches());
      EXPECT_EQ("0.0", stock());
      EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1=251"));
      sql("drop trigger refuse;");
    }
    ASSERT_TRUE(issue(editor));
  }

  // The inner select fixes the order in which group_concat meets the rows. A null in any of the
  // four columns would make the whole word null, and group_concat leaves nulls out, so such a
  // batch would be missing from the text.
  static constexpr const char* STORED = "select group_concat(reference || '/' || indate || '/' || incount || '/' || "
                                        "outcount, ' ') from (select * from t_batch order by t_batch_id)";
  // Lives as long as the fixture, so it covers start and shutdown as well as the test body. It has
  // no answers scripted; a box that reaches it counts as unexpected and fails TearDown.
  ScriptedAnswers stray;
};

// Goes from the menu entry to the open list, then through filtering and refreshing. The list is
// compared as a whole after each step, so a missing row and a surplus one both show.
TEST_F(BatchWindowsTest, TheStockMenuListsTheBatchesFilteredAndFreshWhenActive) {
  FX::FXMenuTitle* title = nullptr;
  for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext())
    if (str(static_cast<FX::FXMenuTitle*>(w)->getText()) == "Készlet") title = static_cast<FX::FXMenuTitle*>(w);
  ASSERT_NE(nullptr, title);
  std::vector<std::string> entries;
  FX::FXMenuCommand* listCommand = nullptr;
  for (FX::FXWindow* w = title->getMenu()->getFirst(); w; w = w->getNext()) {
    auto* entry = dynamic_cast<FX::FXMenuCommand*>(w);
    if (!entry) continue;
    entries.push_back(str(entry->getText()));
    // Known by its target rather than its text, which also proves that the entry leads to the
    // plug-in's container.
    if (entry->getTarget() == container()) listCommand = entry;
  }
  // Sorted, so that the order in which the plug-ins add their entries is left open.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ((std::vector<std::string>{"Batch(sarzs) listázása", "Leltár"}), entries);
  ASSERT_NE(nullptr, listCommand);
  EXPECT_EQ(container()->getIcon16(), listCommand->getIcon());
  title->getMenu()->popup(nullptr, window->getX() + title->getX(), window->getY() + title->getHeight());
  runEvents();
  screenshot(title->getMenu(), "batch-menu");
  title->getMenu()->popdown();

  // Variable 1 with direction 200 is what the product page stores for its incoming list. Written
  // directly here, it gives the receipt's dialog its batch fields.
  sql("insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (1, 1, 1, 200);");
  receiveBatch();
  // The rows are chosen for the filter below: "50%" holds a wildcard character, and the "17" in
  // the product's name lets one search match by name as well as by reference. R-1 has 4 in and 1
  // out, so the list must show 3.0 left.
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(3, 1, 'Rozsliszt 17', 9, 15, 100, 1);"
      "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, t_product_1) values (900, 1, 3);"
      "insert into t_batch (reference, indate, incount, outcount, t_invoiceitem_1, t_product_1) values "
      "('R-1', '2024.02.01', 4, 1, 900, 3), ('50%', '2024.02.02', 2, 0, 900, 3);");
  listCommand->getTarget()->handle(listCommand, FXSEL(FX::SEL_COMMAND, listCommand->getSelector()), nullptr);
  runEvents();
  auto* list = last<BatchItems::UI::BatchListWindow>();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("BatchListWindow", str(list->getWindowId()));
  EXPECT_EQ("Batch(sarzsok) listája", str(list->getTitle()));
  DBIconList* rows = list->getList();
  ASSERT_EQ(5, rows->getNumHeaders());
  EXPECT_EQ("Megnevezés Referencia Dátum Összesen Készleten",
            str(rows->getHeaderText(0) + " " + rows->getHeaderText(1) + " " + rows->getHeaderText(2) + " " +
                rows->getHeaderText(3) + " " + rows->getHeaderText(4)));
  // Sorted before comparing, so the list's own row order is not tested. Tabs separate the columns
  // in an item's text.
  auto shown = [&] {
    std::vector<std::string> all;
    for (FX::FXint i = 0; i < rows->getNumItems(); i++) all.push_back(str(rows->getItemText(i)));
    std::sort(all.begin(), all.end());
    return all;
  };
  EXPECT_EQ((std::vector<std::string>{"Liszt\tL-17\t2013.05.05\t10.0 db\t10.0 db", "Rozsliszt 17\t50%\t2024.02.02\t2.0 db\t2.0 db",
                                      "Rozsliszt 17\tR-1\t2024.02.01\t4.0 db\t3.0 db"}),
            shown());
  screenshot(list, "batch-list");

  // The filter waits for its pause; "%" is matched as it is.
  Korvane::IconListFilter* filter = list->getFilter();
  filter->handle(filter->getTextField(), FXSEL(FX::SEL_FOCUSIN, Korvane::IconListFilter::ID_TEXT), nullptr);
  filter->getTextField()->setText("%");
  // Setting the text without notifying raises no change event, so it is sent by hand. The list
  // must still hold 3 rows right after it, because the filter acts when its timeout fires;
  // fireTimeout brings that about without waiting.
  filter->handle(filter->getTextField(), FXSEL(FX::SEL_CHANGED, Korvane::IconListFilter::ID_TEXT), nullptr);
  EXPECT_EQ(3, rows->getNumItems());
  ASSERT_TRUE(fireTimeout(&app(), filter, Korvane::IconListFilter::ID_TEXT));
  runEvents();
  // Taken as a wildcard, "%" would match all three rows; the single row proves that it is searched
  // for literally.
  EXPECT_EQ((std::vector<std::string>{"Rozsliszt 17\t50%\t2024.02.02\t2.0 db\t2.0 db"}), shown());
  filter->getTextField()->setText("17");
  filter->handle(filter->getTextField(), FXSEL(FX::SEL_CHANGED, Korvane::IconListFilter::ID_TEXT), nullptr);
  ASSERT_TRUE(fireTimeout(&app(), filter, Korvane::IconListFilter::ID_TEXT));
  runEvents();
  // "17" finds L-17 by its reference and the other two by their product name, so both columns are
  // searched.
  EXPECT_EQ(3, rows->getNumItems());

  // Made active again, it reads what changed meanwhile; a double click does nothing.
  sql("update t_batch set outcount=4 where reference='L-17';");
  list->handle(window->mdiClient, FXSEL(FX::SEL_SELECTED, 0), nullptr);
  runEvents();
  // 10 in less the 4 now out leaves 6.0. The sorted text puts "Liszt" ahead of "Rozsliszt", so
  // index 0 is the changed row.
  EXPECT_EQ("Liszt\tL-17\t2013.05.05\t10.0 db\t6.0 db", shown()[0]);
  const size_t windows = children().size();
  rows->setCurrentItem(0);
  // The event is reported as handled, yet the number of child windows stays the same: no editor
  // was opened for the row.
  EXPECT_EQ(1, list->handle(rows, FXSEL(FX::SEL_DOUBLECLICKED, BatchItems::UI::BatchListWindow::ID_LIST), nullptr));
  EXPECT_EQ(windows, children().size());
}

// Follows one batch through its life: set up on the product page, 10 received, 7 issued in rows of
// 3 and 4, printed and opened again. Each step builds on the rows the one before it stored, so
// their order matters.
TEST_F(BatchWindowsTest, BatchesAreReceivedIssuedOncePrintedAndShownAgain) {
  // The product's page offers the two batch variables, one for each direction.
  window->handle(window, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PRODUCT), reinterpret_cast<void*>(FX::FXival(1)));
  runEvents();
  auto* product = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, product);
  auto* page = findWidget<ItemData::UI::ItemDataAssociationPanel>(product);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ((std::vector<std::string>{"Batch bevételezés", "Batch kiadása"}), texts(page->getIncoming()->getFromList()));
  move(page->getIncoming()->getFromList(), page->getIncoming(), FXExt::FXDualList::ID_MAKE_SELECTED, "Batch bevételezés");
  move(page->getOutgoing()->getFromList(), page->getOutgoing(), FXExt::FXDualList::ID_MAKE_SELECTED, "Batch kiadása");
  // Brings the page to the front for the picture; the moves above worked on the lists directly.
  product->getSwitcher()->setCurrent(1);
  screenshot(product, "batch-product-page");
  send(product, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  // Direction 200 sorts first, so "1@200 2@100" reads: variable 1 on the incoming side, variable 2
  // on the outgoing side.
  EXPECT_EQ("1@200 2@100", query("select group_concat(t_itemvariable_1 || '@' || direction, ' ') from (select * from "
                                 "t_productitemdata where t_product_1=1 order by direction desc)"));

  // Received: one batch of the line's quantity, the stock up by as much,
  // once, also after a first issue that failed.
  receiveBatch(true);
  // An incount of 10.0 in a single batch shows that the refused first attempt added nothing to the
  // second.
  EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
  EXPECT_EQ("10.0", stock());

  // Two rows from it, each chooser showing what the other rows left.
  InvoiceDataWindow* editor = editorWithLine(101, "7");
  ASSERT_NE(nullptr, editor);
  itemData(editor, [&](ItemData::ItemDataDialog* dialog) {
    ItemData::UI::ItemDataTable* table = dialog->getTable();
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(2, table->getNumColumns());
    EXPECT_EQ("Mennyiség Batch kiadása", str(table->getColumnText(0) + " " + table->getColumnText(1)));
    // The quantity is typed before the batch is chosen, and the line's total is 7. The chooser of
    // this first row still offers the full 10, since no other row takes from the batch yet.
    type(table, 0, 0, "3");
    EXPECT_EQ((std::vector<std::string>{" ", "L-17 (2013.05.05) - 10 "}), chooseBatch(table, 0, 1));
    // Once chosen, the cell shows a shorter text than the chooser, without the quantity left.
    EXPECT_EQ("L-17: 2013.05.05", str(table->getItemText(0, 1)));
    send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_ADD_ROW);
    // A new row is filled with what the line still lacks: 7 - 3 = 4. Its chooser then offers 10 -
    // 3 = 7.
    EXPECT_EQ("4", str(table->getItemText(1, 0)));
    EXPECT_EQ((std::vector<std::string>{" ", "L-17 (2013.05.05) - 7 "}), chooseBatch(table, 1, 1, "batch-issue-chooser"));
    // A third row taking more than is left is an error until it goes again.
    send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_ADD_ROW);
    type(table, 2, 0, "5");
    // The two rows above take 3 + 4, which leaves 3 of the 10, while this row asks for 5. The
    // batch stays selectable; the excess, 12 against 10, is reported by the editor's check and not
    // by the chooser.
    EXPECT_EQ((std::vector<std::string>{" ", "L-17 (2013.05.05) - 3 "}), chooseBatch(table, 2, 1));
    screenshot(dialog, "batch-issue-dialog");
  });
  // Runs the pending check at once instead of waiting for its timer. It also fails if closing the
  // dialog had not scheduled a check.
  ASSERT_TRUE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
  runEvents();
  EXPECT_NE(nullptr, message(editor, "_BATCHOUTOFSTOCK")) << ::testing::PrintToString(codes(editor));
  screenshot(window, "batch-overdrawn-message");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  }
  // The editor staying open, no invoice of status 151 and an outcount of 0.0 together show that
  // the error stopped the issue before anything was stored.
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1=151"));
  EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
  itemData(editor, [&](ItemData::ItemDataDialog* dialog) {
    ItemData::UI::ItemDataTable* table = dialog->getTable();
    // Index 2 is the third row. Without it the rows add up to 3 + 4 = 7 again, the line's own
    // quantity.
    table->setCurrentItem(2, 0);
    send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_DELETE_ROW);
    EXPECT_EQ(2, table->getNumRows());
  });
  ASSERT_TRUE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
  runEvents();
  EXPECT_EQ(nullptr, message(editor, "_BATCHOUTOFSTOCK")) << ::testing::PrintToString(codes(editor));

  // A refused stock update fails the issue as a whole; the same window then issues once.
  sql("create trigger refuse before update on t_inventory begin select raise(abort, 'refused'); end;");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    const std::vector<std::string> asked = boxes.captions();
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "Számla mentése (hiba)")) << asked.size();
  }
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  // The refusal comes from the stock table, so an outcount of 7.0 here would mean that the batch
  // had been stored without its stock.
  EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
  EXPECT_EQ("10.0", stock());
  sql("drop trigger refuse;");
  ASSERT_TRUE(issue(editor));
  // Issued once: 7.0 and not 14.0 after the failed attempt, and a stock of 10 - 7 = 3.0.
  EXPECT_EQ("L-17/2013.05.05/10.0/7.0", batches());
  EXPECT_EQ("3.0", stock());

  // The printed invoice shows the batch under the line; opened again, the dialog shows the chosen batches.
  const std::string number = query("select reference from t_invoice where t_invoicestatus_1=151");
  ASSERT_EQ("2024/000001", number);
  const std::string text = pdfText(printed(number), 1);
  // Both rows draw on the same batch but are printed apart, each with its own quantity, as they
  // were entered.
  EXPECT_NE(std::string::npos, text.find("3 db L-17: 2013.05.05; 4 db L-17: 2013.05.05")) << text;
  InvoiceDataWindow* again = openStored(atoi(query("select t_invoice_id from t_invoice where t_invoicestatus_1=151").c_str()));
  ASSERT_NE(nullptr, again);
  itemData(again, [&](ItemData::ItemDataDialog* dialog) {
    ItemData::UI::ItemDataTable* table = dialog->getTable();
    ASSERT_EQ(2, table->getNumRows());
    EXPECT_EQ("3 L-17: 2013.05.05 4 L-17: 2013.05.05", str(table->getItemText(0, 0) + " " + table->getItemText(0, 1) + " " +
                                                        table->getItemText(1, 0) + " " + table->getItemText(1, 1)));
    screenshot(dialog, "batch-issued-dialog");
  });
  // Looking at a stored invoice and closing it must not book its batches a second time, hence the
  // unchanged 7.0.
  again->close(TRUE);
  runEvents();
  EXPECT_EQ("L-17/2013.05.05/10.0/7.0", batches());
}

// The way through for a new user: a sale before any receipt is told whole
// what it lacks; the receipt's two fields carry the names that the item data
// settings give their types, and keys fill them.
TEST_F(BatchWindowsTest, ASaleBeforeAnyReceiptSaysWhatItLacksAndTheReceiptsFieldsAreNamed) {
  // Both directions are set up, so the sale asks for batch data although there is no batch yet to
  // choose from.
  sql("insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (1, 1, 1, 200), "
      "(1, 2, 1, 100);");
  InvoiceDataWindow* sale = editorWithLine(101, "3");
  ASSERT_NE(nullptr, sale);
  ASSERT_TRUE(fireTimeout(&app(), sale, Korvane::DBForm::ID_CHECK));
  runEvents();
  // No item data was entered, so the message sets a total of 0 against the line's 3. It has to
  // appear from the check alone, before OK is pressed.
  const Korvane::Message* wanted = message(sale, "_ITEMDATAQUANTITYLESSTHAN");
  ASSERT_NE(nullptr, wanted) << ::testing::PrintToString(codes(sale));
  EXPECT_EQ("Egyéb tételadatok: Az összmennyiség (0) kevesebb, mint a tétellistában megadott (3).", str(wanted->text));
  sale->close(TRUE);
  runEvents();

  InvoiceDataWindow* receipt = editorWithLine(201, "10");
  ASSERT_NE(nullptr, receipt);
  itemData(receipt, [&](ItemData::ItemDataDialog* dialog) {
    std::vector<std::string> labels;
    // In FOX a button is a kind of label, so buttons are taken out by type, and labels without
    // text are skipped as well.
    for (FX::FXLabel* label : allWidgets<FX::FXLabel>(dialog))
      if (!dynamic_cast<FX::FXButton*>(label) && !label->getText().empty()) labels.push_back(str(label->getText()));
    EXPECT_EQ((std::vector<std::string>{"Batch bevételezése:", "Dátum:", "Szöveg:"}), labels);
    auto* date = controlAfter<FXExt::FXDateInput>(dialog, "Dátum:");
    ASSERT_NE(nullptr, date);
    // Goes through the text field by typing, unlike receiveBatch, which sets the values directly.
    // The stored batch must come out the same.
    retype(findWidget<FX::FXTextField>(date), "2013.05.05");
    auto* reference = controlAfter<FX::FXTextField>(dialog, "Szöveg:");
    ASSERT_NE(nullptr, reference);
    retype(reference, "L-17");
    screenshot(dialog, "batch-receipt-named-fields");
  });
  ASSERT_TRUE(issue(receipt));
  EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
}

TEST_F(BatchWindowsTest, ADeliveryNoteMovesItsBatchesOutAndBackAndItsInvoiceWritesNone) {
  sql("insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (1, 1, 1, 200), "
      "(1, 2, 1, 100);");
  receiveBatch();
  // The first round issues a note and revokes it; the second issues another and leaves it
  // standing, so that the invoice below has one to take over. An outcount of 4.0 in the second
  // round, and not 8.0, proves that the revocation gave the goods back in full.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    InvoiceDataWindow* editor = editorWithLine(401, "4");
    ASSERT_NE(nullptr, editor);
    // Only the batch is picked; the outcount of 4.0 below shows that the row carried the line's
    // whole quantity by itself.
    itemData(editor, [&](ItemData::ItemDataDialog* dialog) { chooseBatch(dialog->getTable(), 0, 1); });
    ASSERT_TRUE(issue(editor));
    EXPECT_EQ("L-17/2013.05.05/10.0/4.0", batches());
    EXPECT_EQ("6.0", stock());
    if (round == 1) break;
    // The highest id is the note just issued.
    InvoiceDataWindow* delivery = openStored(atoi(query("select max(t_invoice_id) from t_invoice").c_str()));
    ASSERT_NE(nullptr, delivery);
    {
      ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
      send(delivery, FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY);
    }
    EXPECT_EQ("452", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=(select max(t_invoice_id) from t_invoice)"));
    // Goods coming back lower the outcount of their old batch instead of making a new one, and the
    // stock returns to 10.0 with it.
    EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
    EXPECT_EQ("10.0", stock());
  }

  // The invoice that takes the note's line over issues no batch of its own.
  InvoiceDataWindow* invoice = openNew(101);
  ASSERT_NE(nullptr, invoice);
  pickPartner(invoice->getBuyerPanel(), "Vevő", "2");
  // Counted beforehand, so the check does not depend on how many items a new invoice starts with.
  // Exactly one is added although two notes were made: the revoked one is not taken over.
  const int before = invoice->getInvoice()->items.no();
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(invoice, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
  }
  ASSERT_EQ(before + 1, invoice->getInvoice()->items.no());
  ASSERT_TRUE(issue(invoice));
  // The note has already moved the goods. Booking them again with the invoice would give an
  // outcount of 8.0 and a stock of 2.0.
  EXPECT_EQ("L-17/2013.05.05/10.0/4.0", batches());
  EXPECT_EQ("6.0", stock());
}

TEST_F(BatchWindowsTest, TheProductListKeepsAProductThatHasBatches) {
  sql("insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (1, 1, 1, 200);");
  receiveBatch();
  window->handle(window, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_PRODUCT_DATA), nullptr);
  runEvents();
  auto* products = last<Korvane::ProductListWindow>();
  ASSERT_NE(nullptr, products);
  // "Cukor" has no batch and is the counterpart: its deletion must go through, which shows that
  // the refusal for "Liszt" comes from the batch.
  for (const char* name : {"Liszt", "Cukor"}) {
    DBIconList* rows = products->getList();
    FX::FXint at = -1;
    // rfind with position 0 tests for a prefix: the item's text begins with the name and goes on
    // with other columns.
    for (FX::FXint i = 0; i < rows->getNumItems(); i++)
      if (str(rows->getItemText(i)).rfind(name, 0) == 0) at = i;
    ASSERT_GE(at, 0) << name;
    rows->killSelection();
    rows->setCurrentItem(at);
    rows->selectItem(at);
    // Yes answers the confirmation and OK the refusal that follows it. For "Cukor" the second
    // answer stays unused, so one box is counted there.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    rows->handle(rows, FXSEL(FX::SEL_COMMAND, DBIconList::ID_DELETE), nullptr);
    runEvents();
    if (std::string(name) == "Liszt") {
      // An ASSERT, because asked[1] is read next and must exist.
      ASSERT_EQ(2u, boxes.asked.size());
      EXPECT_EQ("Sarzs termék törlése", boxes.asked[1].caption);
      EXPECT_EQ("A(z) \"Liszt\" nevű termék nem törölhető, mert már szerepel a sarzs nyilvántartásban.", boxes.asked[1].text);
    } else {
      EXPECT_EQ(1u, boxes.asked.size());
    }
  }
  EXPECT_EQ("1", query("select group_concat(t_product_id) from t_product"));
}

// Covers a negative quantity on an incoming document, which takes goods out of a batch. The
// association is for direction 200 alone, so the choice is offered without any outgoing variable.
TEST_F(BatchWindowsTest, GoodsSentBackChooseTheirBatchInTheLinesForm) {
  sql("insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (1, 1, 1, 200);");
  receiveBatch();
  // Leaves 10 - 7 = 3 in the batch, exactly what the line sends back. Only t_batch is changed, so
  // the stock stays at 10.0.
  sql("update t_batch set outcount=7;");
  InvoiceDataWindow* editor = editorWithLine(201, "-3");
  ASSERT_NE(nullptr, editor);
  itemData(editor, [&](ItemData::ItemDataDialog* dialog) {
    // The chooser here is a control of the dialog itself, not a cell of a table, so chooseBatch
    // does not apply.
    auto* combo = findWidget<FXExt::FXComboBox>(dialog);
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(2, combo->getNumItems());
    EXPECT_EQ("L-17 (2013.05.05) - 3 ", str(combo->getItemText(1)));
    // TRUE notifies the dialog, as a choice made by the user would.
    combo->setCurrentItem(1, TRUE);
    runEvents();
    screenshot(dialog, "batch-return-dialog");
  });
  ASSERT_TRUE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
  runEvents();
  // Taking the last 3 of 3 is the limit case: using a batch up completely must not count as
  // overdrawing it.
  for (const std::string& code : codes(editor)) EXPECT_EQ(std::string::npos, code.find("BATCH")) << code;
  EXPECT_EQ(nullptr, message(editor, "_ITEMDATAWANTED"));
  ASSERT_TRUE(issue(editor));
  // The return is booked as an issue: the outcount grows from 7 to 10 while the incount stays, and
  // the stock falls from 10 to 7.0.
  EXPECT_EQ("L-17/2013.05.05/10.0/10.0", batches());
  EXPECT_EQ("7.0", stock());
}

}
