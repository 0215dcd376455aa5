/*
 * Checks what editing one cell does to the invoice line behind it and to the texts the row then
 * shows. Each edit passes through edit(), which gives a LineCellEdit the fixture's invoice and a
 * Row, a plain in-memory form of the table row. The pipeline reads the typed text, the chosen
 * record and the selected ids from the Row, changes the line, and writes the accepted or restored
 * text back. Loops add one line per case to the same invoice, so they edit row items.no() - 1.
 */
#include "EditorCalculation.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "LineCellEdit.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::LineCellEdit;
using KorvaneTest::dec;
using KorvaneTest::str;

namespace {

// A row of the line table: nine texts and the choices of the unit and VAT cells.
class Row : public Korvane::LineCells {
public:
  // The columns are, from 0: name, price, quantity, unit, vtsz and VAT, then two that rowOf leaves
  // empty, and the gross value in 8.
  std::vector<FX::FXString> cells = std::vector<FX::FXString>(9);
  // The tab-separated record of a picked catalogue entry. Empty means the name was typed by hand.
  FX::FXString record;
  std::map<int, int> selected;
  std::map<int, std::map<int, FX::FXString>> choices;
  // Starts as a text no edit writes, so a note cleared to "" can be told from one that was never
  // set.
  FX::FXString note = "unset";
  // Keeps every call in order, so a test can check the number of calls as well as the flag.
  std::vector<bool> newItems;

  FX::FXString text(int column) const override { return cells[size_t(column)]; }
  void setText(int column, const FX::FXString& text) override { cells[size_t(column)] = text; }
  FX::FXString chosenRecord() const override { return record; }
  // An id outside the column's choices is ignored and leaves both id and text as they were. A
  // known id changes the two together, so they can't drift apart.
  void selectId(int column, int id) override {
    auto found = choices[column].find(id);
    if (found == choices[column].end()) return;
    selected[column] = id;
    cells[size_t(column)] = found->second;
  }
  int selectedId(int column) const override {
    auto found = selected.find(column);
    // 0 stands for nothing chosen.
    return found == selected.end() ? 0 : found->second;
  }
  void setNote(const FX::FXString& comment) override { note = comment; }
  void setNewItem(bool freeText) override { newItems.push_back(freeText); }
};

class LineCellEditTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  Invoice* invoice = nullptr;

  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    invoice = new Invoice(0);
    // Edits are refused on a closed document, so each test starts with an open one.
    invoice->status = Invoice::OPEN_INVOICE;
    invoice->init(db);
    invoice->loadInvoice(db);
  }
  void TearDown() override {
    // The invoice goes first, while the base fixture is still up, in the reverse order of SetUp.
    delete invoice;
    InvoiceDatabaseTest::TearDown();
  }

  // selectId accepts only the ids listed here, so a test that uses another unit or VAT rate must
  // add it first.
  Row row() {
    Row r;
    r.choices[3] = {{9, "db"}, {26, "kg"}, {3, "óra"}};
    r.choices[5] = {{15, "27%"}, {8, "25%"}, {9, "0%"}};
    return r;
  }
  // A row showing `line` as the table would.
  Row rowOf(const InvoiceItem* line) {
    Row r = row();
    r.cells = {line->name, Korvane::EditorCalculation::shownValue(line->itemPrice),
               Korvane::EditorCalculation::shownValue(line->quantity), line->measurement, line->vtsz, line->vatName,
               "", "", Korvane::EditorCalculation::shownValue(line->grossValue)};
    // The ids are set directly because selectId would drop one that is not among the choices, and
    // lines from entered() are given no unit.
    r.selected[3] = line->measurementId;
    r.selected[5] = line->vatId;
    return r;
  }
  // A new pipeline serves each call, so only the invoice and the Row carry state from one edit to
  // the next. Both comment settings are off unless a test asks for them.
  bool edit(Row& r, int row, int column, bool description = false, bool productNr = false) {
    LineCellEdit pipeline(invoice, db, app.entityHooks, description, productNr);
    return pipeline.apply(r, row, column);
  }
  // A stored line of quantity 2 at 500 and 27%.
  InvoiceItem* entered() {
    InvoiceItem* line = new InvoiceItem(invoice);
    line->setName("Csavar");
    line->setQuantity(dec("2"));
    line->setItemPrice(dec("500"));
    line->basePrice = dec("500");
    line->setVATName("27%");
    line->setVatId(15);
    line->setVATRate(dec("0.27"));
    line->itemType = InvoiceItem::ITEM_PRODUCT;
    // Must come after quantity, price and rate, from which it works out 2 x 500 = 1000 net and
    // 1270 gross. The gross tests count on that 1270 as the unchanged value.
    line->calculate();
    invoice->addInvoiceItem(line);
    return line;
  }
};

// The leading number joins a kind digit to the catalogue id: 14 is kind 1, a product, with id 4.
// The fields are found by position, so the tabs must stay as they are.
const char* const EURO_PRODUCT =
    "14\tFúrógép\tÜtvefúró 800 W\t100 EUR, 3 db\t1\t599\tdb\t9\t100\t15\t3\t8467\tEUR\tFG-800";

TEST_F(LineCellEditTest, AChosenProductFillsANewLineInTheDocumentCurrency) {
  Row r = row();
  r.record = EURO_PRODUCT;
  r.cells[0] = "Fúrógép";
  r.cells[2] = "1";
  // The invoice has no lines yet, so row 0 lies just after the last one and the edit creates the
  // line.
  ASSERT_TRUE(edit(r, 0, LineCellEdit::NAME));
  ASSERT_EQ(1, invoice->items.no());
  const InvoiceItem* line = invoice->items[0];
  EXPECT_EQ(InvoiceItem::ITEM_PRODUCT, line->itemType);
  EXPECT_EQ(4, line->catalogueId);
  EXPECT_EQ("Fúrógép", str(line->name));
  EXPECT_EQ("8467", str(line->vtsz));
  EXPECT_EQ("8467", str(r.cells[4]));
  EXPECT_EQ("db", str(line->measurement));
  EXPECT_EQ(9, line->measurementId);
  EXPECT_EQ("27%", str(line->vatName));
  EXPECT_EQ(15, line->vatId);
  EXPECT_DEC("0.27", line->vatRate);
  EXPECT_DEC("29300", line->itemPrice);  // 100 EUR at 293
  // Base and original price stay in the product's own currency, while itemPrice is in the
  // document's.
  EXPECT_DEC("100", line->basePrice);
  EXPECT_EQ("EUR", str(line->basePriceCurrency));
  EXPECT_DEC("100", line->origPrice);
  EXPECT_EQ("EUR", str(line->origCurrency));
  EXPECT_EQ("29 300", str(r.cells[1]));
  EXPECT_DEC("1", line->quantity);
  // 29300 x 1.27 for a quantity of 1.
  EXPECT_DEC("37211", line->grossValue);
  EXPECT_EQ(-1, line->invoiceItem);
  EXPECT_EQ("", str(line->itemComment));
  EXPECT_EQ("", str(r.note));
  EXPECT_EQ(std::vector<bool>{false}, r.newItems);
}

// With both settings on the description wins over the product number. The old comment is replaced
// in each case, and with both off it is cleared. A carriage return in the record reaches the line
// as a line feed.
TEST_F(LineCellEditTest, TheLineCommentFollowsTheDescriptionOrProductNumberSetting) {
  struct Case { bool description; bool productNr; const char* comment; };
  const Case cases[] = {
    {true, true, "Ütvefúró\n800 W"}, {false, true, "FG-800"}, {false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    InvoiceItem* line = entered();
    line->itemComment = "régi";
    Row r = rowOf(line);
    r.record = FX::FXString(EURO_PRODUCT).substitute("Ütvefúró 800 W", "Ütvefúró\r800 W");
    ASSERT_TRUE(edit(r, invoice->items.no() - 1, LineCellEdit::NAME, c.description, c.productNr));
    EXPECT_EQ(c.comment, str(line->itemComment));
    EXPECT_EQ(c.comment, str(r.note));
  }
}

TEST_F(LineCellEditTest, ATypedNameMakesAFreeTextLine) {
  InvoiceItem* line = entered();
  // Set so that the return to 0 below is visible; entered() leaves the id at its default.
  line->catalogueId = 12;
  Row r = rowOf(line);
  r.cells[0] = "Egyedi munka";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::NAME));
  EXPECT_EQ(InvoiceItem::ITEM_NONE, line->itemType);
  EXPECT_EQ(0, line->catalogueId);
  EXPECT_EQ("Egyedi munka", str(line->name));
  EXPECT_EQ(std::vector<bool>{true}, r.newItems);
  EXPECT_EQ(1, invoice->items.no());
}

// A comma counts as the decimal sign, but a thousands space is refused here although the price
// cell accepts it. Refused text puts the old quantity, 2, back into the cell, and the edit still
// returns true. The limit set by a delivery note is checked in TakenOverLineTest.
TEST_F(LineCellEditTest, QuantitiesArePlainNumbersWithinTheDeliveryNotesRest) {
  struct Case { const char* typed; const char* quantity; const char* shown; };
  const Case cases[] = {
    {"1000", "1000", "1000"}, {"1000,5", "1000.5", "1000,5"}, {"1 000", "2", "2"}, {"-3", "-3", "-3"},
    {"abc", "2", "2"}, {"", "2", "2"}, {"1.2.3", "2", "2"}, {"99999999999999999999999", "2", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InvoiceItem* line = entered();
    Row r = rowOf(line);
    r.cells[2] = c.typed;
    ASSERT_TRUE(edit(r, invoice->items.no() - 1, LineCellEdit::QUANTITY));
    EXPECT_DEC(c.quantity, line->quantity);
    EXPECT_EQ(c.shown, str(r.cells[2]));
  }
}

TEST_F(LineCellEditTest, TypedPricesFixTheLineAndItsCurrentPriceFreesIt) {
  InvoiceItem* line = entered();
  Row r = rowOf(line);
  r.cells[1] = "1 234,5";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::PRICE));
  EXPECT_DEC("1234.5", line->itemPrice);
  EXPECT_DEC("1234.5", line->basePrice);
  EXPECT_EQ("HUF", str(line->basePriceCurrency));
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, line->priceType);
  // 2 x 1234.5.
  EXPECT_DEC("2469", line->value);

  // Equal as a number to the price the line already has, though written differently from the first
  // entry. That is what releases the line to follow the catalogue again.
  r.cells[1] = "1234.5";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::PRICE));
  EXPECT_EQ(InvoiceItem::PRICE_FOLLOWS_CATALOGUE, line->priceType);

  // Letters are refused; another column only checks the price.
  r.cells[1] = "123456789012345678901234";
  // The return value is true for refused text too, so it can't be used to tell whether the price
  // was taken.
  ASSERT_TRUE(edit(r, 0, LineCellEdit::PRICE));
  EXPECT_DEC("1234.5", line->itemPrice);
  r.cells[1] = "12a";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::PRICE));
  EXPECT_DEC("1234.5", line->itemPrice);
  EXPECT_EQ("1 234.5", str(r.cells[1]));
  r.cells[1] = "99";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::QUANTITY));
  EXPECT_DEC("1234.5", line->itemPrice);
}

// The typed gross is divided by 1 + rate and by the quantity: 1524 / 1.27 / 2 = 600. The result is
// cut after four decimals, so 787.40157 becomes 787.4015. Text without a number counts as 0 and
// fixes the line at 0, while an overlong number is refused and changes nothing.
TEST_F(LineCellEditTest, AGrossValueWorksTheUnitPriceBack) {
  struct Case { const char* start; const char* typed; const char* price; bool fixed; };
  const Case cases[] = {
    {"400", "1270", "500", true}, {"500", "1 524", "600", true}, {"500", "2000", "787.4015", true},
    {"500", "xyz", "0", true}, {"500", "1270", "500", false}, {"500", "99999999999999999999999", "500", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InvoiceItem* line = entered();
    line->setItemPrice(dec(c.start));
    line->calculate();
    Row r = rowOf(line);
    r.cells[8] = c.typed;
    ASSERT_TRUE(edit(r, invoice->items.no() - 1, LineCellEdit::GROSS));
    EXPECT_DEC(c.price, line->itemPrice);
    EXPECT_EQ(c.fixed, line->priceType == InvoiceItem::PRICE_FIXED);
  }
  // Unchanged gross or a zero quantity leave the price alone.
  InvoiceItem* empty = entered();
  // With a quantity of 0 no unit price can yield a gross of 100, and working it back would divide
  // by zero.
  empty->setQuantity(dec("0"));
  empty->calculate();
  Row r = rowOf(empty);
  r.cells[8] = "100";
  edit(r, invoice->items.no() - 1, LineCellEdit::GROSS);
  EXPECT_DEC("500", empty->itemPrice);
}

TEST_F(LineCellEditTest, VatUnitAndVtszCellsReachTheLine) {
  InvoiceItem* line = entered();
  Row r = rowOf(line);
  r.selectId(5, 8);
  r.selectId(3, 26);
  r.cells[4] = "7318";
  // An edit of the VAT column also takes over the unit and the vtsz code from the row. The new
  // gross is 1000 x 1.25.
  ASSERT_TRUE(edit(r, 0, LineCellEdit::VAT));
  EXPECT_EQ("25%", str(line->vatName));
  EXPECT_EQ(8, line->vatId);
  EXPECT_DEC("0.25", line->vatRate);
  EXPECT_EQ("kg", str(line->measurement));
  EXPECT_EQ(26, line->measurementId);
  EXPECT_EQ("7318", str(line->vtsz));
  EXPECT_DEC("1250", line->grossValue);
  // The unit column does not read the VAT cell.
  r.selectId(5, 9);
  r.selectId(3, 3);
  ASSERT_TRUE(edit(r, 0, LineCellEdit::UNIT));
  EXPECT_EQ("óra", str(line->measurement));
  EXPECT_EQ("25%", str(line->vatName));
}

TEST_F(LineCellEditTest, ClosedDocumentsAndRowsBeyondTheLinesAreIgnored) {
  Row r = row();
  r.cells[0] = "x";
  // With no lines only row 0 can be appended; row 1 would leave a gap.
  EXPECT_FALSE(edit(r, 1, LineCellEdit::NAME));
  EXPECT_FALSE(edit(r, -1, LineCellEdit::NAME));
  EXPECT_EQ(0, invoice->items.no());
  // A row just after the last line gets a new line, whatever its column.
  EXPECT_TRUE(edit(r, 0, LineCellEdit::VTSZ));
  EXPECT_EQ(1, invoice->items.no());
  invoice->status = Invoice::INVOICE;
  r.cells[4] = "9999";
  EXPECT_FALSE(edit(r, 0, LineCellEdit::VTSZ));
  EXPECT_EQ("", str(invoice->items[0]->vtsz));
}

// Lines taken over from stored documents of the buyer (partner 2).
class TakenOverLineTest : public LineCellEditTest {
protected:
  void SetUp() override {
    LineCellEditTest::SetUp();
    // A delivery note of 5, of which an issued invoice took 2.
    document(20, 451, "t_partner_2=2, reference='SL:2024/00000020', created='2024-03-01'");
    line(200, 20, "productname='Tégla', quantity=5, itemprice=100, vatrate='27%', t_vatrate_1=15");
    document(21, 151, "t_partner_2=2");
    line(210, 21, "productname='Tégla', quantity=2, itemprice=100, t_invoiceitem_1=200");
    // An advance invoice of 400 of which nothing was deducted yet.
    document(30, 154, "t_partner_2=2, reference='2024/000030', created='2024-02-01', sum=508, sumnetto=400");
    line(300, 30, "productname='Előleg', quantity=1, itemprice=400, vatrate='27%', t_vatrate_1=15");
    sql("insert into t_advance (t_invoice_1, value) values (30, 400);");
    // The id has to be set before load, which is given nothing else to tell the partner by.
    invoice->buyer->setId(2);
    invoice->buyer->load(db);
  }
};

TEST_F(TakenOverLineTest, DeliveryLinesStopAtTheirRestAndAdvanceDeductionsAtTheirAdvance) {
  ASSERT_EQ(1, invoice->loadDeliveryInvoiceItems(db));
  ASSERT_EQ(1, invoice->loadAdvanceInvoiceItems(db));
  ASSERT_EQ(2, invoice->items.no());
  // Deliveries are loaded before advances, which puts them at 0 and 1; the row numbers passed to
  // edit below rely on it.
  InvoiceItem* delivered = invoice->items[0];
  InvoiceItem* advance = invoice->items[1];
  ASSERT_EQ(InvoiceItem::SOURCE_DELIVERY, delivered->sourceType);
  ASSERT_EQ(InvoiceItem::SOURCE_ADVANCE, advance->sourceType);
  EXPECT_DEC("-400", advance->basePrice);

  Row r = rowOf(delivered);
  r.cells[2] = "5";
  ASSERT_TRUE(edit(r, 0, LineCellEdit::QUANTITY));
  EXPECT_DEC("3", delivered->quantity);
  EXPECT_EQ("3", str(r.cells[2]));

  struct Case { int status; const char* typed; const char* price; };
  // The sign typed does not count, the document's status sets it: 300 becomes -300 under 101, and
  // -250 becomes 250 under 104. The amount stops at the advance, so 500 becomes -400.
  const Case cases[] = {{101, "500", "-400"}, {101, "300", "-300"}, {101, "-100", "-100"}, {104, "-250", "250"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    invoice->status = Invoice::STATUS_TYPE(c.status);
    // A price edit overwrites basePrice as well, so the full advance is put back before each case.
    advance->basePrice = dec("-400");
    Row a = rowOf(advance);
    a.cells[1] = c.typed;
    ASSERT_TRUE(edit(a, 1, LineCellEdit::PRICE));
    EXPECT_DEC(c.price, advance->itemPrice);
    EXPECT_DEC(c.price, advance->basePrice);
  }
}

}
