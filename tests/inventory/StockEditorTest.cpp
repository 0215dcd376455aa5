/*
 * Drives the invoice editor of the started program as a user would and checks what the loaded
 * stock plug-in does to the stock table. A test composes a document, sends commands while scripted
 * answers reply to the boxes, then reads windows and tables back. Expected numbers rest on the
 * catalogue loaded in the fixture's setup; the issuing test also compares with the same lines
 * stored through the model and rolled back. Failures are provoked with SQL triggers that abort a
 * statement.
 */
#include "../editor/FlowTestSupport.h"
#include "DBTransaction.h"
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

// A catalogue line of a document: what the editor's name search finds it
// by and the record it picks ("1" and the id for a product, "3" for a suite).
struct Line {
  InvoiceItem::ITEM_TYPE type;
  int catalogueId;
  const char* search;
  // Kept as text because the editor gets it typed into a cell, while modelStock parses it with
  // dec.
  const char* quantity;
};

const InvoiceItem::ITEM_TYPE PRODUCT = InvoiceItem::ITEM_PRODUCT;
const InvoiceItem::ITEM_TYPE SUITE = InvoiceItem::ITEM_SUITE;

// Stock-kept products with a stock row, one not kept, one kept with a row of
// no count, and a suite that holds another.
const std::vector<Line> GOODS = {
  {PRODUCT, 1, "Csavar", "2"}, {PRODUCT, 2, "Anya", "1"}, {PRODUCT, 4, "Szeg", "1"}, {SUITE, 1, "Készlet", "1"}};

// Written as product=count, with - for a row whose count is NULL. Product 3 is missing because it
// has no stock row; product 2 stays at 10.0 in these tests because it is not stock-kept.
const char* const START = "1=10.0 2=10.0 4=-";

// Documents made in the editor of the started program with the stock
// plug-in loaded from its plug-in folder, over the stock tests' catalogue.
class StockEditorTest : public FlowTest {
public:
  // A skip in the base setup only returns from the base, so it is checked again here. The plug-in
  // has to lie in its folder and withPlugins has to be set before startFlows starts the program.
  // The plug-in count then proves that it was found; without it, the tests that expect no movement
  // could pass for the wrong reason.
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped()) return;
    installStockPlugin(program.dataFolder());
    withPlugins = true;
    startFlows();
    ASSERT_EQ(1, app().plugins.no());
    sql(STOCK_CATALOGUE);
  }

  std::string stock() { return query(STOCK_BY_PRODUCT); }
  // Every stock row whole.
  std::string stockRows() {
    // In SQL a NULL joined with || makes the whole text NULL, and group_concat skips NULLs, so
    // without the coalesce a row with an empty column would vanish from the comparison. The inner
    // select orders the rows before they are joined.
    return query("select group_concat(t_inventory_id || '|' || coalesce(t_product_1, '-') || '|' || coalesce(count, '-') "
                 "|| '|' || coalesce(refresh, '-') || '|' || coalesce(t_invoiceitem_1, '-'), ' ') from (select * from "
                 "t_inventory order by t_inventory_id)");
  }
  std::string count(const std::string& tableAndWhere) { return query("select count(*) from " + tableAndWhere); }

  // The stock rows the model gives for a document of `status` with `lines`,
  // saved alone and taken back.
  std::string modelStock(int status, const std::vector<Line>& lines) {
    // The outer transaction encloses the save, so its rollback removes the document and the stock
    // change together and the editor starts from the same tables. The rows have to be read before
    // that rollback.
    std::unique_ptr<DBTransaction> outer(db()->tx(""));
    stored(status, 0, [&](Invoice& document) {
      for (const Line& l : lines) {
        InvoiceItem* item = new InvoiceItem(&document);
        item->setName(l.search);
        item->itemType = l.type;
        item->catalogueId = l.catalogueId;
        item->setQuantity(dec(l.quantity));
        item->setItemPrice(dec("100"));
        item->setVATName("27%");
        item->setVatId(15);
        item->setMeasurement("db");
        item->setMeasurementId(9);
        document.addInvoiceItem(item);
      }
    });
    const std::string rows = stockRows();
    EXPECT_TRUE(outer->rollback());
    return rows;
  }

  // A new document of `status` in the editor, for partner 2, with `lines`
  // picked from the catalogue.
  InvoiceDataWindow* compose(int status, const std::vector<Line>& lines) {
    InvoiceDataWindow* editor = openNew(status);
    EXPECT_NE(nullptr, editor);
    if (!editor) return nullptr;
    // The partner goes on the side that is not the owner's: the buyer panel when the owner sells,
    // the seller panel for an incoming document.
    const bool owned = editor->getInvoice()->ownerIsSeller;
    pickPartner(owned ? editor->getBuyerPanel() : editor->getSellerPanel(), "Vevő", "2");
    InvoiceItemListTable* table = editor->getItemTable();
    for (const Line& l : lines) {
      send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
      table->cancelInput();
      const int row = table->getNumRows() - 1;
      // Type and id are joined without a separator: product 4 is "14", suite 1 is "31".
      const std::string record = std::to_string(l.type) + std::to_string(l.catalogueId);
      pickItem(table, row, l.search, record.c_str());
      type(table, row, InvoiceItemListTable::QUANTITY, l.quantity);
    }
    return editor;
  }

  // Sends a command to the editor and answers its boxes in turn; answers their captions.
  std::vector<std::string> press(InvoiceDataWindow* editor, FX::FXSelector command,
                                 std::vector<FX::FXuint> answers = {FX::MBOX_CLICKED_YES}) {
    // The answers are set up before the command is sent, because the boxes come up while send
    // runs. One Yes is the default; a command that raises two boxes needs its own list.
    ScriptedAnswers boxes(answers);
    send(editor, FX::SEL_COMMAND, command);
    return boxes.captions();
  }
  std::string lastDocument() { return query("select max(t_invoice_id) from t_invoice"); }

  // Reservations of a stored document's lines, as the reservation module keeps them.
  void reserve(const std::string& documentId) {
    // Suite lines have no product and are left out, so the four lines of GOODS give three
    // reservations.
    sql("insert into t_inventorybooking (t_product_1, t_invoiceitem_1, quantity, expires) select t_product_1, "
        "t_invoiceitem_id, quantity, '2024-04-01' from t_invoiceitem where t_invoice_1=" + documentId +
        " and t_product_1 is not null;");
  }
};

TEST_F(StockEditorTest, IssuingInTheEditorMovesTheStockAsTheModelDoes) {
  // Each round opens a document in `status` and expects `issued` after OK. GOODS takes 2 of
  // product 1 directly and 3 through the suite, so 10 - 5 = 5.0. Product 4 loses 1 directly and 2
  // through the suite from an empty count, giving -3.0. The incoming invoice adds the same
  // amounts: 15.0 and 3.0.
  struct Case {
    const char* what;
    int status;
    int issued;
    const char* stock;
  } cases[] = {
    {"invoice", Invoice::OPEN_INVOICE, Invoice::INVOICE, "1=5.0 2=10.0 4=-3.0"},
    {"delivery note", Invoice::OPEN_DELIVERY, Invoice::DELIVERY, "1=5.0 2=10.0 4=-3.0"},
    {"incoming invoice", Invoice::OPEN_INCOMING, Invoice::INCOMING, "1=15.0 2=10.0 4=3.0"},
  };
  // The incoming case picks partner 2 as the seller, so it is marked as a vendor first.
  sql("update t_partner set vendor=1 where t_partner_id=2;");
  const std::string start = stockRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string model = modelStock(c.issued, GOODS);
    ASSERT_EQ(start, stockRows());
    ASSERT_EQ("0", count("t_invoice"));

    InvoiceDataWindow* editor = compose(c.status, GOODS);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(START, stock());
    // The buyer's missing bank account is a warning.
    EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, press(editor, Korvane::DBForm::ID_OK));
    EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
    const std::string id = lastDocument();
    ASSERT_EQ(std::to_string(c.issued), query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
    EXPECT_EQ("4", count("t_invoiceitem where t_invoice_1=" + id));
    EXPECT_EQ(c.stock, stock());
    // Stricter than the check above: the refresh day and the recorded invoice line are compared
    // too, so for the incoming invoice the editor has to record the same line id as the
    // rolled-back model document.
    EXPECT_EQ(model, stockRows());

    // Opened again and closed with OK, the issued document moves nothing more.
    press(openStored(std::stoi(id)), Korvane::DBForm::ID_OK);
    EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
    EXPECT_EQ(model, stockRows());

    // Only the counts are put back, not the refresh day or the recorded line. That is enough
    // because the incoming invoice, which records both, runs last; placed earlier, it would break
    // the comparison with `start` in the next round.
    sql("delete from t_settlement; delete from t_invoiceitem; delete from t_invoice; update t_inventory set count=10 "
        "where t_inventory_id in (1, 2); update t_inventory set count=NULL where t_inventory_id=4;");
  }
}

TEST_F(StockEditorTest, ADeliveryNoteRevokedInTheEditorBringsItsGoodsBack) {
  InvoiceDataWindow* editor = compose(Invoice::OPEN_DELIVERY, GOODS);
  ASSERT_NE(nullptr, editor);
  press(editor, Korvane::DBForm::ID_OK);
  const std::string id = lastDocument();
  // Ends at the equals sign so that a status can be appended: 451 is the issued note, 452 the
  // revoked one.
  const std::string where = "t_invoice where t_invoice_id=" + id + " and t_invoicestatus_1=";
  ASSERT_EQ("1", count(where + "451"));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());

  // Cancel goes back to the note, No closes it: neither moves anything.
  editor = openStored(std::stoi(id));
  press(editor, InvoiceDataWindow::ID_REVOKE_DELIVERY, {FX::MBOX_CLICKED_CANCEL});
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  press(editor, InvoiceDataWindow::ID_REVOKE_DELIVERY, {FX::MBOX_CLICKED_NO});
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("1", count(where + "451"));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());

  // No has closed the window, so the note is opened again, and the default Yes confirms the
  // revoke. The goods return as 5 + 5 = 10.0 and -3 + 3 = 0.0; the count of product 4 does not
  // become empty again, so the result differs from START.
  press(openStored(std::stoi(id)), InvoiceDataWindow::ID_REVOKE_DELIVERY);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("1", count(where + "452"));
  // The empty count was taken from as 0.
  EXPECT_EQ("1=10.0 2=10.0 4=0.0", stock());
  // The revoked note opened again and closed moves nothing more.
  press(openStored(std::stoi(id)), Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("1=10.0 2=10.0 4=0.0", stock());
}

TEST_F(StockEditorTest, AStoredDraftKeepsItsReservationsUntilTheEditorIssuesIt) {
  InvoiceDataWindow* editor = compose(Invoice::OPEN_INVOICE, GOODS);
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(std::vector<std::string>{"Számla adatainak rögzítése"}, press(editor, Korvane::DBForm::ID_CANCEL));
  const std::string id = lastDocument();
  ASSERT_EQ("101", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  EXPECT_EQ(START, stock());
  reserve(id);
  const std::string reservations = "select group_concat(t_inventorybooking_id || '|' || t_product_1 || '|' || quantity "
                                   "|| '|' || expires, ' ') from t_inventorybooking";
  const std::string reserved = query(reservations);
  // Rows are joined by single spaces and the fields hold none, so two spaces mean three rows.
  ASSERT_EQ(3u, std::count(reserved.begin(), reserved.end(), ' ') + 1u) << reserved;

  // Saved again as a draft: the same rows.
  press(openStored(std::stoi(id)), Korvane::DBForm::ID_CANCEL);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("101", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  // The text includes the booking ids, so reservations deleted and written anew under other ids
  // would show here.
  EXPECT_EQ(reserved, query(reservations));
  EXPECT_EQ(START, stock());

  // Issued: the reservations go and the stock moves once.
  press(openStored(std::stoi(id)), Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("151", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  EXPECT_EQ("0", count("t_inventorybooking"));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());
}

TEST_F(StockEditorTest, DeletingADraftInTheEditorReleasesItsReservationsAndLeavesTheStock) {
  InvoiceDataWindow* editor = compose(Invoice::OPEN_INVOICE, GOODS);
  ASSERT_NE(nullptr, editor);
  press(editor, Korvane::DBForm::ID_CANCEL);
  const std::string id = lastDocument();
  ASSERT_EQ("101", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  reserve(id);
  const std::string rows = stockRows();

  // The rounds share one draft and depend on their order: only the last one deletes, the second
  // creates the trigger and the third drops it. A refused deletion raises a second box under the
  // same caption to report the failure, hence two answers there.
  struct Case {
    const char* what;
    const char* trigger;
    std::vector<FX::FXuint> answers;
    std::vector<std::string> asked;
    bool deleted;
  } cases[] = {
    {"Mégsem", "", {FX::MBOX_CLICKED_CANCEL}, {"Számla törlése (figyelmeztetés)"}, false},
    {"refused", "create trigger refuse before delete on t_invoice begin select raise(abort, 'kept'); end;",
     {FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK}, {"Számla törlése (figyelmeztetés)", "Számla törlése (figyelmeztetés)"},
     false},
    {"OK", "drop trigger refuse;", {FX::MBOX_CLICKED_OK}, {"Számla törlése (figyelmeztetés)"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(c.trigger);
    // A cancelled or refused deletion leaves the window open, and it is used again. The first
    // round opens the stored draft, as its editor closed when the draft was saved.
    editor = last<InvoiceDataWindow>() ? last<InvoiceDataWindow>() : openStored(std::stoi(id));
    ASSERT_NE(nullptr, editor);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.asked, press(editor, InvoiceDataWindow::ID_DELETE_INVOICE, c.answers));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.deleted, last<InvoiceDataWindow>() == nullptr);
    EXPECT_EQ(c.deleted ? "0" : "1", count("t_invoice where t_invoice_id=" + id));
    EXPECT_EQ(c.deleted ? "0" : "4", count("t_invoiceitem"));
    EXPECT_EQ(c.deleted ? "0" : "3", count("t_inventorybooking"));
    EXPECT_EQ(rows, stockRows());
  }
}

TEST_F(StockEditorTest, ARefusedStockChangeKeepsTheEditorOpenAndTheDatabaseAsItWas) {
  // Refused first, then allowed: the second try moves the stock once.
  sql("create trigger refuse before update on t_inventory begin select raise(abort, 'refused'); end;");
  InvoiceDataWindow* invoice = compose(Invoice::OPEN_INVOICE, GOODS);
  ASSERT_NE(nullptr, invoice);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ((std::vector<std::string>{"Számlaadatok (figyelmeztetés)", "Számla mentése (hiba)"}),
            press(invoice, Korvane::DBForm::ID_OK, {FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK}));
  const std::string refusal = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, refusal.find("refused")) << refusal;
  EXPECT_EQ(invoice, last<InvoiceDataWindow>());
  // OK asked for the issued status, yet after the failure the object is back at its open status
  // with its four lines, so the same window can try again below.
  EXPECT_EQ(Invoice::OPEN_INVOICE, invoice->getInvoice()->status);
  EXPECT_EQ(4, invoice->getInvoice()->items.no());
  EXPECT_EQ("0", count("t_invoice"));
  EXPECT_EQ("0", count("t_invoiceitem"));
  EXPECT_EQ(START, stock());
  EXPECT_EQ(0, commandOutput("ls " + shellWord(folder)).size());

  sql("drop trigger refuse;");
  press(invoice, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // Reference number 1 shows that the failed try used up no number, and the single row that it
  // left no second document.
  EXPECT_EQ("2024/000001|4", query("select reference || '|' || (select count(*) from t_invoiceitem i where "
                                   "i.t_invoice_1=t_invoice_id) from t_invoice"));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());

  // A note whose revoke is refused stays issued, its goods out.
  InvoiceDataWindow* note = compose(Invoice::OPEN_DELIVERY, {{PRODUCT, 1, "Csavar", "4"}});
  ASSERT_NE(nullptr, note);
  press(note, Korvane::DBForm::ID_OK);
  const std::string id = lastDocument();
  EXPECT_EQ("1=1.0 2=10.0 4=-3.0", stock());
  sql("create trigger refuse before update on t_inventory begin select raise(abort, 'refused'); end;");
  note = openStored(std::stoi(id));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ((std::vector<std::string>{"Szállítólevél visszavonása  (figyelmeztetés)", "Számla mentése (hiba)"}),
            press(note, InvoiceDataWindow::ID_REVOKE_DELIVERY, {FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK}));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(note, last<InvoiceDataWindow>());
  EXPECT_EQ(Invoice::DELIVERY, note->getInvoice()->status);
  EXPECT_EQ("451", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  EXPECT_EQ("1=1.0 2=10.0 4=-3.0", stock());
  sql("drop trigger refuse;");
  // Same window, now without the trigger: the four pieces return, 1 + 4 = 5.0.
  press(note, InvoiceDataWindow::ID_REVOKE_DELIVERY);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("452", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());
}


TEST_F(StockEditorTest, AnInvoiceOfADeliveryNotesGoodsMovesOnlyItsOwnLines) {
  InvoiceDataWindow* note = compose(Invoice::OPEN_DELIVERY, GOODS);
  ASSERT_NE(nullptr, note);
  press(note, Korvane::DBForm::ID_OK);
  ASSERT_EQ("451", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + lastDocument()));
  EXPECT_EQ("1=5.0 2=10.0 4=-3.0", stock());

  InvoiceDataWindow* invoice = compose(Invoice::OPEN_INVOICE, {{PRODUCT, 1, "Csavar", "1"}});
  ASSERT_NE(nullptr, invoice);
  {
    // No answers are scripted because taking over the note's lines must raise no box. The block
    // ends this script before press sets up its own.
    ScriptedAnswers none;
    send(invoice, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
    EXPECT_TRUE(none.asked.empty());
  }
  ASSERT_EQ(5, invoice->getInvoice()->items.no());
  press(invoice, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  const std::string id = lastDocument();
  ASSERT_EQ("151", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id));
  EXPECT_EQ("5", count("t_invoiceitem where t_invoice_1=" + id));
  // The note already took its goods out, so the four lines taken over from it are passed over and
  // only the invoice's own piece counts: 5 - 1 = 4.0.
  EXPECT_EQ("1=4.0 2=10.0 4=-3.0", stock());
}
}
