/*
 * Drives the intake window through its own widgets and then reads the database with SQL to see
 * what OK or Cancel left behind. Each test starts the program, opens the window from the
 * new-document menu, adds rows by command and fills their cells. Every table row stands for one
 * line of the window's document, which reaches the database only through OK. The tests rest on ids
 * from the stock catalogue: new products are numbered after its four rows, and stock figures start
 * from its quantities.
 */
#include "DBComboBox.h"
#include "DBTableItem.h"
#include "QuickUIProgramSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::Plugin::QuickUI::UI::IncomingProductWindow;
using Korvane::Plugin::QuickUI::UI::QuickIncomingInvoiceTable;

namespace {

// The leading newline ends the Program section that the start text opens. Partner 2 becomes the
// seller, unit 12 is "liter" and rate 15 is "27%".
const char* const CONFIGURED = "\n[QuickUI]\nInvoicingPartner=2:Vevő Bt.\nDefaultMeasure=12\nDefaultVAT=15\n";

class QuickIntakeWindowTest : public QuickProgramTest {
protected:
  IncomingProductWindow* openIntake() {
    choose("Termék bevételezés");
    return last<IncomingProductWindow>();
  }
  // Picks the catalogue entry `id` found by typing `text` into the name cell of `row`.
  void pickName(QuickIncomingInvoiceTable* table, int row, const char* text, const char* id) {
    // The catalogue id carries a leading 1 before the product number: "11" gives product 1 and
    // "17" product 7. A failed ASSERT leaves only this helper, so the calling test runs on.
    FXExt::FXSmartCombo* combo = nullptr;
    startEditing(table, row, QuickIncomingInvoiceTable::NAME, &combo);
    ASSERT_NE(nullptr, combo);
    typeSearch(combo, text);
    pick(combo, id);
    table->acceptInput(TRUE);
    runEvents();
  }
  // Chooses the group `id` in the tree of the group cell of `row`.
  void pickGroup(QuickIncomingInvoiceTable* table, int row, int id) {
    table->setCurrentItem(row, QuickIncomingInvoiceTable::GROUP);
    table->startInput(row, QuickIncomingInvoiceTable::GROUP);
    // The tree box exists as a child of the table only while the cell is being edited, so input
    // has to start before the search and be accepted after the choice.
    FX::FXTreeListBox* box = findWidget<FX::FXTreeListBox>(table);
    ASSERT_NE(nullptr, box);
    FX::FXTreeItem* item = Korvane::ProductGroupTableItem::getParentNode(box->getFirstItem(), id);
    ASSERT_NE(nullptr, item) << id;
    box->setCurrentItem(item, TRUE);
    table->acceptInput(TRUE);
    runEvents();
  }
  std::string sum(IncomingProductWindow* intake) {
    // Pending events run first, so a total that is refreshed late is still read in its new state.
    runEvents();
    return str(intake->getSumLabel()->getText());
  }
  std::vector<std::string> ok(IncomingProductWindow* intake, std::vector<FX::FXuint> answers = {}) {
    // The scripted answers must be in place before the command is sent, because a message box
    // would otherwise wait inside the handler. An empty result means that no box came up at all.
    ScriptedAnswers boxes(answers);
    send(intake, FX::SEL_COMMAND, IncomingProductWindow::ID_OK);
    return boxes.captions();
  }
  std::string lines(const std::string& id) {
    // A null product shows as "-", since joining a null with || would make the whole line null and
    // group_concat would drop it. The inner select fixes the order of the lines.
    return query("select group_concat(coalesce(t_product_1, '-') || '|' || productname || '|' || quantity || '|' || "
                 "itemprice || '|' || t_measurement_1 || '|' || t_vatrate_1, ' / ') from (select * from t_invoiceitem "
                 "where t_invoice_1=" + id + " order by t_invoiceitem_id)");
  }
};

TEST_F(QuickIntakeWindowTest, GoodsTakenInBecomeAnIssuedIncomingInvoiceWithTheirNewProductAndStock) {
  startQuick(CONFIGURED);
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  EXPECT_EQ("Termék bevételezése", str(intake->getTitle()));
  EXPECT_EQ("IncomingProductWindow", str(intake->getWindowId()));
  EXPECT_EQ(app().icon_incoming, intake->getIcon());
  Invoice& document = intake->getDocument();
  FX::FXTextField* reference = controlAfter<FX::FXTextField>(intake, "Hivatkozás:");
  ASSERT_NE(nullptr, reference);
  EXPECT_EQ("2024/00000001", str(reference->getText()));
  EXPECT_EQ("2024/00000001", str(document.reference));
  EXPECT_EQ("liter", str(intake->getUnitCombo()->getText()));
  EXPECT_EQ("27%", str(intake->getVatCombo()->getText()));
  // Goods come in, so the configured partner sells and the owner, partner 1, buys.
  EXPECT_EQ(2, document.seller->getId());
  EXPECT_EQ("Vevő Bt.", str(document.seller->name));
  EXPECT_EQ(1, document.buyer->getId());
  EXPECT_EQ(Invoice::OPEN_INCOMING, document.status);
  EXPECT_TRUE(document.isNew);

  // A click into the empty table makes the first row, a second none.
  QuickIncomingInvoiceTable* table = intake->getTable();
  click(table);
  EXPECT_EQ(1, table->getNumRows());
  table->cancelInput();
  click(table);
  table->cancelInput();
  EXPECT_EQ(1, table->getNumRows());
  // Two more rows make three. The last one stays blank to the end, to show what OK does with an
  // empty line.
  for (int i = 0; i < 2; i++) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
  }
  ASSERT_EQ(3, table->getNumRows());
  ASSERT_EQ(3, document.items.no());

  pickName(table, 0, "Csav", "11");
  // Picking a catalogue product fills the sale price and the group but no purchase price, which is
  // why the sum below is still 0 HUF with a quantity of 3.
  EXPECT_EQ("100", str(table->getItemText(0, QuickIncomingInvoiceTable::SALE_PRICE)));
  EXPECT_EQ("Csavarok", str(table->getItemText(0, QuickIncomingInvoiceTable::GROUP)));
  type(table, 0, QuickIncomingInvoiceTable::QUANTITY, "3");
  EXPECT_EQ("0 HUF", sum(intake));
  type(table, 0, QuickIncomingInvoiceTable::PURCHASE_PRICE, "80");
  // The sum counts purchase prices: 3 * 80 = 240.
  EXPECT_EQ("240 HUF", sum(intake));
  type(table, 1, QuickIncomingInvoiceTable::NAME, "Tipli \"hat\" 100%_os");
  // The cell takes a decimal comma. 5.5 * 40 = 220, which brings the sum to 240 + 220 = 460; the
  // sale price of 250 has no part in it.
  type(table, 1, QuickIncomingInvoiceTable::QUANTITY, "5,5");
  type(table, 1, QuickIncomingInvoiceTable::PURCHASE_PRICE, "40");
  EXPECT_EQ("460 HUF", sum(intake));
  type(table, 1, QuickIncomingInvoiceTable::SALE_PRICE, "250");
  pickGroup(table, 1, 1);
  EXPECT_EQ("Vasáru", str(table->getItemText(1, QuickIncomingInvoiceTable::GROUP)));
  screenshot(intake, "quickui-intake-window");

  EXPECT_TRUE(ok(intake).empty());
  EXPECT_EQ(nullptr, last<IncomingProductWindow>());
  const std::string id = query("select max(t_invoice_id) from t_invoice");
  EXPECT_EQ("251|2|1|2024/00000001", query("select t_invoicestatus_1 || '|' || t_partner_1 || '|' || t_partner_2 || '|' || "
                                          "reference from t_invoice"));
  // The picked row keeps product 1, the typed name gets the new product 5, and the blank row is
  // stored with no product and zero amounts. All three carry the window's unit 12 and rate 15.
  EXPECT_EQ("1|Csavar|3.0|80.0|12|15 / 5|Tipli \"hat\" 100%_os|5.5|40.0|12|15 / -||0.0|0.0|12|15", lines(id));
  // Just one product is new, so the blank row made none. Its price is the sale price 250, not the
  // 40 paid, and it counts as an active stock item.
  EXPECT_EQ("5|Tipli \"hat\" 100%_os|1|1|250.0|1|12|15", query(NEW_PRODUCTS));
  EXPECT_EQ("1>2 5>1", query(MEMBERSHIPS));
  // Taking in an existing product leaves its catalogue row alone: the price stays 100 although 80
  // was paid, and the unit stays 9 although the line has 12.
  EXPECT_EQ("100.0|9", query("select price || '|' || t_measure_1 from t_product where t_product_id=1"));
  // Product 1 goes from 10 to 13 and product 5 starts at 5.5. Product 4 shows no quantity before
  // and after.
  EXPECT_EQ("1=13.0 2=10.0 4=- 5=5.5", stock());

  // Opened as the incoming invoices list opens it: a closed document.
  InvoiceDataWindow* editor = openStored(std::stoi(id));
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(Invoice::INCOMING, editor->getInvoice()->status);
  EXPECT_TRUE(editor->getInvoice()->isStatusClosed());
  EXPECT_EQ(3, editor->getInvoice()->items.no());
}

TEST_F(QuickIntakeWindowTest, DeletingTheMiddleRowKeepsEveryRowWithItsLine) {
  startQuick(CONFIGURED);
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  QuickIncomingInvoiceTable* table = intake->getTable();
  const char* names[] = {"Első", "Második", "Harmadik"};
  for (int row = 0; row < 3; row++) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
    type(table, row, QuickIncomingInvoiceTable::NAME, names[row]);
    // The quantities 1, 2 and 3 tell the rows apart once one of them is gone.
    type(table, row, QuickIncomingInvoiceTable::QUANTITY, std::to_string(row + 1).c_str());
  }
  table->selectRow(1);
  {
    // The block limits the Yes to this one deletion, so the later OK runs with its own empty
    // script.
    ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW);
    EXPECT_EQ(std::vector<std::string>{"Törlés a táblázatból"}, yes.captions());
  }
  ASSERT_EQ(2, table->getNumRows());
  ASSERT_EQ(2, intake->getDocument().items.no());
  EXPECT_EQ("Harmadik", str(intake->getDocument().items[1]->name));
  // Row 1 now shows what was row 2. Typing there must reach "Harmadik", and the first line must
  // keep its 1; a table and document out of step would change the wrong line.
  type(table, 1, QuickIncomingInvoiceTable::QUANTITY, "7");
  EXPECT_EQ("7", str(intake->getDocument().items[1]->quantity.toString()));
  EXPECT_EQ("1", str(intake->getDocument().items[0]->quantity.toString()));
  EXPECT_TRUE(ok(intake).empty());
  // The deleted name left no product behind, so "Harmadik" gets id 6 directly after "Első" with 5.
  // No purchase price was typed, hence 0.0.
  EXPECT_EQ("5|Első|1.0|0.0|12|15 / 6|Harmadik|7.0|0.0|12|15", lines(query("select max(t_invoice_id) from t_invoice")));
  EXPECT_EQ("1=10.0 2=10.0 4=- 5=1.0 6=7.0", stock());
}

TEST_F(QuickIntakeWindowTest, CancelStoresNothing) {
  startQuick(CONFIGURED);
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  send(intake->getTable(), FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  intake->getTable()->cancelInput();
  type(intake->getTable(), 0, QuickIncomingInvoiceTable::NAME, "Új");
  type(intake->getTable(), 0, QuickIncomingInvoiceTable::QUANTITY, "2");
  send(intake, FX::SEL_COMMAND, IncomingProductWindow::ID_CANCEL_INTAKE);
  EXPECT_EQ(nullptr, last<IncomingProductWindow>());
  EXPECT_EQ("0", query("select count(*) from t_invoice"));
  // The typed name would have become a fifth product on OK; typing it alone writes nothing to the
  // catalogue.
  EXPECT_EQ("4", query("select count(*) from t_product"));
}

TEST_F(QuickIntakeWindowTest, ARefusedSaveKeepsTheWindowAndItsRowsAndTheSecondOkStoresOnce) {
  startQuick(CONFIGURED);
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  QuickIncomingInvoiceTable* table = intake->getTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  type(table, 0, QuickIncomingInvoiceTable::NAME, "Tipli");
  type(table, 0, QuickIncomingInvoiceTable::QUANTITY, "5");
  pickGroup(table, 0, 2);
  // Kept for comparison: a refused save must not leave the document with another id.
  const int id = intake->getDocument().getId();
  // Each trigger breaks the save at a different table, so a refusal can come after other rows have
  // been written. Whatever was written before it has to be undone as well.
  const char* triggers[] = {"before insert on t_productproductgroup", "before insert on t_product",
                            "before insert on t_inventory"};
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    // The trigger has the same name in each round, so it must be dropped before the next one is
    // created.
    sql(std::string("create trigger refuse ") + trigger + " begin select raise(abort, 'refused'); end;");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(std::vector<std::string>{"Termék bevételezése"}, ok(intake, {FX::MBOX_CLICKED_OK}));
    ::testing::internal::GetCapturedStderr();
    sql("drop trigger refuse;");
    ASSERT_EQ(intake, last<IncomingProductWindow>());
    EXPECT_EQ(1, table->getNumRows());
    EXPECT_EQ(id, intake->getDocument().getId());
    EXPECT_TRUE(intake->getDocument().isNew);
    EXPECT_EQ(Invoice::OPEN_INCOMING, intake->getDocument().status);
    // The typed name's line as it was: no catalogue item.
    EXPECT_EQ("0:0", lineItems(intake->getDocument()));
    // No invoice, the four catalogue products and the one membership from the start data: nothing
    // of the failed save remains.
    EXPECT_EQ("0|4|1", query("select (select count(*) from t_invoice) || '|' || (select count(*) from t_product) || '|' "
                             "|| (select count(*) from t_productproductgroup)"));
    EXPECT_EQ("1=10.0 2=10.0 4=-", stock());
  }
  // With the triggers gone, the same window saves the same row. A single product 5 and a stock of
  // 5, not a multiple, show that the refused attempts left nothing to be added up.
  EXPECT_TRUE(ok(intake).empty());
  EXPECT_EQ(nullptr, last<IncomingProductWindow>());
  EXPECT_EQ("5|Tipli|1|1|0.0|1|12|15", query(NEW_PRODUCTS));
  EXPECT_EQ("1>2 5>2", query(MEMBERSHIPS));
  EXPECT_EQ("1=10.0 2=10.0 4=- 5=5.0", stock());
}

TEST_F(QuickIntakeWindowTest, ACellThatIsNoNumberIsRefusedNamingItsRowBeforeAnythingIsSaved) {
  startQuick(CONFIGURED);
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  QuickIncomingInvoiceTable* table = intake->getTable();
  for (int row = 0; row < 2; row++) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
    type(table, row, QuickIncomingInvoiceTable::NAME, "Tipli");
  }
  // Each case puts one unusable text into another column: one that is no number and two that are
  // too large. The message counts rows from 1, so table row 1 is named as "2.".
  const struct {
    int column;
    const char* typed;
    const char* box;
  } cases[] = {
    {QuickIncomingInvoiceTable::QUANTITY, "abc", "A(z) 2. sor „Mennyiség” oszlopában nem szám áll, vagy túl nagy: abc"},
    {QuickIncomingInvoiceTable::PURCHASE_PRICE, "1e308",
     "A(z) 2. sor „Bevételezési ár” oszlopában nem szám áll, vagy túl nagy: 1e308"},
    {QuickIncomingInvoiceTable::SALE_PRICE, "99999999999999999999",
     "A(z) 2. sor „Eladási ár” oszlopában nem szám áll, vagy túl nagy: 99999999999999999999"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    type(table, 1, c.column, c.typed);
    // The script is used directly instead of through ok(), because the text of the box is compared
    // here and ok() returns only captions.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    send(intake, FX::SEL_COMMAND, IncomingProductWindow::ID_OK);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(1u, boxes.asked.size()) << c.typed;
    EXPECT_EQ(c.box, boxes.asked[0].text);
    EXPECT_EQ(intake, last<IncomingProductWindow>());
    EXPECT_EQ("0|4", query("select (select count(*) from t_invoice) || '|' || (select count(*) from t_product)"));
    // A valid number goes back into the cell, so the next case meets just its own error and the
    // final OK meets none.
    type(table, 1, c.column, "1");
  }
  // A long name with a line feed and a reference with quotes are stored as typed.
  const std::string name = std::string(998, 'x') + "\ny";
  type(table, 1, QuickIncomingInvoiceTable::NAME, name.c_str());
  typeInto(controlAfter<FX::FXTextField>(intake, "Hivatkozás:"), "Sz-'1' \"2\" 100%_");
  EXPECT_TRUE(ok(intake).empty());
  EXPECT_EQ("Sz-'1' \"2\" 100%_", query("select reference from t_invoice"));
  // The name in row 0 becomes product 5, so the long one in row 1 is product 6.
  EXPECT_EQ(name, query("select name from t_product where t_product_id=6"));
}

TEST_F(QuickIntakeWindowTest, AUnitOrVatRateThatNamesNoRowIsRefusedUntilOneIsChosen) {
  startQuick("\n[QuickUI]\nInvoicingPartner=2:Vevő Bt.\nDefaultMeasure=99\nDefaultVAT=15\n");
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  // Unit 99 does not exist, so the combo has no current item instead of falling back to some other
  // unit.
  EXPECT_EQ(-1, intake->getUnitCombo()->getCurrentItem());
  send(intake->getTable(), FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  intake->getTable()->cancelInput();
  type(intake->getTable(), 0, QuickIncomingInvoiceTable::NAME, "Tipli");
  EXPECT_EQ(std::vector<std::string>{"Termék bevételezése"}, ok(intake, {FX::MBOX_CLICKED_OK}));
  EXPECT_EQ(intake, last<IncomingProductWindow>());
  EXPECT_EQ("0", query("select count(*) from t_invoice"));
  // "db" is unit 9, which the new product then carries; the row typed before the refusal is still
  // there to be saved.
  choose(intake->getUnitCombo(), "db");
  EXPECT_TRUE(ok(intake).empty());
  EXPECT_EQ("5|Tipli|1|1|0.0|1|9|15", query(NEW_PRODUCTS));
}

TEST_F(QuickIntakeWindowTest, WithoutTheGroupTablesTheGroupColumnOffersNoneAndOkStillStores) {
  // startQuick() cannot serve here: it inserts product groups, and their tables are absent while
  // that plug-in is switched off.
  start("\n[Plugins]\nKorvanePluginProductGroup=false\n" + std::string(CONFIGURED));
  sql(STOCK_CATALOGUE);
  ASSERT_EQ("0", query("select count(*) from sqlite_master where name='t_productgroup'"));
  ::testing::internal::CaptureStderr();
  IncomingProductWindow* intake = openIntake();
  ::testing::internal::GetCapturedStderr();
  ASSERT_NE(nullptr, intake);
  QuickIncomingInvoiceTable* table = intake->getTable();
  EXPECT_EQ(0, table->getGroups().no());
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  ::testing::internal::CaptureStderr();
  pickName(table, 0, "Csav", "11");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("", str(table->getItemText(0, QuickIncomingInvoiceTable::GROUP)));
  type(table, 0, QuickIncomingInvoiceTable::QUANTITY, "2");
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  type(table, 1, QuickIncomingInvoiceTable::NAME, "Tipli");
  type(table, 1, QuickIncomingInvoiceTable::QUANTITY, "4");
  EXPECT_TRUE(ok(intake).empty());
  EXPECT_EQ(nullptr, last<IncomingProductWindow>());
  EXPECT_EQ("5|Tipli|1|1|0.0|1|12|15", query(NEW_PRODUCTS));
  // Both kinds of row still reach the stock: 10 + 2 = 12 for the picked product and 4 for the new
  // one.
  EXPECT_EQ("1=12.0 2=10.0 4=- 5=4.0", stock());
}

TEST_F(QuickIntakeWindowTest, ACatalogueProductKeepsItsOwnRateWhileATypedNameTakesTheWindows) {
  startQuick(CONFIGURED);
  // The product has rate 16, "5%", which differs from the window's 27% and from the 18% chosen
  // later, so each stored rate shows where it came from.
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) "
      "values (7, 1, 'Könyv', 9, 16, 3000, 1, 1);");
  IncomingProductWindow* intake = openIntake();
  ASSERT_NE(nullptr, intake);
  EXPECT_EQ("27%", str(intake->getVatCombo()->getText()));
  QuickIncomingInvoiceTable* table = intake->getTable();
  for (int row = 0; row < 2; row++) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
  }
  pickName(table, 0, "Köny", "17");
  type(table, 0, QuickIncomingInvoiceTable::QUANTITY, "4");
  type(table, 0, QuickIncomingInvoiceTable::PURCHASE_PRICE, "2000");
  type(table, 1, QuickIncomingInvoiceTable::NAME, "Füzet");
  type(table, 1, QuickIncomingInvoiceTable::QUANTITY, "10");
  type(table, 1, QuickIncomingInvoiceTable::PURCHASE_PRICE, "100");
  // The rate changes after both rows are filled in: the typed name has to follow the window's rate
  // as it stands at OK.
  choose(intake->getVatCombo(), "18%");
  screenshot(intake, "quickui-intake-own-rates");
  EXPECT_TRUE(ok(intake).empty());
  const std::string id = query("select max(t_invoice_id) from t_invoice");
  // 4 * 2000 = 8000 at 5% gives 400, and 10 * 100 = 1000 at 18% gives 180.
  EXPECT_EQ("7|5%|16|400.0 / 8|18%|17|180.0",
            query("select group_concat(t_product_1 || '|' || vatrate || '|' || t_vatrate_1 || '|' || vatvalue, ' / ') "
                  "from (select * from t_invoiceitem where t_invoice_1=" + id + " order by t_invoiceitem_id)"));
  // The rates also hold in the catalogue: product 7 keeps 16, and the new product 8 is created
  // with 17.
  EXPECT_EQ("16|17", query("select group_concat(t_vatrate_1, '|') from (select * from t_product where t_product_id "
                          "in (7, 8) order by t_product_id)"));
}

}
