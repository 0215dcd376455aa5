/*
 * Drives the invoice editor's check through its windows, from spoiled data to the message, its
 * focus and repair events, and the next check. checkAll answers 0 for a clean document, 1 when
 * there is an error and 2 when there are only warnings; the tests let pending events run before
 * they look a message up. The fixture class supplies a cycle: invoiceForBuyer builds a document
 * without messages, reported runs the check and looks for one code, and repair presses the panel's
 * button. Tests that loop share one database, so they close their editors unsaved and, where a
 * repair has written to the partner, put the stored data back first.
 */
#include "DBComboBox.h"
#include "DBInput.h"
#include "FXDateInput.h"
#include "FlowTestSupport.h"
#include "InvoiceRepairs.h"
#include "SettlementListTable.h"

#include <gtest/gtest.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using Korvane::Message;
using Korvane::MessageEvent;
using namespace KorvaneTest;

namespace {

// Holds the steps that several tests share, so that each test states only what it spoils and what
// it expects afterwards.
class CheckFlowTest : public FlowTest {
public:
  // Runs the repair of one shown message as the panel's button does: its
  // choice (or its check box for -1), every other row left unchosen.
  void repair(InvoiceDataWindow* editor, const std::string& code, int choice) {
    Korvane::MessageList* panel = window->getMessageList();
    // The panel belongs to the main window and not to one editor, so it is turned to this editor
    // before its rows are set and its command is sent.
    panel->setActive(editor);
    // Remembers whether the code had a row at all. Otherwise a wrong code would leave nothing
    // chosen and the button press would quietly do nothing.
    bool found = false;
    for (Korvane::MessageRow* row : rowsOf(editor)) {
      const bool chosen = str(row->getMessage()->code) == str(editor->getMessageKey()) + code;
      found = found || chosen;
      // A row's cells are plain child windows. The casts pick out the check box of a repair
      // without alternatives and the menu of one with several, and pass over the rest.
      for (FX::FXWindow* cell = row->getFirst(); cell; cell = cell->getNext()) {
        // With choice 2 the wanted row's menu goes to entry 2, the other menus go to entry 0 and
        // no box is ticked. With -1 the wanted row's box is ticked and all menus stay at 0, so
        // entry 0 stands for nothing chosen.
        if (auto* box = dynamic_cast<FX::FXCheckButton*>(cell)) box->setCheck(chosen && choice < 0);
        if (auto* menu = dynamic_cast<FX::FXOptionMenu*>(cell)) menu->setCurrentNo(chosen && choice > 0 ? choice : 0);
      }
    }
    // A failure here leaves only this helper, not the test that called it, so the caller's own
    // expectations still run.
    ASSERT_TRUE(found) << code << " in " << ::testing::PrintToString(codes(editor));
    // One command serves the whole panel and acts on what is chosen in the rows, which is why all
    // of them had to be set first.
    send(panel, FX::SEL_COMMAND, Korvane::MessageList::ID_REPAIR);
  }
  // A typed line with its unit and VAT key, which the catalogue repair needs.
  void addNewItem(InvoiceDataWindow* editor) {
    addTypedLine(editor, "Egyedi munka", "1", "500");
    // The typed line is the last one, whatever stood in the table before it. Its unit and VAT key
    // are written to the model with both name and id, because addTypedLine is given only the name,
    // quantity and price; 9 and 15 are the ids that product 14 uses as well.
    Korvane::InvoiceItem* line = editor->getInvoice()->items[editor->getInvoice()->items.no() - 1];
    line->setMeasurement("db");
    line->setMeasurementId(9);
    line->setVATName("27%");
    line->setVatId(15);
  }
  // Each call runs a new check, so the same helper can show that a message is there before a
  // repair and gone after it. The events must run before the lookup.
  bool reported(InvoiceDataWindow* editor, const std::string& code) {
    editor->checkAll();
    runEvents();
    return message(editor, code) != nullptr;
  }
  // A new invoice for the buyer with one line of product 14.
  InvoiceDataWindow* invoiceForBuyer() {
    // Insert or replace lets the helper be called repeatedly on one database, as the repair test
    // does, and puts product 14 back to the same data each time.
    sql("insert or replace into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, "
        "t_currency_1, inventory) values (14, 1, 'Fúrógép', '8467', 9, 15, 1000, 1, 0);");
    InvoiceDataWindow* editor = openNew(101);
    pickPartner(editor->getBuyerPanel(), "Vevő", "2");
    send(editor->getItemTable(), FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    // Ends the cell input of the new row before the product is picked into row 0.
    editor->getItemTable()->cancelInput();
    pickItem(editor->getItemTable(), 0, "Fúrógép", "114");
    type(editor->getItemTable(), 0, InvoiceItemListTable::QUANTITY, "1");
    return editor;
  }
};

TEST_F(CheckFlowTest, TheCheckSummarisesItsMessagesAndGivesThemTheirEvents) {
  startFlows();
  // The buyer is given a bank account because the document built for this partner further down is
  // expected to bring no message at all.
  sql("update t_partner set bankaccount='22222222-33333333' where t_partner_id=2;");
  InvoiceDataWindow* editor = openNew(101);
  // Without buyer and lines: errors.
  EXPECT_EQ(1, editor->checkAll());
  runEvents();
  const Message* noLines = message(editor, "EMPTY_ITEMLIST");
  ASSERT_NE(nullptr, noLines);
  // The cast checks the kind of event as well as its presence. Row -1 means the table as a whole,
  // as there is no line to point at.
  auto* lineFocus = dynamic_cast<Korvane::ItemlistEvent*>(noLines->focusEvent);
  ASSERT_NE(nullptr, lineFocus);
  EXPECT_EQ(-1, lineFocus->row);
  // EMPTY_ITEMLIST is a row without re-check in the event table, so its message carries no check
  // action; NEW_ITEM below has one.
  EXPECT_EQ(nullptr, noLines->checkAction);
  const Message* noName = message(editor, "TO_NAME");
  ASSERT_NE(nullptr, noName);
  ASSERT_NE(nullptr, noName->focusEvent);
  EXPECT_EQ(MessageEvent::FOCUS, noName->focusEvent->type);
  // The type FOCUS, tested just above, is what allows the static_cast to FocusEvent.
  EXPECT_EQ(editor->getBuyerPanel()->getnameInput(), static_cast<Korvane::FocusEvent*>(noName->focusEvent)->widget);
  screenshot(window, "editor-check-messages");

  // With the buyer and a catalogue line the document is clean.
  InvoiceDataWindow* clean = invoiceForBuyer();
  EXPECT_EQ(0, clean->checkAll()) << ::testing::PrintToString(codes(clean));
  runEvents();
  EXPECT_TRUE(codes(clean).empty()) << ::testing::PrintToString(codes(clean));

  // A typed line is a warning with the catalogue repair and the re-check.
  addNewItem(clean);
  // The only complaint is a warning, so the answer is 2 and not the 1 of a document with errors.
  EXPECT_EQ(2, clean->checkAll());
  runEvents();
  const Message* typed = message(clean, "NEW_ITEM");
  ASSERT_NE(nullptr, typed);
  EXPECT_NE(nullptr, dynamic_cast<Korvane::IDWEvents::ItemCorrector*>(typed->repairEvent));
  EXPECT_NE(nullptr, typed->checkAction);
  auto* cell = dynamic_cast<Korvane::ItemlistEvent*>(typed->focusEvent);
  ASSERT_NE(nullptr, cell);
  // Rows count from 0: the catalogue line is row 0 and the typed one row 1. Column 0 is the column
  // the event table gives for NEW_ITEM.
  EXPECT_EQ(1, cell->row);
  EXPECT_EQ(0, cell->column);
  // The menu command answers the same.
  EXPECT_EQ(2, send(clean, FX::SEL_COMMAND, Korvane::DBForm::ID_CHECK));
}

TEST_F(CheckFlowTest, TheOutstandingBalanceIsReportedForOpenAndClosedDocuments) {
  // The setting names SETTLEMENT as a message to drop, yet the test expects the balance message
  // for each of the documents below.
  startFlows("DropMessages=SETTLEMENT,\n");
  // The documents are stored while this array is built, so all of them exist before the first
  // editor opens. In the last case an advance request is stored from inside the lambda and its id
  // becomes the base of the advance invoice.
  struct Case {
    const char* what;
    int id;
    int result;
    bool repair;
  } cases[] = {
    {"an issued invoice without settlements", stored(151), 2, true},
    {"an advance invoice", stored(104), 1, true},
    {"an advance invoice of an issued request",
     stored(104, 1, [this](Invoice& d) { d.baseInvoiceId = stored(353); }), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvoiceDataWindow* editor = openStored(c.id);
    ASSERT_NE(nullptr, editor);
    ASSERT_NE(nullptr, editor->getSettlementTable());
    EXPECT_EQ(c.result, editor->checkAll());
    runEvents();
    const Message* balance = message(editor, "SETTLEMENT");
    ASSERT_NE(nullptr, balance);
    EXPECT_EQ("A számlához 127 HUF hátralék tartozik!", str(balance->text));
    // The message level follows the result: the issued invoice answers 2 with level 0, a warning,
    // and the advance invoices answer 1 with level 1, an error.
    EXPECT_EQ(c.result == 1 ? 1u : 0u, balance->level);
    // An advance invoice based on a request gets the same error but no repair event, so the
    // pointer has to be tested before it is used.
    EXPECT_EQ(c.repair, balance->repairEvent != nullptr);
    if (balance->repairEvent) {
      EXPECT_EQ(MessageEvent::ACTION, balance->repairEvent->type);
    }
    ASSERT_NE(nullptr, balance->focusEvent);
    EXPECT_EQ(MessageEvent::FOCUS, balance->focusEvent->type);
    // Only the issued invoice is held to have no other message; for the advance invoices further
    // codes would not fail the test.
    if (c.id == cases[0].id) {
      EXPECT_EQ(std::vector<std::string>{"SETTLEMENT"}, codes(editor));
    }
    // Two refusals stand ready for what closing may ask, so nothing is saved and the documents
    // stay without settlements.
    ScriptedAnswers close({FX::MBOX_CLICKED_NO, FX::MBOX_CLICKED_NO});
    editor->onClose();
    runEvents();
  }

  // The settlement repair adds today's payment of the rest; OK stores it.
  InvoiceDataWindow* editor = openStored(cases[0].id);
  editor->checkAll();
  runEvents();
  Message* balance = message(editor, "SETTLEMENT");
  ASSERT_NE(nullptr, balance);
  // The repair is run directly on the event, past the panel. The -1 has the same meaning as in the
  // repair helper: a repair without a list of choices.
  balance->repairEvent->execute(balance, -1);
  runEvents();
  Korvane::SettlementListTable* table = editor->getSettlementTable();
  ASSERT_EQ(1, table->getNumRows());
  EXPECT_EQ("2024.03.15", str(table->getItemText(0, Korvane::SettlementListTable::DATE)));
  EXPECT_EQ("127", str(table->getItemText(0, Korvane::SettlementListTable::AMOUNT)));
  EXPECT_EQ("[" + str(editor->getInvoice()->reference) + "] - törlesztés",
            str(table->getItemText(0, Korvane::SettlementListTable::NOTICE)));
  // The repair also brings the second page of the switcher to the front; pages count from 0.
  EXPECT_EQ(1, editor->getSwitcher()->getCurrent());
  // The new row covers the full 127, so no balance is left to report even though nothing has been
  // saved yet.
  EXPECT_EQ(0, editor->checkAll());
  ScriptedAnswers none;
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // The amount shown as 127 reads back as 127.0, which is how SQLite writes a real value as text.
  EXPECT_EQ("127.0", query("select amount from t_settlement where t_invoice_1=" + std::to_string(cases[0].id) + ";"));
}

TEST_F(CheckFlowTest, TaxNumberMessagesFollowThePanelsThatCanMendThem) {
  startFlows();
  // The owner's stored number is wrong: the seller panel of an invoice is
  // disabled, so the error sends the user to the partner's record.
  sql("update t_partner set taxnr='12345678-1-23' where t_partner_id=1;");
  // The base invoice is stored while the buyer's tax number is still untouched; the next statement
  // spoils it for the new invoice only. The order matters for the correction made from this base
  // at the end.
  const int base = stored(151);
  sql("update t_partner set taxnr='87654321-1-23' where t_partner_id=2;");
  InvoiceDataWindow* editor = openNew(101);
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  editor->checkAll();
  runEvents();
  const Message* seller = message(editor, "FROM_TAXNR");
  ASSERT_NE(nullptr, seller);
  EXPECT_EQ(1u, seller->level);
  EXPECT_NE(std::string::npos, str(seller->text).find(" Kérem javítsa ki a \nBeállítások/Partnerek/Saját Kft. adatait!"));
  // A focus event would lead to a disabled panel where nothing can be typed, so there is none and
  // the text names the partner's record instead.
  EXPECT_EQ(nullptr, seller->focusEvent);
  const Message* buyer = message(editor, "TO_TAXNR");
  ASSERT_NE(nullptr, buyer);
  // The buyer panel of a new invoice can be edited, so the same kind of error does carry a focus
  // here.
  EXPECT_NE(nullptr, buyer->focusEvent);
  EXPECT_FALSE(editor->getPartnerCheckCommand()->isEnabled());
  ScriptedAnswers close({FX::MBOX_CLICKED_NO});
  editor->onClose();
  runEvents();

  // A correction of a stored invoice keeps its buyer panel disabled: no focus there.
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_SHOW_INVOICE),
                 reinterpret_cast<void*>(FX::FXival(base)));
  runEvents();
  InvoiceDataWindow* issued = last<InvoiceDataWindow>();
  send(issued, FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_CORRECTION);
  InvoiceDataWindow* correction = last<InvoiceDataWindow>();
  // The command must have opened an editor of its own; otherwise the lines below would spoil and
  // check the issued invoice.
  ASSERT_NE(issued, correction);
  // The stored invoice was made with the earlier buyer data, so the wrong number has to be put
  // into the correction's own copy.
  correction->getInvoice()->buyer->taxnr = "87654321-1-23";
  correction->checkAll();
  runEvents();
  const Message* corrected = message(correction, "TO_TAXNR");
  ASSERT_NE(nullptr, corrected);
  EXPECT_EQ(nullptr, corrected->focusEvent);
  EXPECT_FALSE(correction->getPartnerCheckCommand()->isEnabled());
}

TEST_F(CheckFlowTest, EachRepairFromThePanelMendsWhatTheNextCheckNoLongerReports) {
  startFlows();
  sql("update t_partner set bankaccount='22222222-33333333' where t_partner_id=2;");
  // The choice is the one the repair helper takes: -1 for a check box, otherwise the menu entry.
  // The mended function gets the fixture too, because many repairs have to be looked up in the
  // database.
  struct Case {
    const char* what;
    const char* code;
    std::function<void(InvoiceDataWindow*)> spoil;
    int choice;
    std::function<void(CheckFlowTest&, InvoiceDataWindow*)> mended;
  } cases[] = {
    {"deadline", "DEADLINE_WARNING",
     [](InvoiceDataWindow* e) { e->getDeadlineInput()->setValue("2024.03.14", true); }, -1,
     [](CheckFlowTest&, InvoiceDataWindow* e) {
       // Cash, the buyer's payment mode, is due at once.
       EXPECT_EQ("2024.03.15", str(e->getInvoice()->deadline));
       EXPECT_EQ("2024.03.15", str(e->getDeadlineInput()->getValue()));
     }},
    {"future date accepted", "CREATEDATE_FUTURE",
     [](InvoiceDataWindow* e) { e->getCreatedInput()->setValue("2024.03.20", true); }, 1,
     [](CheckFlowTest&, InvoiceDataWindow* e) {
       // Entry 1 keeps the date of the 20th and marks it as accepted, which is enough to silence
       // the next check. Entry 2 in the case below changes the date to today instead.
       EXPECT_EQ(Invoice::FUTUREDATE_ACCEPTED, e->getInvoice()->futureDate);
       EXPECT_EQ("2024.03.20", str(e->getInvoice()->created));
     }},
    {"future date made today", "CREATEDATE_FUTURE",
     [](InvoiceDataWindow* e) { e->getCreatedInput()->setValue("2024.03.20", true); }, 2,
     [](CheckFlowTest&, InvoiceDataWindow* e) { EXPECT_EQ("2024.03.15", str(e->getInvoice()->created)); }},
    {"the buyer's stored data loaded", "TO_CHANGED", [](InvoiceDataWindow* e) { e->getInvoice()->buyer->city = "Pécs"; },
     1, [](CheckFlowTest&, InvoiceDataWindow* e) { EXPECT_EQ("Győr", str(e->getInvoice()->buyer->city)); }},
    {"the buyer's new data stored", "TO_CHANGED", [](InvoiceDataWindow* e) { e->getInvoice()->buyer->city = "Pécs"; },
     2, [](CheckFlowTest& t, InvoiceDataWindow*) {
       EXPECT_EQ("Pécs", t.query("select city from t_partner where t_partner_id=2;"));
     }},
    {"the buyer stored as a new client", "TO_CHANGED",
     [](InvoiceDataWindow* e) { e->getInvoice()->buyer->city = "Pécs"; }, 3,
     [](CheckFlowTest& t, InvoiceDataWindow* e) {
       // The new client gets id 3 because the loop deletes partners above 2 and sets the sequence
       // back to 2 before each case.
       EXPECT_EQ(3, e->getInvoice()->buyer->getId());
       EXPECT_EQ("Vevő Bt.|Pécs", t.query("select name || '|' || city from t_partner where t_partner_id=3;"));
       // Storing as a new client must leave the original partner as it was.
       EXPECT_EQ("Győr", t.query("select city from t_partner where t_partner_id=2;"));
     }},
    {"a new partner", "TO_NEW",
     [](InvoiceDataWindow* e) {
       // An id of -1 marks a buyer who has no partner record yet.
       e->getInvoice()->buyer->setId(-1);
       e->getInvoice()->buyer->name = "Új Vevő Kft.";
       e->getInvoice()->buyer->phone = "+36 1 234 5678";
     },
     -1, [](CheckFlowTest& t, InvoiceDataWindow* e) {
       EXPECT_EQ(3, e->getInvoice()->buyer->getId());
       // In SQL, joining text with null gives null, so coalesce keeps one empty column from
       // blanking the whole string.
       EXPECT_EQ("Új Vevő Kft.||0", t.query("select name || '|' || coalesce(phone, '') || '|' || coalesce(buyer, 0) "
                                           "from t_partner where t_partner_id=3;"));
     }},
    {"the buyer role", "TO_BUYER", [](InvoiceDataWindow*) {}, -1,
     [](CheckFlowTest& t, InvoiceDataWindow*) {
       EXPECT_EQ("1", t.query("select buyer from t_partner where t_partner_id=2;"));
     }},
    {"the payment mode made the buyer's", "TO_PAYMENT",
     [](InvoiceDataWindow* e) {
       // TRUE asks the combo box to notify its target, so the editor learns of the choice as it
       // would from a user.
       e->getPaymentCombo()->setCurrentItem(e->getPaymentCombo()->findItem("Átutalás"), TRUE);
     },
     -1,
     [](CheckFlowTest& t, InvoiceDataWindow* e) {
       // Compared with the id the invoice holds, so the test does not depend on the number of the
       // payment mode.
       EXPECT_EQ(std::to_string(e->getInvoice()->paymentId),
                 t.query("select t_payment_1 from t_partner where t_partner_id=2;"));
     }},
    {"the sole trader flag", "TO_ENTREPRENEUR",
     [](InvoiceDataWindow* e) { e->getInvoice()->buyer->name = "Kovács János e.v."; }, -1,
     [](CheckFlowTest& t, InvoiceDataWindow* e) {
       EXPECT_EQ(1, e->getInvoice()->buyer->entrepreneur);
       EXPECT_EQ("1", t.query("select entrepreneur from t_partner where t_partner_id=2;"));
     }},
    {"the sole trader's name", "TO_ENTREPRENAME", [](InvoiceDataWindow* e) { e->getInvoice()->buyer->entrepreneur = 1; },
     -1, [](CheckFlowTest& t, InvoiceDataWindow* e) {
       // This repair changes the name on the invoice only; the partner's stored name stays without
       // the added wording.
       EXPECT_EQ("Vevő Bt. egyéni vállalkozó", str(e->getInvoice()->buyer->name));
       EXPECT_EQ("Vevő Bt.", t.query("select name from t_partner where t_partner_id=2;"));
     }},
    {"the country of the EU tax number", "TO_COUNTRYEUTAXNR",
     [](InvoiceDataWindow* e) { e->getInvoice()->buyer->eutaxnr = "DE123456789"; }, -1,
     [](CheckFlowTest&, InvoiceDataWindow* e) {
       // The country comes from the first two letters of the number: DE123456789 gives DE.
       EXPECT_EQ("DE", str(e->getInvoice()->buyer->countrycode));
       EXPECT_EQ("Németország", str(e->getInvoice()->buyer->countryname));
     }},
    {"a new product", "NEW_ITEM", [](InvoiceDataWindow*) {}, 1,
     [](CheckFlowTest& t, InvoiceDataWindow* e) {
       // The catalogue line is at index 0, so the typed line is at 1. After the repair its
       // catalogue id leads to the new product's record.
       const Korvane::InvoiceItem* line = e->getInvoice()->items[1];
       EXPECT_EQ(Korvane::InvoiceItem::ITEM_PRODUCT, line->itemType);
       EXPECT_EQ(std::to_string(line->catalogueId) + "|Egyedi munka|500.0|1|1|0",
                 t.query("select t_product_id || '|' || name || '|' || price || '|' || t_currency_1 || '|' || active "
                         "|| '|' || minstock from t_product where t_product_id=" +
                         std::to_string(line->catalogueId) + ";"));
       // Both reference prices take over the typed 500, so they agree with the price now stored
       // for the product.
       EXPECT_DEC("500", line->origPrice);
       EXPECT_DEC("500", line->basePrice);
     }},
    {"a new service", "NEW_ITEM", [](InvoiceDataWindow*) {}, 2,
     [](CheckFlowTest& t, InvoiceDataWindow* e) {
       const Korvane::InvoiceItem* line = e->getInvoice()->items[1];
       EXPECT_EQ(Korvane::InvoiceItem::ITEM_SERVICE, line->itemType);
       EXPECT_EQ("Egyedi munka|0", t.query("select name || '|' || vat46 from t_service where t_service_id=" +
                                           std::to_string(line->catalogueId) + ";"));
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The repairs write to the database that all cases share, so the buyer is put back to a known
    // state before each one.
    sql("update t_partner set buyer=1, city='Győr' where t_partner_id=2; delete from t_partner where t_partner_id>2;");
    sql("update sqlite_sequence set seq=2 where name='t_partner';");
    sql("update t_partner set t_payment_1=3, entrepreneur=0 where t_partner_id=2;");
    // The two cases with an empty spoil step or a missing payment mode depend on stored data. It
    // has to be removed after the reset above and before the editor loads the partner.
    if (std::string(c.code) == "TO_BUYER") sql("update t_partner set buyer=0 where t_partner_id=2;");
    if (std::string(c.code) == "TO_PAYMENT") sql("update t_partner set t_payment_1=NULL where t_partner_id=2;");
    InvoiceDataWindow* editor = invoiceForBuyer();
    // Added after the catalogue line, which is why the checks above find it at index 1.
    if (std::string(c.code) == "NEW_ITEM") addNewItem(editor);
    c.spoil(editor);
    // Proves that the message was there. Without this, the closing expectation would also hold for
    // a repair that did nothing.
    ASSERT_TRUE(reported(editor, c.code));
    repair(editor, c.code, c.choice);
    c.mended(*this, editor);
    EXPECT_FALSE(reported(editor, c.code));
    // The invoice is refused on closing, so it does not stay behind for the next case.
    ScriptedAnswers close({FX::MBOX_CLICKED_NO});
    editor->onClose();
    runEvents();
  }
}

TEST_F(CheckFlowTest, TheCurrencyRepairKeepsOrChangesTheCurrency) {
  startFlows();
  // The note's two lines must be stored before the editor is asked to add delivery items.
  const int note = stored(451, 2);
  // Choice 2 keeps the currency and choice 1 changes it. The invoices are closed unsaved, so the
  // same note can be used in both turns.
  for (int choice : {2, 1}) {
    SCOPED_TRACE(choice);
    InvoiceDataWindow* editor = openNew(101);
    pickPartner(editor->getBuyerPanel(), "Vevő", "2");
    addTypedLine(editor, "Egyedi munka", "1", "500");
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
    // One typed line and the two lines of the note.
    ASSERT_EQ(3, editor->getInvoice()->items.no());
    // A held change to euro.
    editor->getInvoice()->previousCurrency = "EUR";
    ASSERT_TRUE(reported(editor, "CHANGE_CURRENCY_ERROR"));
    repair(editor, "CHANGE_CURRENCY_ERROR", choice);
    Invoice* invoice = editor->getInvoice();
    // Either choice ends the held change, and with it the reason for the message.
    EXPECT_EQ("", str(invoice->previousCurrency));
    if (choice == 2) {
      EXPECT_EQ("HUF", str(invoice->currency));
      EXPECT_EQ(3, invoice->items.no());
    } else {
      EXPECT_EQ("EUR", str(invoice->currency));
      EXPECT_EQ(2, invoice->currencyId);
      // Changing to euro drops the two delivery lines, since 3 lines become 1. The typed line
      // stays and keeps its price of 500 unconverted.
      ASSERT_EQ(1, invoice->items.no());
      EXPECT_EQ("Egyedi munka", str(invoice->items[0]->name));
      EXPECT_DEC("500", invoice->items[0]->itemPrice);
      EXPECT_EQ("EUR", str(editor->getCurrencyCombo()->getText()));
    }
    // Lines may have gone from the model, so the table rows are compared with it again.
    expectRowsShowLines(editor);
    EXPECT_FALSE(reported(editor, "CHANGE_CURRENCY_ERROR"));
    ScriptedAnswers close({FX::MBOX_CLICKED_NO});
    editor->onClose();
    runEvents();
  }
  EXPECT_NE(0, note);
}

}
