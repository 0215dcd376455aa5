/*
 * Drives the line table of an open editor window the way a user does, with clicks, typed cells,
 * picks from the name list, keystrokes and delete commands, and then compares the cells with the
 * invoice's lines. Each test calls start() and opens an editor on a new or a stored document;
 * catalogue entries are inserted before the name list is searched for them. After ID_NEWROW the
 * tests call cancelInput() before they fill a cell. Rows and invoice lines run in parallel, so one
 * index serves both.
 */
#include "EditorTestSupport.h"
#include "FXComboBox.h"
#include "FXSmartCombo.h"
#include "DBSmartCombo.h"
#include "FXSmartList.h"
#include "PartnerPanel.h"
#include "WidgetActions.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

class LineTableTest : public EditorWindowTest {
public:
  // Joins the label texts of the summary into one string, each followed by a space and with "| "
  // for any other widget, so one search can cover a caption and its amount.
  std::string strip(InvoiceDataWindow* editor) {
    std::string texts;
    for (FX::FXWindow* cell = editor->getSummaryMatrix()->getFirst(); cell; cell = cell->getNext()) {
      if (FX::FXLabel* label = dynamic_cast<FX::FXLabel*>(cell)) texts += str(label->getText()) + " ";
      else texts += "| ";
    }
    return texts;
  }

  // A draft invoice to partner 2 holding five lines of one delivery note,
  // two of another and two entered lines, all stored.
  int draftWithDeliveries() {
    // The first note must be the one with five lines and be read first, since the group names
    // further down are given by position.
    const int firstNote = stored(451, 5);
    const int secondNote = stored(451, 2);
    std::vector<int> noteLines;
    for (int note : {firstNote, secondNote}) {
      const std::string ids = query("select group_concat(t_invoiceitem_id) from t_invoiceitem where t_invoice_1=" +
                                    std::to_string(note));
      // The ids arrive as one comma-separated text; the first empty section marks its end.
      for (int i = 0;; i++) {
        const FX::FXString part = FX::FXString(ids.c_str()).section(',', i);
        if (part.empty()) break;
        noteLines.push_back(FX::FXIntVal(part));
      }
    }
    // stored() supplies the two entered lines, and the callback adds the seven delivery lines to
    // the same invoice.
    return stored(101, 2, [&](Invoice& invoice) {
      for (size_t i = 0; i < noteLines.size(); i++) {
        InvoiceItem* line = new InvoiceItem(&invoice);
        line->setName(FX::FXStringFormat("Szállított %d", int(i)));
        line->setItemPrice(dec("10"));
        line->setQuantity(dec("1"));
        line->setVATName("27%");
        line->sourceType = InvoiceItem::SOURCE_DELIVERY;
        // Links the line to the delivery line it came from.
        line->setInvoiceItem(noteLines[i]);
        // The group name is what the delete question quotes, and the deletion test searches for
        // that wording.
        line->groupName = i < 5 ? "A(z) első szállítólevélből" : "A(z) második szállítólevélből";
        invoice.addInvoiceItem(line);
      }
    });
  }
};

TEST_F(LineTableTest, AClickOnTheEmptyTableAddsAnEnteredLine) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  InvoiceItemListTable* table = editor->getItemTable();
  // Set before the click because the new line must copy it from the invoice.
  editor->getInvoice()->novat = Invoice::NOVAT_INTRA_COMMUNITY;
  click(table);
  ASSERT_EQ(1, table->getNumRows());
  ASSERT_EQ(1, editor->getInvoice()->items.no());
  const InvoiceItem* line = editor->getInvoice()->items[0];
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, line->sourceType);
  EXPECT_EQ(Invoice::NOVAT_INTRA_COMMUNITY, line->novat);
  // The row header holds the line's id. A line not stored yet has a negative one, so a leading
  // minus marks it as new.
  EXPECT_EQ('-', table->getRowText(0)[0]);
  // A second click on a table with rows adds nothing.
  table->cancelInput();
  click(table);
  EXPECT_EQ(1, table->getNumRows());
}

TEST_F(LineTableTest, TypedCellsBecomeTheLineAndTheTotals) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  InvoiceItemListTable* table = editor->getItemTable();
  EXPECT_EQ(0, send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW));
  ASSERT_EQ(1, table->getNumRows());
  table->cancelInput();
  // No entry is picked from the list, so the name alone makes this a free-text line.
  type(table, 0, InvoiceItemListTable::NAME, "Egyedi munka");
  type(table, 0, InvoiceItemListTable::QUANTITY, "3");
  type(table, 0, InvoiceItemListTable::PRICE, "1 000,5");
  const InvoiceItem* line = editor->getInvoice()->items[0];
  EXPECT_EQ("Egyedi munka", str(line->name));
  EXPECT_EQ(InvoiceItem::ITEM_NONE, line->itemType);
  EXPECT_DEC("3", line->quantity);
  EXPECT_DEC("1000.5", line->itemPrice);
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, line->priceType);
  EXPECT_EQ("1 000.5", str(table->getItemText(0, InvoiceItemListTable::PRICE)));
  // 3 x 1000.5, shown with a space between the thousands. The price cell likewise turns the typed
  // comma into a point.
  EXPECT_EQ("3 001.5", str(table->getItemText(0, InvoiceItemListTable::NET)));
  // A free-text line keeps its unit and tariff code editable; net and VAT never are.
  auto editable = [&](int column) {
    return static_cast<Korvane::DBTableItem*>(table->getItem(0, column))->isEditable();
  };
  EXPECT_TRUE(editable(InvoiceItemListTable::VTSZ));
  EXPECT_FALSE(editable(InvoiceItemListTable::NET));
  EXPECT_FALSE(editable(InvoiceItemListTable::VAT_VALUE));

  // Letters and overlong numbers end as the line's value again.
  type(table, 0, InvoiceItemListTable::QUANTITY, "három");
  EXPECT_DEC("3", line->quantity);
  EXPECT_EQ("3", str(table->getItemText(0, InvoiceItemListTable::QUANTITY)));
  // A lone minus sign is no number, so the price must come back unchanged.
  type(table, 0, InvoiceItemListTable::PRICE, "-");
  EXPECT_DEC("1000.5", line->itemPrice);
  expectRowsShowLines(editor);
  EXPECT_NE(std::string::npos, strip(editor).find("Számlaérték ÁFA nélkül: 3 001.5 HUF")) << strip(editor);
}

// The list ids carry a kind digit before the catalogue id: 114 is product 14, 27 is service 7 and
// 39 is suite 9. The product costs 100 euros and the document is in forints, so the line gets 100
// x 293 = 29300.
TEST_F(LineTableTest, AProductPickedByNameFillsItsLineInTheDocumentCurrency) {
  start();
  sql("insert into t_product (t_product_id, active, name, description, vtsz, t_measure_1, t_vatrate_1, price, "
      "t_currency_1) values (14, 1, 'Fúrógép', 'Ütvefúró 800 W', '8467', 9, 15, 100, 2);");
  InvoiceDataWindow* editor = openNew(101);
  InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  pickItem(table, 0, "Fúró", "114");
  const InvoiceItem* line = editor->getInvoice()->items[0];
  EXPECT_EQ(InvoiceItem::ITEM_PRODUCT, line->itemType);
  EXPECT_EQ(14, line->catalogueId);
  EXPECT_EQ("Fúrógép", str(line->name));
  EXPECT_EQ("8467", str(table->getItemText(0, InvoiceItemListTable::VTSZ)));
  EXPECT_EQ("db", str(table->getItemText(0, InvoiceItemListTable::UNIT)));
  EXPECT_EQ("27%", str(table->getItemText(0, InvoiceItemListTable::VAT)));
  EXPECT_DEC("29300", line->itemPrice);
  EXPECT_EQ("EUR", str(line->origCurrency));
  EXPECT_EQ("29 300", str(table->getItemText(0, InvoiceItemListTable::PRICE)));
  EXPECT_EQ("0", str(table->getItemText(0, InvoiceItemListTable::GROSS)));  // no quantity yet
  // A catalogue line keeps its unit and tariff code as the catalogue has them.
  EXPECT_FALSE(static_cast<Korvane::DBTableItem*>(table->getItem(0, InvoiceItemListTable::VTSZ))->isEditable());
  type(table, 0, InvoiceItemListTable::QUANTITY, "2");
  // 2 x 29300 = 58600 net, and with 27% VAT 74422.
  EXPECT_EQ("74 422", str(table->getItemText(0, InvoiceItemListTable::GROSS)));

  // Services and suites fill their lines the same way.
  sql("insert into t_service (t_service_id, active, name, szj, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(7, 1, 'Szerelés', '4321', 3, 15, 8000, 1);");
  sql("insert into t_suite (t_suite_id, active, name, szj, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(9, 1, 'Szerelőcsomag', '8205', 13, 8, 12000, 1);");
  struct Case { const char* text; const char* id; InvoiceItem::ITEM_TYPE type; int catalogue; const char* unit; };
  const Case cases[] = {{"Szerel", "27", InvoiceItem::ITEM_SERVICE, 7, "óra"},
                        {"Szerelő", "39", InvoiceItem::ITEM_SUITE, 9, "doboz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
    // A new row goes to the end of the table, so the last row is the one to fill.
    const int row = table->getNumRows() - 1;
    pickItem(table, row, c.text, c.id);
    const InvoiceItem* picked = editor->getInvoice()->items[row];
    EXPECT_EQ(c.type, picked->itemType);
    EXPECT_EQ(c.catalogue, picked->catalogueId);
    EXPECT_EQ(c.unit, str(table->getItemText(row, InvoiceItemListTable::UNIT)));
  }
  expectRowsShowLines(editor);
}

TEST_F(LineTableTest, ANewInvoiceWithABuyerAndThreeLines) {
  start();
  sql("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(14, 1, 'Fúrógép', '8467', 9, 15, 24990, 1), (15, 1, 'Fúrószár készlet', '8207', 13, 15, 3490, 1);");
  InvoiceDataWindow* editor = openNew(101);
  Korvane::DBSmartCombo* name = editor->getBuyerPanel()->getnameInput();
  // Picks the buyer as a user would: type part of the name, load the matches, select the entry.
  // The list's command is then sent to the combo by hand in place of the click.
  name->setText("Vevő");
  name->loadItems(false);
  ASSERT_TRUE(name->getList()->setSelectedItemId("2"));
  name->handle(name->getList(), FXSEL(FX::SEL_COMMAND, FXExt::FXSmartCombo::ID_LIST), nullptr);
  // Lets whatever the choice has queued run before the lines are entered.
  runEvents();
  InvoiceItemListTable* table = editor->getItemTable();
  const char* products[][3] = {{"Fúrógép", "114", "2"}, {"Fúrószár", "115", "5"}};
  for (int row = 0; row < 3; row++) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
    // The first two rows come from the catalogue, the third is typed freely and so needs its own
    // price.
    if (row < 2) {
      pickItem(table, row, products[row][0], products[row][1]);
      type(table, row, InvoiceItemListTable::QUANTITY, products[row][2]);
    } else {
      type(table, row, InvoiceItemListTable::NAME, "Kiszállítás");
      type(table, row, InvoiceItemListTable::QUANTITY, "1");
      type(table, row, InvoiceItemListTable::PRICE, "4500");
    }
  }
  expectRowsShowLines(editor);
  // The net total is 2 x 24990 + 5 x 3490 + 4500 = 71930. The first line's gross below is 49980 x
  // 1.27.
  EXPECT_DEC("71930", editor->getInvoice()->value);
  EXPECT_EQ("63 474.6", str(table->getItemText(0, InvoiceItemListTable::GROSS)));
  screenshot(window, "editor-invoice-three-lines");
}

// One run of the deletion test: the answer to the question about the delivery note, the answer to
// the one about the entered line, and the rows that must be gone afterwards. The answers are given
// in this order.
struct DeleteCase {
  const char* what;
  FX::FXuint deliveryAnswer;
  FX::FXuint enteredAnswer;
  std::vector<int> removedRows;  // of the nine, in the draft's line order
};

// The selection covers entered row 1 and rows 2 to 4 of the first note. For the note, Yes removes
// just the selected rows, No removes the whole note including the unselected rows 5 and 6, and
// Cancel keeps it. The entered row is asked about separately, so the two answers act
// independently.
TEST_F(LineTableTest, DeletingAsksPerDeliveryNoteAndRemovesExactlyTheAnsweredRows) {
  start();
  // One draft serves all cases: the editor is closed without a save, so the next case finds all
  // nine rows again.
  const int draft = draftWithDeliveries();
  // Rows 0 and 1 are entered, 2 to 6 the first note, 7 and 8 the second.
  const DeleteCase cases[] = {
    {"only the selected lines of the note", FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES, {1, 2, 3, 4}},
    {"the whole note", FX::MBOX_CLICKED_NO, FX::MBOX_CLICKED_YES, {1, 2, 3, 4, 5, 6}},
    {"nothing of the note", FX::MBOX_CLICKED_CANCEL, FX::MBOX_CLICKED_NO, {}},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    InvoiceDataWindow* editor = openStored(draft);
    InvoiceItemListTable* table = editor->getItemTable();
    ASSERT_EQ(9, table->getNumRows());
    std::vector<int> ids;
    // The ids are collected before the deletion because the row positions shift afterwards.
    for (int row = 0; row < 9; row++) ids.push_back(FX::FXIntVal(table->getRowText(row)));
    ASSERT_EQ(InvoiceItem::SOURCE_DELIVERY, editor->getInvoice()->items[3]->sourceType);
    table->selectRange(1, 4, 0, 8, FALSE);
    // Has to exist before the command is sent, since the questions are put while send() is still
    // running.
    ScriptedAnswers answers({c.deliveryAnswer, c.enteredAnswer});
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW);
    EXPECT_TRUE(answers.allAnswered());
    ASSERT_EQ(2u, answers.asked.size());
    EXPECT_EQ(FX::MBOX_YES_NO_CANCEL, answers.asked[0].buttons);
    EXPECT_NE(std::string::npos, answers.asked[0].text.find("A(z) első szállítólevélből beillesztett tételek"));
    EXPECT_EQ("Törlés a listából (figyelmeztetés)", answers.asked[1].caption);

    std::vector<int> removed;
    for (int row : c.removedRows) removed.push_back(ids[size_t(row)]);
    std::vector<int> recorded = table->getDeletedLineIds();
    // Only the recorded ids are sorted. The expected ones stay in row order, so the comparison
    // counts on the draft's ids rising from row to row.
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(removed, recorded);
    EXPECT_EQ(9 - int(c.removedRows.size()), table->getNumRows());
    std::set<int> left(ids.begin(), ids.end());
    for (int id : removed) left.erase(id);
    // The row count alone would not show a wrong row being removed, so every row left must carry
    // an id that was meant to stay.
    for (int row = 0; row < table->getNumRows(); row++) EXPECT_EQ(1u, left.count(FX::FXIntVal(table->getRowText(row))));
    expectRowsShowLines(editor);
    editor->onClose();
    // Lets the window finish closing before the same draft is opened again.
    runEvents();
  }
}

TEST_F(LineTableTest, NewRowsLeaveNoIdToDeleteAndTheSecondNoteIsAskedOnItsOwn) {
  start();
  InvoiceDataWindow* editor = openStored(draftWithDeliveries());
  InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  ASSERT_EQ(10, table->getNumRows());
  // Rows 6 to 9: the last line of the first note, both of the second, the new row.
  table->selectRange(6, 9, 0, 8, FALSE);
  // One answer each for the first note, the second note and the rows that belong to no note.
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW);
  EXPECT_EQ(3u, answers.asked.size());
  EXPECT_EQ(6, table->getNumRows());
  // Four rows go but only three ids are recorded: the new row was never stored, so there is
  // nothing to delete for it.
  EXPECT_EQ(3u, table->getDeletedLineIds().size());
  for (int id : table->getDeletedLineIds()) EXPECT_GT(id, 0);
  expectRowsShowLines(editor);
}

// Keys typed as the user types them: to the main window, which hands them
// to the focused widget; the table opens the cell's editor at the first.
class TypedChoiceTest : public LineTableTest {
public:
  // Sends one keystroke per character, not per byte. inc(0) gives the byte position of the next
  // character, and the loop moves on by the character's length in bytes, so "Kés" is three
  // keystrokes although it has four bytes in UTF-8.
  void typeKeys(const std::string& keys) {
    for (size_t i = 0; i < keys.size();) {
      const FX::FXString character = FX::FXString(keys.c_str() + i).left(FX::FXString(keys.c_str() + i).inc(0));
      keyStroke(window, FX::fxucs2keysym(character.wc(0)), character);
      i += size_t(character.length());
    }
  }
  // The choices the editor of the current cell offers, in their order.
  std::vector<std::string> offered(FX::FXTable* table) {
    auto* combo = findWidget<FXExt::FXComboBox>(table);
    std::vector<std::string> names;
    // Without an open cell editor the combo is null and the list stays empty.
    for (FX::FXint i = 0; combo && i < combo->getNumItems(); i++) names.push_back(str(combo->getItemText(i)));
    return names;
  }
};

// Successive keys must build up one search text instead of each starting a new one. The cases
// share one line of 2 x 1000 net, so a refused text leaves the rate of the case before: "29" first
// matches a choice with its 2, but the 9 matches none and 18% stays. The order of the cases
// therefore matters.
TEST_F(TypedChoiceTest, KeysTypedIntoAChoiceCellOrComboNameOneChoiceTogether) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  type(table, 0, InvoiceItemListTable::NAME, "Munka");
  type(table, 0, InvoiceItemListTable::QUANTITY, "2");
  type(table, 0, InvoiceItemListTable::PRICE, "1000");
  const InvoiceItem* line = editor->getInvoice()->items[0];
  const struct {
    const char* keys;
    const char* vat;  // the line's rate after Enter
    const char* gross;
  } cases[] = {
    {"27", "27%", "2540"}, {"5", "5%", "2100"}, {"18", "18%", "2360"},
    // A text no choice starts with leaves the cell as it was, also after a first key that matched.
    {"29", "18%", "2360"}, {"x", "18%", "2360"}, {"20", "20%", "2400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // The keys go to the main window, so the cell must be current and the table focused before any
    // are sent.
    table->setCurrentItem(0, InvoiceItemListTable::VAT);
    table->setFocus();
    typeKeys(c.keys);
    if (std::string(c.keys) == "27") {
      // The stored order, not one made for the search.
      EXPECT_EQ((std::vector<std::string>{"0%", "18%", "20%", "25%", "27%", "5%", "Mentes"}), offered(table));
      runEvents();
      screenshot(window, "editor-typed-vat");
    }
    keyStroke(window, KEY_Return, "\r");
    runEvents();
    EXPECT_EQ(nullptr, findWidget<FXExt::FXComboBox>(table));
    EXPECT_EQ(c.vat, str(line->vatName));
    EXPECT_EQ(c.vat, str(table->getItemText(0, InvoiceItemListTable::VAT)));
    // The stored id has to name the same rate as the text, or the line would show one rate and
    // save another.
    EXPECT_EQ(c.vat, query("select name from t_vatrate where t_vatrate_id=" + std::to_string(line->vatId)));
    EXPECT_DEC(c.gross, line->grossValue);
  }

  // The document's own combos: the payment mode and the currency.
  const struct {
    Korvane::DBComboBox* combo;
    const char* keys;
    const char* shown;
  } combos[] = {
    {editor->getPaymentCombo(), "Kés", "Készpénz"}, {editor->getPaymentCombo(), "Átx", "Készpénz"},
    {editor->getCurrencyCombo(), "EU", "EUR"}, {editor->getCurrencyCombo(), "HUF", "HUF"},
  };
  for (const auto& c : combos) {
    SCOPED_TRACE(c.keys);
    c.combo->setFocus();
    typeKeys(c.keys);
    // Fires the combo's lookup timer at once instead of waiting for it to run out.
    KorvaneTest::fireTimeout(&app(), c.combo, FXExt::FXComboBox::ID_LOOKUP_TIMER);
    runEvents();
    EXPECT_EQ(c.shown, str(c.combo->getText()));
  }
  // "Átx" matches no payment mode and leaves the earlier choice, and the currency goes to EUR and
  // back, so the invoice must end with the last accepted choice of each combo.
  EXPECT_EQ("Készpénz", str(editor->getInvoice()->payment));
  EXPECT_EQ("HUF", str(editor->getInvoice()->currency));
}

}
