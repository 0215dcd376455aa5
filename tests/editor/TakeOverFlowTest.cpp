/*
 * Drives an open invoice editor through the commands that take over lines from delivery notes and
 * advance invoices, then compares the invoice's item list with the table's rows. Each test calls
 * startFlows() first, stores source documents if it needs them, opens an invoice for the buyer and
 * sends it the selectors a menu would send. A ScriptedAnswers object on the stack supplies the
 * replies to message boxes and records what was asked, so one without replies shows that no box
 * came up. Taking over is expected to replace earlier taken-over lines of the same kind, which is
 * why several tests send a command twice.
 */
#include "FlowTestSupport.h"
#include "InsideModal.h"

#include <gtest/gtest.h>

#include <set>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

class TakeOverFlowTest : public FlowTest {
public:
  // An issued delivery note of the buyer with `lines` lines in `currency`.
  int deliveryNote(int lines, const char* currency = "HUF") {
    // The currency text and its id are set together so that they agree: "EUR" gets id 2 and any
    // other text gets 1, so a third currency would need its own id here.
    return stored(451, lines, [currency](Invoice& note) {
      note.currency = currency;
      note.currencyId = std::string(currency) == "EUR" ? 2 : 1;
    });
  }
  // An issued advance invoice of the buyer with an open advance of 127.
  int advanceInvoice() {
    // The line is marked as an advance in both itemType and sourceType; groups() looks only at the
    // latter.
    const int id = stored(154, 1, [](Invoice& advance) {
      advance.items[0]->itemType = InvoiceItem::ITEM_ADVANCE;
      advance.items[0]->sourceType = InvoiceItem::SOURCE_ADVANCE;
    });
    // The row is inserted only when the invoice has none in t_advance yet, so an advance already
    // recorded while storing is not counted twice.
    sql("insert into t_advance (t_invoice_1, value) select " + std::to_string(id) +
        ", 127 where not exists (select 1 from t_advance where t_invoice_1=" + std::to_string(id) + ");");
    return id;
  }
  // The buyer has to be picked before any take-over, because the search is narrowed to the
  // invoice's buyer, as the "nothing found" texts below show.
  InvoiceDataWindow* invoiceForBuyer() {
    InvoiceDataWindow* editor = openNew(101);
    pickPartner(editor->getBuyerPanel(), "Vevő", "2");
    return editor;
  }
  // A multiset ignores the order of the lines but keeps repeats: a note with two lines must give
  // its group name twice.
  static std::multiset<std::string> groups(InvoiceDataWindow* editor, InvoiceItem::ITEM_SOURCE_TYPE source) {
    std::multiset<std::string> names;
    for (FX::FXint i = 0; i < editor->getInvoice()->items.no(); i++)
      if (editor->getInvoice()->items[i]->sourceType == source) names.insert(str(editor->getInvoice()->items[i]->groupName));
    return names;
  }
};

// The invoice is in HUF, so the EUR note must stay out. What remains is 1 typed line, 2 from the
// first note and 1 from the second, 4 in all.
TEST_F(TakeOverFlowTest, DeliveryNoteLinesComeOncePerRunInTheDocumentsCurrency) {
  startFlows();
  const int first = deliveryNote(2);
  const int second = deliveryNote(1);
  deliveryNote(1, "EUR");
  auto reference = [this](int id) { return query("select reference from t_invoice where t_invoice_id=" + std::to_string(id) + ";"); };
  // Builds the expected group name from the stored reference, so the test doesn't depend on how
  // references are numbered. The date is fixed and must match the one the stored notes carry.
  auto group = [&](int id) {
    return "A(z) " + reference(id) + " azonosítójú, 2024.03.15. keltezésű szállítólevélből";
  };
  InvoiceDataWindow* editor = invoiceForBuyer();
  addTypedLine(editor, "Egyedi munka", "1", "500");
  EXPECT_TRUE(editor->deliveryMenuItemEnabled());
  // The second run must end with the same 4 lines. If it added instead of replacing, there would
  // be 1 + 3 + 3 = 7.
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    ScriptedAnswers none;
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ((std::multiset<std::string>{group(first), group(first), group(second)}),
              groups(editor, InvoiceItem::SOURCE_DELIVERY));
    EXPECT_EQ(4, editor->getInvoice()->items.no());
    expectRowsShowLines(editor);
  }
  // Stored as a draft and opened again: the stored lines' ids wait for the save.
  ScriptedAnswers keep({FX::MBOX_CLICKED_YES});
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
  // std::stoi needs a number, so the YES given to the closing question must already have stored
  // the draft.
  const int draft = std::stoi(query("select t_invoice_id from t_invoice where t_invoicestatus_1=101;"));
  // Collects, in ascending order and joined by commas, the ids of the draft's lines whose
  // t_invoiceitem_1 is positive. These are the lines the next take-over has to replace.
  const std::string storedLines = query("select group_concat(t_invoiceitem_id) from (select t_invoiceitem_id from "
                                        "t_invoiceitem where t_invoice_1=" + std::to_string(draft) +
                                        " and t_invoiceitem_1 is not null and t_invoiceitem_1 > 0 order by 1);");
  editor = openStored(draft);
  ASSERT_NE(nullptr, editor);
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
  // This is a copy, so sorting it leaves the table's own list alone. Sorting as numbers matches
  // the order of the query; sorted as text, 10 would come before 9.
  std::vector<int> deleted = editor->getItemTable()->getDeletedLineIds();
  std::sort(deleted.begin(), deleted.end());
  std::string shown;
  for (int id : deleted) shown += (shown.empty() ? "" : ",") + std::to_string(id);
  EXPECT_EQ(storedLines, shown);
  expectRowsShowLines(editor);
}

// No source document is stored here, so both commands come up empty. The delivery text names
// supplier, buyer and currency, the advance text only buyer and currency.
TEST_F(TakeOverFlowTest, TakeOversThatFindNothingSayWhatTheyLookedFor) {
  startFlows();
  InvoiceDataWindow* editor = invoiceForBuyer();
  struct Case {
    FX::FXSelector command;
    const char* caption;
    const char* text;
  } cases[] = {
    {InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS, "Tételek hozzáadása szállítólevelek alapján",
     "Nem találtam \"úton levő\" szállítólevelet\n   - Saját Kft. szállítóhoz,\n   - Vevő Bt. vevőhöz,\n   - HUF "
     "pénznemben!\n"},
    {InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS, "Tételek hozzáadása előlegszámlák alapján",
     "Nem találtam \"fel nem használt\" előlegszámlát\n   - Vevő Bt. vevőhöz,\n   - HUF pénznemben!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, c.command);
    // An ASSERT rather than an EXPECT, because asked[0] below must exist.
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ(c.caption, box.asked[0].caption);
    EXPECT_EQ(c.text, box.asked[0].text);
  }
  // A reverse-charge invoice offers neither.
  editor->getInvoice()->novat = Invoice::NOVAT_REVERSE_CHARGE;
  for (FX::FXSelector command : {InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS, InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS}) {
    // The entry is handed to the editor's update handler as the sender, which gives the enabled
    // state at once instead of waiting for the event loop to update the menu.
    FX::FXMenuCommand entry(window->getMenuBar(), "entry", nullptr, editor, command, FX::MENU_AUTOGRAY);
    editor->handle(&entry, FXSEL(FX::SEL_UPDATE, command), nullptr);
    EXPECT_FALSE(entry.isEnabled()) << command;
  }
}

TEST_F(TakeOverFlowTest, AdvanceLinesReplaceTheEarlierOnesRowForRow) {
  startFlows();
  const int advance = advanceInvoice();
  // A new invoice holding an advance line that lost its source line, as a
  // follow-up's copy of its base document's lines does.
  InvoiceDataWindow* editor = invoiceForBuyer();
  addTypedLine(editor, "Csavar", "1", "100");
  // The copied line gets no source line id, so the take-over can recognise it only by its type and
  // source. It is added to the invoice and then given a table row, because the two must stay in
  // step.
  InvoiceItem* copied = new InvoiceItem(editor->getInvoice());
  copied->setName("Régi előleg");
  copied->setQuantity(dec("1"));
  copied->setItemPrice(dec("-50"));
  copied->setVATName("27%");
  copied->sourceType = InvoiceItem::SOURCE_ADVANCE;
  copied->itemType = InvoiceItem::ITEM_ADVANCE;
  editor->getInvoice()->addInvoiceItem(copied);
  editor->addItemRow(copied);
  ASSERT_EQ(2, editor->getItemTable()->getNumRows());
  // The first run replaces the copied line, the second replaces the line the first one made.
  // Either way the typed line stays at index 0 and one advance line follows it.
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    ScriptedAnswers none;
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS);
    EXPECT_TRUE(none.asked.empty());
    const Invoice* invoice = editor->getInvoice();
    ASSERT_EQ(2, invoice->items.no());
    EXPECT_EQ("Csavar", str(invoice->items[0]->name));
    EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, invoice->items[1]->sourceType);
    // A price below zero makes the line a deduction. The copied line was negative too, so it is
    // the group name checked next that proves the line is a new one.
    EXPECT_TRUE(invoice->items[1]->itemPrice < FXExt::FXDecimal(0, 0, 4));
    EXPECT_EQ("A(z) " + query("select reference from t_invoice where t_invoice_id=" + std::to_string(advance) + ";") +
                  " azonosítójú, 2024.03.15. keltezésű előlegszámlából",
              str(invoice->items[1]->groupName));
    expectRowsShowLines(editor);
  }
  // The advance used up: the earlier deduction goes, and the box says so.
  sql("update t_advance set value=0;");
  ScriptedAnswers box({FX::MBOX_CLICKED_OK});
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS);
  EXPECT_EQ(std::vector<std::string>{"Tételek hozzáadása előlegszámlák alapján"}, box.captions());
  EXPECT_EQ(1, editor->getInvoice()->items.no());
  expectRowsShowLines(editor);
}

// Each case starts with 3 lines, 1 typed and 2 from the note. YES drops the 2 and leaves 1; NO
// keeps all 3, leaves novat at 0 and takes the tick off again.
TEST_F(TakeOverFlowTest, ReverseChargeAsksBeforeDroppingTheTakenOverLines) {
  startFlows();
  deliveryNote(2);
  struct Case {
    FX::FXuint answer;
    int lines;
    int novat;
    bool checked;
  } cases[] = {{FX::MBOX_CLICKED_YES, 1, Invoice::NOVAT_REVERSE_CHARGE, true}, {FX::MBOX_CLICKED_NO, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    InvoiceDataWindow* editor = invoiceForBuyer();
    addTypedLine(editor, "Egyedi munka", "1", "500");
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS);
    ASSERT_EQ(3, editor->getInvoice()->items.no());
    // The selector goes straight to the editor, so the box doesn't toggle itself. It is ticked by
    // hand to let the NO case show that the editor unticks it.
    editor->getReverseChargeCheck()->setCheck(TRUE);
    ScriptedAnswers question({c.answer});
    // The data pointer carries the new state of the check box, as FOX passes it: non-null for on,
    // null for off.
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_REVERSE_VAT, reinterpret_cast<void*>(1));
    ASSERT_EQ(1u, question.asked.size());
    EXPECT_EQ("Fordított ÁFA beállítása  (figyelmeztetés)", question.asked[0].caption);
    EXPECT_EQ(c.lines, editor->getInvoice()->items.no());
    EXPECT_EQ(c.novat, editor->getInvoice()->novat);
    EXPECT_EQ(c.checked, editor->getReverseChargeCheck()->getCheck() == TRUE);
    expectRowsShowLines(editor);
    // Switching off asks nothing.
    ScriptedAnswers none;
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_REVERSE_VAT, nullptr);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(0, editor->getInvoice()->novat);
    // NO answers the question asked on closing, and the pending events are run before the next
    // case opens another editor.
    ScriptedAnswers close({FX::MBOX_CLICKED_NO});
    editor->onClose();
    runEvents();
  }
}

TEST_F(TakeOverFlowTest, APercentageAllowanceAndAPriceResetActOnTheChosenCatalogueLines) {
  startFlows();
  sql("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, t_currency_1, "
      "inventory) values (14, 1, 'Fúrógép', '8467', 9, 15, 1000, 1, 0);");
  InvoiceDataWindow* editor = invoiceForBuyer();
  InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  pickItem(table, 0, "Fúrógép", "114");
  type(table, 0, InvoiceItemListTable::QUANTITY, "1");
  addTypedLine(editor, "Egyedi munka", "1", "500");
  // Both rows are selected, so the typed line's unchanged 500 shows that it was skipped and not
  // merely left unchosen.
  table->selectRange(0, 1, 0, InvoiceItemListTable::COLUMNS - 1, TRUE);
  table->setCurrentItem(0, 0);
  // Must be set up before the command is sent, because send() doesn't return until the dialog
  // closes. The callback fills in the dialog while it is open.
  InsideModal percent(&app(), true, [](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Tételhez tartozó kedvezmény", str(dialog->getTitle()));
    // Goes down the whole widget tree and writes 10 into each text field, so the test needs no
    // access to the dialog's members. A std::function is used because the lambda has to call
    // itself.
    std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* w) {
      for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext()) {
        if (auto* field = dynamic_cast<FX::FXTextField*>(child)) field->setText("10");
        walk(child);
      }
    };
    walk(dialog);
  });
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_ITEM_ALLOWANCE);
  EXPECT_TRUE(percent.ran);
  const Invoice* invoice = editor->getInvoice();
  // 10 percent off 1000 gives 900, and with the untouched 500 the total is 1400. The price also
  // becomes fixed; the reset below brings back the product's 1000 and a total of 1500.
  EXPECT_DEC("900", invoice->items[0]->itemPrice);
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, invoice->items[0]->priceType);
  EXPECT_EQ("900", str(table->getItemText(0, InvoiceItemListTable::PRICE)));
  EXPECT_DEC("500", invoice->items[1]->itemPrice);
  EXPECT_DEC("1400", invoice->value);

  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_RESET_ITEM_PRICE);
  EXPECT_DEC("1000", invoice->items[0]->itemPrice);
  EXPECT_DEC("1500", invoice->value);

  // The entries: reset shown on a catalogue line, hidden on a typed one;
  // the allowance switch never without price providers.
  FX::FXMenuCommand reset(window->getMenuBar(), "reset", nullptr, editor, InvoiceDataWindow::ID_RESET_ITEM_PRICE);
  FX::FXMenuCheck allowance(window->getMenuBar(), "allowance", editor, InvoiceDataWindow::ID_ENABLE_ALLOWANCE);
  // The update handler goes by the current row, so moving it from the catalogue line to the typed
  // one is enough to hide the reset entry.
  for (int row : {0, 1}) {
    table->setCurrentItem(row, 0);
    editor->handle(&reset, FXSEL(FX::SEL_UPDATE, InvoiceDataWindow::ID_RESET_ITEM_PRICE), nullptr);
    editor->handle(&allowance, FXSEL(FX::SEL_UPDATE, InvoiceDataWindow::ID_ENABLE_ALLOWANCE), nullptr);
    EXPECT_EQ(row == 0, reset.shown() == TRUE) << row;
    EXPECT_FALSE(allowance.shown()) << row;
  }
}

}
