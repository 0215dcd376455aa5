/*
 * Drives the plug-in's windows as a user would and compares the widgets with the rows written to
 * the database. The tests cover the settings dialog that defines variables, the page that assigns
 * them to products, services and suites, and an invoice line whose values are typed, checked,
 * saved, printed and read back. Modal dialogs are scripted by an InsideModal set up before the
 * command that opens them, and message boxes by ScriptedAnswers, whose answers are listed ahead.
 * Two tests make a save fail with a SQLite trigger, then drop it and save again from the same
 * window.
 */
#include "../editor/FlowTestSupport.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBTableItem.h"
#include "FXDateInput.h"
#include "FXDualList.h"
#include "InsideModal.h"
#include "InventoryTables.h"
#include "ItemDataAssociationPanel.h"
#include "ItemDataContainer.h"
#include "ItemDataDialog.h"
#include "ItemDataEntries.h"
#include "ItemDataList.h"
#include "ItemDataSettingsPanel.h"
#include "ItemDataTestSupport.h"
#include "MessageList.h"
#include "PluginFolder.h"
#include "ProductDataWindow.h"
#include "ScriptedAnswers.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <algorithm>

using Korvane::DBTable;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;
namespace ItemData = Korvane::Plugin::ItemData;

namespace {

// The windows of the item-data plug-in in the started program, with the
// stock plug-in beside it, over the item-data catalogue.
class ItemDataWindowsTest : public FlowTest {
public:
  // A skip in the base SetUp returns only from that function, so it has to be asked for here
  // before going on. The plug-ins must lie in the folder before startFlows loads them, and the
  // catalogue comes last because it fills tables that the loaded item-data plug-in makes.
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped()) return;
    installPlugin(program.dataFolder(), "KorvanePluginInventory");
    installPlugin(program.dataFolder(), "KorvanePluginItemData");
    withPlugins = true;
    startFlows();
    ASSERT_EQ(2, app().plugins.no());
    Korvane::Plugin::Inventory::Model::initDB(db());
    sql(ITEMDATA_CATALOGUE);
  }

  ItemData::ItemDataContainer* container() {
    // The container is found by its type, so the order in which the two plug-ins were loaded does
    // not matter; null means it was not loaded.
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<ItemData::ItemDataContainer*>(app().plugins[i])) return found;
    return nullptr;
  }
  std::string rows(const char* table) {
    return query(std::string("select group_concat(owner || ':' || t_itemvariable_1 || '@' || position || '/' || "
                             "direction, ' ') from (select *, ") +
                 (std::string(table) == "t_productitemdata" ? "t_product_1" : std::string(table) == "t_serviceitemdata"
                                                                                  ? "t_service_1"
                                                                                  : "t_suite_1") +
                 " owner from " + table + " order by direction, position, t_itemvariable_1)");
  }
  // The item-data command of the line table's pop-up, as the editor made it.
  FX::FXMenuCommand* itemDataCommand(InvoiceDataWindow* editor) {
    for (FX::FXWindow* w = editor->getItemTable()->getPopupMenu()->getFirst(); w; w = w->getNext()) {
      auto* command = dynamic_cast<FX::FXMenuCommand*>(w);
      // The command is known by its visible text alone, so a changed label gives null here and
      // fails the caller's check.
      if (command && str(command->getText()) == "Egyéb tételadatok...") return command;
    }
    return nullptr;
  }
  void runCommand(FX::FXMenuCommand* command) {
    // Sends the command's own selector to its target, as a click would, without popping up the
    // menu. When the command opens a modal dialog, this returns only after the dialog has closed.
    command->getTarget()->handle(command, FXSEL(FX::SEL_COMMAND, command->getSelector()), nullptr);
    runEvents();
  }
};

TEST_F(ItemDataWindowsTest, TheSettingsListTheUsersVariablesAndWriteOnlyCompleteRows) {
  // Variable 5 has a type without a handler, to show that the settings leave such a row alone.
  // Removing the assignments of variable 4 makes "Megjegyzés" free to be deleted later.
  sql("insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory) values (5, 'Köteg', 401, 1, 1);"
      "delete from t_productitemdata where t_itemvariable_1=4;");
  ASSERT_NE(nullptr, container());
  EXPECT_EQ(1, container()->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  // The answers go in the order of the boxes: OK to the incomplete list, YES to the deletion, OK
  // to the note that "Gyári szám" is kept.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
    auto* panel = dynamic_cast<ItemData::ItemDataSettingsPanel*>(top);
    // A failed ASSERT leaves only this lambda, not the test, which goes on after the command that
    // opened the dialog.
    ASSERT_NE(nullptr, panel);
    DBTable* table = panel->getTable();
    // Six variables are stored but four are listed: the built-in "Mennyiség" and variable 5 with
    // type 401 do not appear.
    ASSERT_EQ(4, table->getNumRows());
    EXPECT_EQ("Szín Lejárat Gyári szám Megjegyzés", str(table->getItemText(0, 0) + " " + table->getItemText(1, 0) + " " +
                                                      table->getItemText(2, 0) + " " + table->getItemText(3, 0)));
    EXPECT_EQ("Lista", str(table->getItemText(0, 1)));
    // The new rows land below the four stored ones, so they are rows 4, 5 and 6 in the steps that
    // follow.
    for (int i = 0; i < 3; i++) {
      send(table, FX::SEL_COMMAND, DBTable::ID_NEWROW);
      table->cancelInput();
    }
    ASSERT_EQ(7, table->getNumRows());
    type(table, 4, ItemData::ItemDataSettingsPanel::NAME, "Sorozatszám");
    chooseCell(table, 4, ItemData::ItemDataSettingsPanel::TYPE, "Szöveg");
    tickCell(table, 4, ItemData::ItemDataSettingsPanel::PROCESS);
    tickCell(table, 4, ItemData::ItemDataSettingsPanel::MANDATORY);
    type(table, 5, ItemData::ItemDataSettingsPanel::NAME, "Gyártás");
    chooseCell(table, 5, ItemData::ItemDataSettingsPanel::TYPE, "Dátum");
    type(table, 6, ItemData::ItemDataSettingsPanel::NAME, "Méret");
    chooseCell(table, 6, ItemData::ItemDataSettingsPanel::TYPE, "Lista");
    // A list without options is incomplete: the dialog stays.
    send(panel, FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT);
    // The panel is still the modal window, so the refused OK did not close it and the rows can be
    // completed.
    EXPECT_EQ(panel, app().getModalWindow());
    // The line break inside the options is deliberate: the text has to reach vvalue exactly as
    // typed, which the query at the end confirms.
    type(table, 6, ItemData::ItemDataSettingsPanel::PARAMETER, "S, M,\nL");
    // "Gyári szám" is assigned, "Megjegyzés" is not: only the second goes.
    table->selectRange(2, 3, 0, 4);
    // The current row is put on the free variable, because the delete command is disabled while an
    // assigned one is current, even though both rows are selected.
    table->setCurrentItem(3, 0);
    send(panel, FX::SEL_COMMAND, DBTable::ID_DELETEROW);
    ASSERT_EQ(6, table->getNumRows());
    EXPECT_EQ("Gyári szám", str(table->getItemText(2, 0)));
    // An assigned variable cannot be deleted while it is the current row.
    FX::FXMenuCommand* remove = nullptr;
    // The update handler sets the state of the menu entry that sends to it, so the test needs the
    // real entry and finds it by its selector.
    for (FX::FXWindow* w = table->getPopupMenu()->getFirst(); w; w = w->getNext()) {
      auto* entry = dynamic_cast<FX::FXMenuCommand*>(w);
      if (entry && entry->getSelector() == DBTable::ID_DELETEROW) remove = entry;
    }
    ASSERT_NE(nullptr, remove);
    table->setCurrentItem(2, 0);
    EXPECT_EQ(-1, panel->handle(remove, FXSEL(FX::SEL_UPDATE, DBTable::ID_DELETEROW), nullptr));
    EXPECT_FALSE(remove->isEnabled());
    // With "Megjegyzés" gone, row 3 is the newly typed "Sorozatszám", which nothing can be
    // assigned to yet, so deletion is allowed again.
    table->setCurrentItem(3, 0);
    EXPECT_EQ(1, panel->handle(remove, FXSEL(FX::SEL_UPDATE, DBTable::ID_DELETEROW), nullptr));
    EXPECT_TRUE(remove->isEnabled());
    screenshot(panel, "itemdata-settings");
  });
  // Runs the dialog and the script above; the checks on the boxes and the table make sense only
  // after it has returned.
  EXPECT_EQ(1, container()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  EXPECT_TRUE(inside.ran);
  ASSERT_EQ(3u, boxes.asked.size());
  EXPECT_EQ("A lista elemei hiányosak!", boxes.asked[0].caption);
  EXPECT_EQ("Törlés a táblázatból", boxes.asked[1].caption);
  EXPECT_NE(std::string::npos, boxes.asked[2].text.find("Gyári szám")) << boxes.asked[2].text;
  // Id 4 is missing because it was deleted, 5 is untouched, and the new rows took 6 to 8 in the
  // order they were added. The two rows whose boxes were not ticked are stored with 0 for process
  // and mandatory.
  EXPECT_EQ("-1|Mennyiség|-1|1|1| 1|Szín|3|0|0|piros, kék,zöld 2|Lejárat|2|0|1| 3|Gyári szám|1|1|1| 5|Köteg|401|1|1| "
            "6|Sorozatszám|1|1|1| 7|Gyártás|2|0|0| 8|Méret|3|0|0|S, M,\nL",
            query("select group_concat(t_itemvariable_id || '|' || name || '|' || type || '|' || process || '|' || "
                  "mandatory || '|' || coalesce(vvalue, ''), ' ') from (select * from t_itemvariable order by "
                  "t_itemvariable_id)"));
}

TEST_F(ItemDataWindowsTest, TheProductPageChoosesAndOrdersTheVariablesOfBothDirections) {
  // The trigger refuses the assignments but not the product itself, so the first save fails
  // halfway and shows whether the product is taken back too.
  sql("create trigger refuse before insert on t_productitemdata begin select raise(abort, 'refused'); end;");
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_NEW_PRODUCT), reinterpret_cast<void*>(-1));
  runEvents();
  auto* editor = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, editor);
  auto* page = findWidget<ItemData::UI::ItemDataAssociationPanel>(editor);
  ASSERT_NE(nullptr, page);
  FXExt::FXDualList* outgoing = page->getOutgoing();
  FXExt::FXDualList* incoming = page->getIncoming();
  EXPECT_EQ((std::vector<std::string>{"Szín", "Lejárat", "Gyári szám", "Megjegyzés"}),
            listTexts(outgoing->getFromList()));
  EXPECT_TRUE(listTexts(outgoing->getToList()).empty());
  // Chosen as Lejárat, Szín, Gyári szám; moving Szín up gives Szín, Lejárat, Gyári szám, and
  // taking out the last leaves Szín, Lejárat.
  for (const char* name : {"Lejárat", "Szín", "Gyári szám"}) {
    ASSERT_TRUE(markAlone(outgoing->getFromList(), name));
    send(outgoing, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED);
  }
  ASSERT_TRUE(markAlone(outgoing->getToList(), "Szín"));
  send(outgoing, FX::SEL_COMMAND, FXExt::FXDualList::ID_MOVE_UP);
  ASSERT_TRUE(markAlone(outgoing->getToList(), "Gyári szám"));
  send(outgoing, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_UNSELECTED);
  // The incoming list is separate from the outgoing one, so its choice must not show up in the
  // outgoing list checked next.
  ASSERT_TRUE(markAlone(incoming->getFromList(), "Megjegyzés"));
  send(incoming, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED);
  EXPECT_EQ((std::vector<std::string>{"Szín", "Lejárat"}), listTexts(outgoing->getToList()));
  typeInto(editor->getNameInput(), "Új festék");
  choose(editor->getMeasureInput(), "db");
  choose(editor->getPriceWidgets().vat, "27%");
  // Pick the page and show it.
  editor->getSwitcher()->setCurrent(1);
  screenshot(editor, "itemdata-product-page");

  // Counted before the failing save; the same count afterwards means that no product row was left
  // behind.
  const std::string products = query("select count(*) from t_product");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  }
  EXPECT_EQ(products, query("select count(*) from t_product"));
  EXPECT_EQ(editor, last<Korvane::ProductDataWindow>());
  // An id below 1 marks the product as still unsaved. Had the failed save left a new id in the
  // editor, the second attempt would work on a row that does not exist.
  EXPECT_LT(editor->id, 1);
  sql("drop trigger refuse;");
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  const std::string id = query("select max(t_product_id) from t_product");
  EXPECT_EQ("Új festék", query("select name from t_product where t_product_id=" + id));
  // Direction 200 sorts first, giving variable 4 at position 1; then direction 100 gives 1 at
  // position 1 and 2 at position 2. Positions are thus counted separately for the two directions.
  EXPECT_EQ(id + ":4@1/200 " + id + ":1@1/100 " + id + ":2@2/100",
            query("select group_concat(t_product_1 || ':' || t_itemvariable_1 || '@' || position || '/' || direction, "
                  "' ') from (select * from t_productitemdata where t_product_1=" + id +
                  " order by direction desc, position)"));

  // Opened again: the stored choice, in its order.
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_SHOW_PRODUCT),
                 reinterpret_cast<void*>(FX::FXival(atoi(id.c_str()))));
  runEvents();
  auto* again = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, again);
  auto* reopened = findWidget<ItemData::UI::ItemDataAssociationPanel>(again);
  ASSERT_NE(nullptr, reopened);
  EXPECT_EQ((std::vector<std::string>{"Szín", "Lejárat"}), listTexts(reopened->getOutgoing()->getToList()));
  EXPECT_EQ((std::vector<std::string>{"Megjegyzés"}), listTexts(reopened->getIncoming()->getToList()));
  // Reordered: only the positions change; moved back: the row goes.
  ASSERT_TRUE(markAlone(reopened->getOutgoing()->getToList(), "Lejárat"));
  send(reopened->getOutgoing(), FX::SEL_COMMAND, FXExt::FXDualList::ID_MOVE_UP);
  ASSERT_TRUE(markAlone(reopened->getIncoming()->getToList(), "Megjegyzés"));
  send(reopened->getIncoming(), FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_UNSELECTED);
  // Keys of the outgoing rows before the save. They are compared again at the end, since a
  // reordering should update the rows in place and keep their keys.
  const std::string keys = query("select group_concat(t_productitemdata_id) from t_productitemdata where t_product_1=" +
                                 id + " and direction=100");
  send(again, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  // Lejárat (2) now stands before Szín (1), and the row of direction 200 is gone, so sorting by
  // position alone is enough.
  EXPECT_EQ(id + ":2@1/100 " + id + ":1@2/100",
            query("select group_concat(t_product_1 || ':' || t_itemvariable_1 || '@' || position || '/' || direction, "
                  "' ') from (select * from t_productitemdata where t_product_1=" + id + " order by position)"));
  EXPECT_EQ(keys, query("select group_concat(t_productitemdata_id) from t_productitemdata where t_product_1=" + id +
                        " and direction=100"));
}

TEST_F(ItemDataWindowsTest, TheServiceAndSuiteEditorsWriteTheirOwnTables) {
  struct Case {
    FX::FXSelector command;
    int id;
    const char* table;
    const char* owner;
  };
  // Both owners already have one outgoing variable in the catalogue and no incoming one. The added
  // "Szín" must therefore get position 1 in direction 200, in the table that belongs to the
  // editor.
  for (const Case& c : {Case{Korvane::TobrelWindow::ID_SHOW_SERVICE, 1, "t_serviceitemdata", "t_service_1"},
                        Case{Korvane::TobrelWindow::ID_SHOW_SUITE, 1, "t_suiteitemdata", "t_suite_1"}}) {
    SCOPED_TRACE(c.table);
    window->handle(window, FXSEL(FX::SEL_COMMAND, c.command), reinterpret_cast<void*>(FX::FXival(c.id)));
    runEvents();
    // The two editors are different classes, so the page is searched for from the common MDI
    // client and the window is fetched as a plain FXMDIChild.
    auto* page = findWidget<ItemData::UI::ItemDataAssociationPanel>(window->mdiClient);
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(markAlone(page->getIncoming()->getFromList(), "Szín"));
    send(page->getIncoming(), FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED);
    FX::FXMDIChild* editor = last<FX::FXMDIChild>();
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ("1", query(std::string("select count(*) from ") + c.table + " where " + c.owner +
                         "=1 and t_itemvariable_1=1 and direction=200 and position=1"));
  }
}


// Hears the quantities the dialog passes to the row's other entries.
std::vector<std::string> heardQuantities;
// Answers to type 77, which the catalogue does not use. What it hears goes into a global list,
// because the entries on an invoice line are clones and not the object put into the registry. The
// clone must itself be a Spy, or the override that records the quantity would be lost.
struct Spy : ItemData::ItemDataStringEntry {
  explicit Spy(Korvane::Entity* owner = nullptr) : ItemDataStringEntry(owner) {}
  bool canHandleType(int type) const override { return type == 77; }
  ItemData::ItemDataEntry* clone(Korvane::Entity* owner) const override { return copyInto(new Spy(owner)); }
  void onQuantityChanged(const FX::FXString& quantity) override { heardQuantities.push_back(str(quantity)); }
};

TEST_F(ItemDataWindowsTest, AnInvoiceLineIsFilledInCheckedIssuedPrintedAndReopened) {
  // Registered before the line is made, so that variable 6 of type 77 finds a handler when "Kábel"
  // is picked.
  ItemData::plugins.append(new Spy());
  heardQuantities.clear();
  // Product 4 now asks for variables 2, 3, 4 and 6 on outgoing documents, and its stock of 10 lets
  // the test follow what the invoice takes away.
  sql("insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory) values (6, 'Figyelő', 77, 1, 0);"
      "insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (4, 6, 4, 100);"
      "insert into t_inventory (t_product_1, count) values (4, 10); update t_product set inventory=1 where t_product_id=4;");
  InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  InvoiceItemListTable* lines = editor->getItemTable();
  send(lines, FX::SEL_COMMAND, DBTable::ID_NEWROW);
  lines->cancelInput();
  pickItem(lines, 0, "Kábel", "14");
  type(lines, 0, InvoiceItemListTable::QUANTITY, "3");
  Korvane::InvoiceItem* line = editor->getInvoice()->items[0];
  ASSERT_NE(nullptr, listOf(line));
  FX::FXMenuCommand* command = itemDataCommand(editor);
  ASSERT_NE(nullptr, command);

  // The dialog of the current line: one row proposing the whole quantity.
  lines->setCurrentItem(0, InvoiceItemListTable::NAME);
  {
    InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
      auto* dialog = dynamic_cast<ItemData::ItemDataDialog*>(top);
      ASSERT_NE(nullptr, dialog);
      EXPECT_EQ("Kábel egyéb tételadatai", str(dialog->getTitle()));
      ItemData::UI::ItemDataTable* table = dialog->getTable();
      ASSERT_NE(nullptr, table);
      ASSERT_EQ(1, table->getNumRows());
      // The columns are the quantity and the three per-unit variables. "Lejárat" belongs to the
      // whole line, so it has a date input outside the table.
      ASSERT_EQ(4, table->getNumColumns());
      EXPECT_EQ("Mennyiség Gyári szám Megjegyzés Figyelő",
                str(table->getColumnText(0) + " " + table->getColumnText(1) + " " + table->getColumnText(2) + " " +
                    table->getColumnText(3)));
      EXPECT_EQ("3", str(table->getItemText(0, 0)));
      type(table, 0, 0, "2");
      EXPECT_EQ(std::vector<std::string>{"2"}, heardQuantities);
      type(table, 0, 2, "első");
      // Typing in a text column is not a change of quantity, so the list must stay as it was.
      EXPECT_EQ(std::vector<std::string>{"2"}, heardQuantities);
      // Two more rows, the first proposing what is left; the last goes again.
      send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_ADD_ROW);
      send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_ADD_ROW);
      ASSERT_EQ(3, table->getNumRows());
      // The line has 3 and the first row took 2, so the next row is offered 3 - 2 = 1 and the one
      // after it 0.
      EXPECT_EQ("1", str(table->getItemText(1, 0)));
      EXPECT_EQ("0", str(table->getItemText(2, 0)));
      // The delete command works on the current row, so the third row is made current first.
      table->setCurrentItem(2, 1);
      send(table, FX::SEL_COMMAND, ItemData::UI::ItemDataTable::ID_DELETE_ROW);
      EXPECT_EQ(2, table->getNumRows());
      // The rows now add up to 2 + 5 = 7 against a line quantity of 3; the dialog accepts this and
      // leaves it to the check of the invoice to object.
      type(table, 1, 0, "5");
      EXPECT_EQ((std::vector<std::string>{"2", "5"}), heardQuantities);
      screenshot(dialog, "itemdata-dialog");
    });
    runCommand(command);
    EXPECT_TRUE(inside.ran);
  }
  // Entry 0 is the per-line value with row 0, entries 1 to 4 belong to the first row and 5 to 8 to
  // the second. Entries 4 and 8, set next, are therefore the two "Figyelő" values. The deleted
  // third row has left no entry, not even one marked with "~".
  EXPECT_EQ("Lejárat@0= Mennyiség@1=2 Gyári szám@1= Megjegyzés@1=első Figyelő@1= Mennyiség@2=5 Gyári szám@2= "
            "Megjegyzés@2= Figyelő@2=",
            shape(listOf(line)));
  (*listOf(line))[4]->value = "x";
  (*listOf(line))[8]->value = "y";

  // Closing re-armed the check: the missing values are errors that keep the invoice a draft.
  ASSERT_TRUE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
  runEvents();
  // Missing at this point are the date and both serial numbers, which are mandatory; the optional
  // remarks do not count.
  Korvane::Message* wanted = message(editor, "_ITEMDATAWANTED");
  ASSERT_NE(nullptr, wanted) << ::testing::PrintToString(codes(editor));
  EXPECT_NE(nullptr, message(editor, "_ITEMDATAQUANTITYMORETHAN"));
  ASSERT_NE(nullptr, wanted->repairEvent);
  EXPECT_EQ(Korvane::MessageEvent::ACTION, wanted->repairEvent->type);
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  }
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  // Fetched again so that the search for its row below does not rest on a pointer from before the
  // save attempt.
  wanted = message(editor, "_ITEMDATAWANTED");
  ASSERT_NE(nullptr, wanted) << ::testing::PrintToString(codes(editor));
  EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1=151"));
  screenshot(window, "itemdata-check-messages");

  // The help button opens the line's dialog; the check follows its close.
  Korvane::MessageRow* helped = nullptr;
  // The row is matched by the message object itself, not by its text, so that the help button
  // pressed is the one of this message.
  for (Korvane::MessageRow* row : rowsOf(editor))
    if (row->getMessage() == wanted) helped = row;
  ASSERT_NE(nullptr, helped);
  {
    InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
      auto* dialog = dynamic_cast<ItemData::ItemDataDialog*>(top);
      ASSERT_NE(nullptr, dialog);
      // The editor's pending check waits for the dialog.
      EXPECT_FALSE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
      auto* date = findWidget<FXExt::FXDateInput>(dialog);
      ASSERT_NE(nullptr, date);
      // Supplies the mandatory per-line value; the serial numbers in column 1 and the lowered
      // quantity below clear the rest, as 2 + 1 = 3 matches the line.
      date->setValue("2024.06.30", true);
      ItemData::UI::ItemDataTable* table = dialog->getTable();
      type(table, 0, 1, "K1");
      type(table, 1, 1, "K2");
      type(table, 1, 0, "1");
      type(table, 1, 2, "második");
    });
    // This call lasts as long as the dialog it opens, so the script above has finished when the
    // next check is fired.
    helped->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::MessageRow::ID_HELP), nullptr);
    runEvents();
    EXPECT_TRUE(inside.ran);
  }
  ASSERT_TRUE(fireTimeout(&app(), editor, Korvane::DBForm::ID_CHECK));
  runEvents();
  EXPECT_EQ(nullptr, message(editor, "_ITEMDATAWANTED")) << ::testing::PrintToString(codes(editor));
  EXPECT_EQ(nullptr, message(editor, "_ITEMDATAQUANTITYMORETHAN"));

  // A refused value fails the issue as a whole; the window keeps the edits.
  const std::string stock = query("select count from t_inventory where t_product_1=4");
  sql("create trigger refuse before insert on t_invoiceitemdata begin select raise(abort, 'refused'); end;");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    const std::vector<std::string> asked = boxes.captions();
    // The error box is looked for among the captions rather than at a fixed place, since other
    // boxes may come before or after it.
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "Számla mentése (hiba)")) << asked.size();
  }
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1=151"));
  EXPECT_EQ("0", query("select count(*) from t_invoiceitemdata"));
  EXPECT_EQ(stock, query("select count from t_inventory where t_product_1=4"));
  // Entry 6 is the serial number of the second row: the rollback concerns the database, not the
  // values held by the open window.
  EXPECT_EQ("K2", str((*listOf(line))[6]->value));
  sql("drop trigger refuse;");
  {
    // The same window is issued again without any retyping, which shows that the failure left it
    // fit for use.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  }
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  const std::string number = query("select reference from t_invoice where t_invoicestatus_1=151");
  // The failed attempt must not use up a number, so the first invoice to be stored still gets
  // 000001.
  ASSERT_EQ("2024/000001", number);
  // One per-line value and two rows of four values make 1 + 2 * 4 = 9.
  EXPECT_EQ("9", query("select count(*) from t_invoiceitemdata"));
  // 10 in stock less the 3 on the line; the two attempts together must take them away once.
  EXPECT_EQ("7.0", query("select count from t_inventory where t_product_1=4"));

  const std::string pdf = printed(number);
  ASSERT_TRUE(exists(pdf)) << pdf;
  const std::string text = pdfText(pdf, 1);
  // The per-line date comes first, then the rows, parted by semicolons. The row of 2 starts with
  // its quantity and unit, while the row of 1 shows its values alone.
  EXPECT_NE(std::string::npos, text.find("2024.06.30; 2 db K1, első, x; K2, második, y")) << text;
  const std::string arguments = recordedArguments();
  const size_t end = arguments.find(".xml");
  ASSERT_NE(std::string::npos, end) << arguments;
  // Cuts out the line that holds the first ".xml", from after the preceding newline up to and
  // including the ending. With "a\nb.xml" the newline is at 1 and end is 3, so 5 characters are
  // taken from position 2: "b.xml". Without a newline, npos + 1 wraps to 0 and the cut starts at
  // the beginning.
  const std::string xml =
      kept(arguments.substr(arguments.rfind('\n', end) + 1, end + 4 - arguments.rfind('\n', end) - 1));
  // With --noout xmllint prints nothing but errors, and 2>&1 brings those into the result, so an
  // empty text means the XML is well formed.
  EXPECT_EQ("", commandOutput("xmllint --noout " + shellWord(xml) + " 2>&1"));
  const std::string content = commandOutput("cat " + shellWord(xml));
  EXPECT_NE(std::string::npos, content.find("xmlns:itemdata=\"urn:korvaine:plugin:itemdata\"")) << content;
  // The plug-in's element has to lie inside the line's element, which is shown by its position
  // between the opening and the closing tag.
  const size_t tetel = content.find("<tetel");
  const size_t itemdata = content.find("<itemdata:itemdata>");
  ASSERT_NE(std::string::npos, itemdata) << content;
  EXPECT_LT(tetel, itemdata);
  EXPECT_LT(itemdata, content.find("</tetel>"));

  // Reopened: the stored values, and no correction while the line has item data.
  InvoiceDataWindow* again = openStored(atoi(query("select t_invoice_id from t_invoice").c_str()));
  ASSERT_NE(nullptr, again);
  // Hidden entries are passed over: the correction command may exist in the menu as long as it is
  // not offered.
  for (FX::FXWindow* entry = again->getFollowUpMenu()->getFirst(); entry; entry = entry->getNext())
    if (entry->shown()) {
      EXPECT_NE("Helyesbítés", str(static_cast<FX::FXMenuCommand*>(entry)->getText()));
    }
  // The command opens the dialog of the current line, so the line is made current first in this
  // window as well.
  again->getItemTable()->setCurrentItem(0, InvoiceItemListTable::NAME);
  {
    InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
      auto* dialog = dynamic_cast<ItemData::ItemDataDialog*>(top);
      ASSERT_NE(nullptr, dialog);
      ItemData::UI::ItemDataTable* table = dialog->getTable();
      ASSERT_EQ(2, table->getNumRows());
      EXPECT_EQ("2 K1 első 1 K2 második", str(table->getItemText(0, 0) + " " + table->getItemText(0, 1) + " " +
                                                table->getItemText(0, 2) + " " + table->getItemText(1, 0) + " " +
                                                table->getItemText(1, 1) + " " + table->getItemText(1, 2)));
      // The date input is read only after a forced refresh, which makes FOX bring its widgets up
      // to date; the table cells above are read without it.
      app().forceRefresh();
      EXPECT_EQ("2024.06.30", str(findWidget<FXExt::FXDateInput>(dialog)->getValue()));
      screenshot(dialog, "itemdata-dialog-stored");
    });
    runCommand(itemDataCommand(again));
    EXPECT_TRUE(inside.ran);
  }
}

}
