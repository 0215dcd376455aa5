/*
 * Tests the two checks of a document's lines: checkInvoiceItems for quantities, catalogue links,
 * new items and prices, and checkInvoiceItemsInventory for stock. The fixture fills the catalogue
 * tables before each test; a test then builds a draft, adds lines, runs a check through checkLines
 * or checkStock and compares the codes, levels and rows of the messages and the document's
 * problemCount. The line check also changes the document, since lines of deleted records lose
 * their link, so the test that runs both runs the line check first.
 */
#include "CheckTestSupport.h"

#include <cstdlib>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Message;

namespace {

const unsigned E = Message::LEVEL_ERROR;
const unsigned W = Message::LEVEL_WARNING;

// Besides product 1: product 2 with a stock of 5, product 3 that is not
// stock-kept, product 4 stock-kept without a stock row, suite 1 of three of
// product 2 and one of product 3, suite 2 of two suites 1, and service 1.
class LineChecksTest : public DocumentCheckTest {
protected:
  CheckMessages messages;

  // The base set-up has to run first: the rows below refer to records, such as measure 9 and VAT
  // rate 15, that are not inserted here.
  void SetUp() override {
    DocumentCheckTest::SetUp();
    sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, inventory) values "
        "(2, 1, 'Alátét', 9, 15, 10, 1), (3, 1, 'Tanácsadás csomag', 9, 15, 10, 0), (4, 1, 'Anya', 9, 15, 10, 1);");
    // Product 4 gets no row on purpose: the stock check is expected to take that as a stock of 0,
    // not to skip the product.
    sql("insert into t_inventory (t_product_1, count) values (2, 5);");
    sql("insert into t_suite (t_suite_id, active, name, t_vatrate_1, price) values (1, 1, 'Készlet', 15, 50), "
        "(2, 1, 'Nagy készlet', 15, 100);");
    sql("insert into t_suiteitem (t_suiteitem_id, t_product_1, t_suite_2, quantity) values (1, 2, 1, 3), "
        "(2, 3, 1, 1);");
    // t_suite_2 is the suite that contains, t_suite_1 the one contained. One suite 2 therefore
    // needs 2 x 3 = 6 of product 2, one more than the stock of 5.
    sql("insert into t_suiteitem (t_suiteitem_id, t_suite_1, t_suite_2, quantity) values (3, 1, 2, 2);");
    sql("insert into t_service (t_service_id, active, name, szj, t_measure_1, t_vatrate_1, price) values "
        "(1, 1, 'Szerelés', '45', 3, 15, 5000);");
  }

  // A draft of the status without lines.
  std::unique_ptr<Invoice> empty(Invoice::STATUS_TYPE status = Invoice::OPEN_INVOICE) {
    std::unique_ptr<Invoice> made = draft(status);
    // The base draft comes with one line. Without it, the first line that a test adds is row 0,
    // which the expected row numbers rely on.
    made->eraseItem(0);
    return made;
  }

  static InvoiceItem* catalogueLine(Invoice* owner, InvoiceItem::ITEM_TYPE type, int id, const char* quantity,
                                    const char* price = "10") {
    // Made as a product line and retyped afterwards, so the id counts within the catalogue of the
    // given type: service 1 and product 1 are different records.
    InvoiceItem* line = productLine(owner, quantity, price, id);
    line->itemType = type;
    return line;
  }

  // A line that the catalogue does not hold yet.
  static InvoiceItem* newLine(Invoice* owner, const char* unit, const char* code, const char* key, const char* price,
                              const char* quantity = "1") {
    InvoiceItem* line = productLine(owner, quantity, price, 0);
    // The type ITEM_NONE together with catalogue id 0 marks a line without a link; the check
    // leaves a line of a deleted record in the same state.
    line->itemType = InvoiceItem::ITEM_NONE;
    line->setMeasurement(unit);
    line->setVtsz(code);
    line->setVATName(key);
    return line;
  }

  // Clears the messages and the counter first, so a second call on the same document reports its
  // own result alone. The given prefix appears in front of each code, hence "L_" in the
  // expectations. The document may come back with changed lines.
  std::vector<Finding> checkLines(Invoice& made) {
    messages.clear();
    made.problemCount = 0;
    made.checkInvoiceItems(db, messages.list, "L_");
    return messages.findings();
  }

  // Unlike checkLines this leaves problemCount as it was; a test that looks at the counter sets it
  // to 0 itself.
  std::vector<Finding> checkStock(Invoice& made) {
    messages.clear();
    made.checkInvoiceItemsInventory(db, messages.list, "L_");
    return messages.findings();
  }
};

TEST_F(LineChecksTest, ADocumentWithoutLinesGetsOnlyTheEmptyListError) {
  std::unique_ptr<Invoice> made = empty();
  EXPECT_EQ((std::vector<Finding>{{"L_EMPTY_ITEMLIST", E}}), checkLines(*made));
  EXPECT_EQ(1, made->problemCount);
  EXPECT_EQ("A tételek listája üres!", str(messages.list[0]->text));
  EXPECT_EQ("Számla: Tételek listája\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő kimenő számla]",
            str(messages.list[0]->location));
  // The message is about the whole list, so it carries no row number.
  EXPECT_EQ(nullptr, messages.list[0]->intData);
}

// intData holds the row counted from 0, while the text counts from 1: row 2 is shown as "3.
// sorban". The good line between the two bad ones shows that the row is the line's position and
// not the number of the message. "0.0" counts as zero just as "0" does.
TEST_F(LineChecksTest, EveryLineWithoutQuantityIsAnErrorOfItsRow) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  made->items[0]->setQuantity(dec("0"));
  productLine(made.get(), "1", "1000");
  productLine(made.get(), "0.0", "1000");
  EXPECT_EQ((std::vector<Finding>{{"L_ZERO_QUANTITY", E}, {"L_ZERO_QUANTITY", E}}), checkLines(*made));
  EXPECT_EQ((std::vector<int>{0, 2}), messages.rows());
  EXPECT_EQ("A tételek listája 0 mennyiséget tartalmaz a(z) 3. sorban!", str(messages.list[1]->text));
  EXPECT_EQ(2, made->problemCount);
}

TEST_F(LineChecksTest, ALineWhoseCatalogueRecordWasDeletedBecomesANewItem) {
  std::unique_ptr<Invoice> made = empty();
  catalogueLine(made.get(), InvoiceItem::ITEM_PRODUCT, 9, "1");
  // There is no service 9, so this line becomes a new item too. Its price of 0 is then reported in
  // place of the new item warning that row 0 gets.
  catalogueLine(made.get(), InvoiceItem::ITEM_SERVICE, 9, "1", "0");
  catalogueLine(made.get(), InvoiceItem::ITEM_SERVICE, 1, "1", "5000");
  catalogueLine(made.get(), InvoiceItem::ITEM_SUITE, 9, "1", "10");
  // Suites are not looked up: the line stays linked and is compared with its price.
  made->items[3]->origPrice = dec("12");
  EXPECT_EQ((std::vector<Finding>{{"L_NEW_ITEM", W}, {"L_NO_ITEMPRICE", W}, {"L_BASEPRICE_WARNING", W}}),
            checkLines(*made));
  EXPECT_EQ((std::vector<int>{0, 1, 3}), messages.rows());
  // The two lines whose records are gone end as type ITEM_NONE with id 0. Service 1 exists and
  // keeps its link, and so does the suite, although there is no suite 9.
  const int types[] = {InvoiceItem::ITEM_NONE, InvoiceItem::ITEM_NONE, InvoiceItem::ITEM_SERVICE,
                       InvoiceItem::ITEM_SUITE};
  const int ids[] = {0, 0, 1, 9};
  for (FX::FXint i = 0; i < 4; i++) {
    EXPECT_EQ(types[i], made->items[i]->itemType) << i;
    EXPECT_EQ(ids[i], made->items[i]->catalogueId) << i;
  }
}

TEST_F(LineChecksTest, ANewItemNeedsWhatTheCatalogueNeeds) {
  const struct {
    const char* name;
    Invoice::STATUS_TYPE status;
    const char* unit;
    const char* code;
    const char* key;
    const char* price;
    const char* quantity;
    std::vector<Finding> expected;
    // Not the number of errors: a missing customs code and a price of zero or less are warnings
    // that count as well, whereas the new item warning does not. "nothing at all" thus gives 4
    // from two errors and two warnings.
    int problems;
  } cases[] = {
    {"complete", Invoice::OPEN_INVOICE, "db", "7318", "27%", "10", "1", {{"L_NEW_ITEM", W}}, 0},
    {"no unit", Invoice::OPEN_INVOICE, "", "7318", "27%", "10", "1", {{"L_NO_MEASUREMENT", E}}, 1},
    {"no customs code", Invoice::OPEN_INVOICE, "db", "", "27%", "10", "1",
     {{"L_NO_VTSZJ", W}, {"L_NEW_ITEM", W}}, 1},
    {"no VAT key", Invoice::OPEN_INVOICE, "db", "7318", "", "10", "1", {{"L_NO_VATKEY", E}}, 1},
    {"zero price", Invoice::OPEN_INVOICE, "db", "7318", "27%", "0", "1", {{"L_NO_ITEMPRICE", W}}, 1},
    {"negative price", Invoice::OPEN_INVOICE, "db", "7318", "27%", "-5", "1", {{"L_NO_ITEMPRICE", W}}, 1},
    {"nothing at all", Invoice::OPEN_INVOICE, "", "", "", "0", "1",
     {{"L_NO_MEASUREMENT", E}, {"L_NO_VTSZJ", W}, {"L_NO_VATKEY", E}, {"L_NO_ITEMPRICE", W}}, 4},
    {"taken back on a correction", Invoice::OPEN_CORRECTION, "", "", "", "10", "-2", {}, 0},
    {"added on a correction", Invoice::OPEN_CORRECTION, "db", "7318", "27%", "10", "2", {{"L_NEW_ITEM", W}}, 0},
    {"storno", Invoice::OPEN_STORNO, "", "", "", "0", "-1", {}, 0},
    {"incoming", Invoice::OPEN_INCOMING, "", "7318", "27%", "10", "1", {{"L_NO_MEASUREMENT", E}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Invoice> made = empty(c.status);
    // A faultless line in front puts the tested line on row 1, so a message that wrongly carried
    // row 0 would be noticed.
    productLine(made.get(), "1", "1000");
    // The new item warning is expected when unit, VAT key and a positive price are present; a
    // missing customs code comes in addition to it. On a correction, a line with a negative
    // quantity takes goods back and needs none of these, and the storno case expects no message
    // either.
    newLine(made.get(), c.unit, c.code, c.key, c.price, c.quantity);
    EXPECT_EQ(c.expected, checkLines(*made));
    for (int row : messages.rows()) EXPECT_EQ(1, row);
    EXPECT_EQ(c.problems, made->problemCount);
  }
}

TEST_F(LineChecksTest, TheNewItemMessagesNameTheirRows) {
  std::unique_ptr<Invoice> made = empty();
  newLine(made.get(), "", "", "", "0");
  // Complete enough to be taken as a new item, so it gives the one message of row 2 after the four
  // of row 1.
  newLine(made.get(), "db", "1", "5%", "1");
  checkLines(*made);
  const std::string location = "Számla: Tételek listája\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő kimenő számla]";
  const char* texts[] = {
    "Új tétel felvételéhez kérem válasszon mennyiségi egységet a(z) 1. sorban!",
    "Új tétel felvételéhez nem adott meg VTSZ/SZJ számot a(z) 1. sorban!",
    "Új tétel felvételéhez kérem válasszon ÁFA-kulcsot a(z) 1. sorban!",
    "Új tétel felvételéhez negatív egységárat adott meg a(z) 1. sorban!",
    "A tételek listája új tételt tartalmaz a(z) 2. sorban!",
  };
  // Stops on a wrong count, since the loop reads five messages by index.
  ASSERT_EQ(5, messages.list.no());
  for (FX::FXint i = 0; i < 5; i++) {
    EXPECT_EQ(texts[i], str(messages.list[i]->text));
    EXPECT_EQ(location, str(messages.list[i]->location));
  }
}

TEST_F(LineChecksTest, ALinkedLineWhosePriceDiffersFromTheCatalogueIsWarned) {
  const struct {
    const char* name;
    Invoice::STATUS_TYPE status;
    const char* currency;
    const char* price;
    const char* cataloguePrice;
    const char* catalogueCurrency;
    const char* shown;  // empty: no warning
  } cases[] = {
    {"same price", Invoice::OPEN_INVOICE, "HUF", "1000", "1000", "HUF", ""},
    {"converted to the same price", Invoice::OPEN_INVOICE, "EUR", "10", "4000", "HUF", ""},
    {"converted and rounded", Invoice::OPEN_INVOICE, "EUR", "10.00001", "4000", "HUF", ""},
    {"converted to another price", Invoice::OPEN_INVOICE, "EUR", "10.001", "4000", "HUF",
     "( 4 000.4 HUF )\na rendszerben tárolt netto egységártól ( 4 000 HUF )"},
    {"in the catalogue's currency", Invoice::OPEN_INVOICE, "HUF", "1000", "2", "EUR",
     "( 2.5 EUR )\na rendszerben tárolt netto egységártól ( 2 EUR )"},
    {"a catalogue price of three decimals", Invoice::OPEN_INVOICE, "HUF", "12.345", "12.345", "HUF",
     "( 12.35 HUF )\na rendszerben tárolt netto egységártól ( 12.345 HUF )"},
    {"incoming invoice", Invoice::OPEN_INCOMING, "HUF", "900", "1000", "HUF", ""},
    {"storno", Invoice::OPEN_STORNO, "HUF", "900", "1000", "HUF", ""},
    {"correction", Invoice::OPEN_CORRECTION, "HUF", "900", "1000", "HUF",
     "( 900 HUF )\na rendszerben tárolt netto egységártól ( 1 000 HUF )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Invoice> made = draft(c.status);
    made->currency = c.currency;
    // With EUR at 400, a price of 10.00001 EUR is 4000.004 HUF, which rounds to the stored 4000
    // and passes, while 10.001 EUR is 4000.4 HUF and is warned. The other way round, 1000 HUF is
    // 1000 / 400 = 2.5 EUR against a stored 2 EUR.
    made->currencyRates.replace("EUR", dec("400"));
    made->currencyRates.replace("HUF", dec("1"));
    InvoiceItem* line = made->items[0];
    line->setItemPrice(dec(c.price));
    // The comparison uses the catalogue price and currency kept in the line. The cases set them
    // here and leave the product's row in the database as it is.
    line->origPrice = dec(c.cataloguePrice);
    line->origCurrency = c.catalogueCurrency;
    checkLines(*made);
    // No text expected means no message at all, so there is no first message to look at.
    if (*c.shown == 0) {
      EXPECT_EQ(0, messages.list.no());
      continue;
    }
    ASSERT_EQ(1, messages.list.no());
    EXPECT_EQ("L_BASEPRICE_WARNING", str(messages.list[0]->code));
    EXPECT_EQ(std::string("A tételek listájának a(z) 1. sorában a netto egységár ") + c.shown + " különbözik!",
              str(messages.list[0]->text));
    EXPECT_EQ(0, *messages.list[0]->intData);
    // A price that differs is a hint and does not count as a problem.
    EXPECT_EQ(0, made->problemCount);
  }
}

// 1890 HUF at 401.5 is 4.7073 EUR, which is 1889.98 HUF again.
TEST_F(LineChecksTest, ACataloguePriceTakenIntoAnotherCurrencyIsNoDifference) {
  // The empty entry stands for the price that the line itself converts. Taken back at 401.5 it is
  // 0.02 HUF off the stored 1890, so a bare comparison in HUF would warn although nobody changed
  // the price. A typed 4.70 EUR is 4.70 x 401.5 = 1887.05 HUF and must be warned.
  for (const char* typed : {"", "4.70"}) {
    SCOPED_TRACE(typed);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->currency = "EUR";
    made->currencyRates.replace("EUR", dec("401.5"));
    made->currencyRates.replace("HUF", dec("1"));
    InvoiceItem* line = made->items[0];
    line->origPrice = dec("1890");
    line->origCurrency = "HUF";
    line->setItemPrice(*typed ? dec(typed) : line->getOrigPriceInCurrency());
    checkLines(*made);
    EXPECT_EQ(*typed ? 1 : 0, messages.list.no());
  }
}

// The need is added up per product over the whole document, suites being broken down into their
// products, and compared with the stock once. Lines of 3 and 4 need 7 of the 5 in stock, so both
// rows are warned. A line priced below zero is subtracted: 3 - 4 = -1 needs nothing. Needing
// exactly 5 is still allowed.
TEST_F(LineChecksTest, ProductsBeyondTheStockAreWarnedOnEveryRowThatTakesThem) {
  const struct {
    const char* name;
    std::vector<std::vector<const char*>> lines;  // type, id, quantity, price
    // In the order of the messages: product by product, and within a product the lines that name
    // it directly before the suites that contain it. That is why "a suite and the product" expects
    // row 1 before row 0.
    std::vector<int> rows;
    // When empty, the texts of the case are not compared, just the codes and rows.
    const char* detail;
  } cases[] = {
    {"two lines together", {{"1", "2", "3", "10"}, {"1", "2", "4", "10"}}, {0, 1},
     "   - Alátét: összesen igényelt: 7.0 aktuális készlet: 5.0"},
    {"a line priced below zero brings goods back", {{"1", "2", "3", "10"}, {"1", "2", "4", "-10"}}, {}, ""},
    {"exactly the stock", {{"1", "2", "5", "10"}}, {}, ""},
    {"a suite", {{"3", "1", "2", "50"}}, {0}, "   - Alátét: összesen igényelt: 6.0 aktuális készlet: 5.0"},
    {"a suite and the product", {{"3", "1", "2", "50"}, {"1", "2", "1", "10"}}, {1, 0},
     "   - Alátét: összesen igényelt: 7.0 aktuális készlet: 5.0"},
    {"two lines of one suite", {{"3", "1", "1", "50"}, {"3", "1", "1", "50"}}, {0, 1}, ""},
    {"a suite of suites", {{"3", "2", "1", "100"}}, {0}, "   - Alátét: összesen igényelt: 6.0 aktuális készlet: 5.0"},
    {"a suite priced below zero", {{"3", "1", "2", "-50"}, {"1", "2", "4", "10"}}, {}, ""},
    {"a suite without quantity has no row", {{"3", "1", "0", "50"}, {"1", "2", "10", "10"}}, {1}, ""},
    {"not stock-kept", {{"1", "3", "1000", "10"}}, {}, ""},
    {"no stock row", {{"1", "4", "1", "10"}}, {0}, "   - Anya: összesen igényelt: 1.0 aktuális készlet: 0.0"},
    {"two products", {{"1", "2", "6", "10"}, {"1", "1", "150", "1000"}}, {1, 0}, ""},
    {"a service", {{"2", "1", "1000", "10"}}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Invoice> made = empty();
    // The type is written as the number of its enum value: 1 is a product, 2 a service and 3 a
    // suite.
    for (const auto& fields : c.lines)
      catalogueLine(made.get(), InvoiceItem::ITEM_TYPE(atoi(fields[0])), atoi(fields[1]), fields[2], fields[3]);
    std::vector<Finding> expected(c.rows.size(), Finding{"L_MUCH_ITEM", W});
    // checkStock does not reset the counter, and the test wants to see that missing stock adds
    // nothing to it.
    made->problemCount = 0;
    EXPECT_EQ(expected, checkStock(*made));
    EXPECT_EQ(c.rows, messages.rows());
    EXPECT_EQ(0, made->problemCount);
    if (*c.detail == 0) continue;
    for (FX::FXint i = 0; i < messages.list.no(); i++) {
      const std::string text = str(messages.list[i]->text);
      EXPECT_EQ(std::string("A tételek listája készleten felül tartalmaz terméket a(z) ") +
                    std::to_string(c.rows[size_t(i)] + 1) + ". sorban!\n" + c.detail,
                text);
    }
  }
}

// A long document reads its products in one statement and finds what a
// short one finds line by line.
TEST_F(LineChecksTest, ALongDocumentFindsDeletedProductsAndShortStockAsAShortOne) {
  // One copy of the pattern needs 2 of product 2, which the stock of 5 covers, so just product 4
  // on row 3 is short. Three copies need 3 x 2 = 6 and 3 x 1 = 3, so the rows of both products are
  // reported, product 2 first.
  struct Case {
    int copies;
    std::vector<int> rows;
    std::vector<std::string> details;
  } cases[] = {
    {1, {3}, {"Anya: összesen igényelt: 1.0 aktuális készlet: 0.0"}},
    {3, {0, 4, 8, 3, 7, 11},
     {"Alátét: összesen igényelt: 6.0 aktuális készlet: 5.0", "Alátét: összesen igényelt: 6.0 aktuális készlet: 5.0",
      "Alátét: összesen igényelt: 6.0 aktuális készlet: 5.0", "Anya: összesen igényelt: 3.0 aktuális készlet: 0.0",
      "Anya: összesen igényelt: 3.0 aktuális készlet: 0.0", "Anya: összesen igényelt: 3.0 aktuális készlet: 0.0"}},
  };
  // Stock-kept with 5 in stock, deleted, not stock-kept, stock-kept without a stock row.
  const std::pair<int, const char*> pattern[] = {{2, "2"}, {9, "1"}, {3, "1000"}, {4, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    std::unique_ptr<Invoice> made = empty();
    for (int copy = 0; copy < c.copies; copy++) {
      for (const auto& line : pattern) catalogueLine(made.get(), InvoiceItem::ITEM_PRODUCT, line.first, line.second);
    }
    // Has to run before the stock check: it turns the lines of the deleted product 9 into new
    // items, the state in which checkStock then meets them.
    checkLines(*made);
    for (FX::FXint i = 0; i < made->items.no(); i++) {
      // The deleted product is second in the pattern of four, so it sits on rows 1, 5 and 9.
      const bool deleted = i % 4 == 1;
      EXPECT_EQ(deleted ? InvoiceItem::ITEM_NONE : InvoiceItem::ITEM_PRODUCT, made->items[i]->itemType) << i;
      EXPECT_EQ(deleted ? 0 : pattern[i % 4].first, made->items[i]->catalogueId) << i;
    }
    checkStock(*made);
    EXPECT_EQ(c.rows, messages.rows());
    ASSERT_EQ(c.details.size(), size_t(messages.list.no()));
    for (FX::FXint i = 0; i < messages.list.no(); i++) {
      const std::string text = str(messages.list[i]->text);
      // Cuts off the sentence with the row number and the "   - " before the product's name, so
      // equal needs give equal details on different rows.
      EXPECT_EQ(c.details[size_t(i)], text.substr(text.find("- ") + 2)) << i;
    }
  }
}

TEST_F(LineChecksTest, TheDeletedLinesAreRememberedUntilTheNextCall) {
  Invoice made(0);
  FX::FXArray<int> ids;
  ids.append(7);
  ids.append(3);
  made.deleteItems(ids);
  // Appended after the call, so it must not show up: the document keeps its own copy of the ids.
  ids.append(9);
  ASSERT_EQ(2, made.deletedItemIds.no());
  EXPECT_EQ(7, made.deletedItemIds[0]);
  EXPECT_EQ(3, made.deletedItemIds[1]);
  // A call replaces the remembered ids instead of adding to them, so an empty array clears them.
  made.deleteItems(FX::FXArray<int>());
  EXPECT_EQ(0, made.deletedItemIds.no());
}

}
