/*
 * Checks how invoices and their lines are read from the database and which defaults fill what no
 * row supplies. Most tests insert rows, open the document by id and compare its fields; the open
 * helper keeps the order of status, init, document row and lines that the defaults depend on.
 * Derived documents go through the same calls with id 0, so their lines are taken over instead of
 * read. Further tests compare defaults kept for a file with those read alone, try single lookups
 * that find nothing, and bind a document language to a plug-in translator.
 */
#include "DefaultTranslator.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "InvoiceTranslator.h"
#include "PluginContainer.h"
#include "Round.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

class InvoiceLoadingTest : public InvoiceDatabaseTest {
protected:
  // A document as the editor opens it: status, id, defaults, row, lines.
  std::unique_ptr<Invoice> open(int id, Invoice::STATUS_TYPE status = Invoice::STATUS_TYPE(0)) {
    // An id of 0 or -1 opens a new document. Status 0 leaves the constructor's default in place;
    // any other must be set before init, which chooses rates by it. The lines come last, because
    // their source can depend on the status of the document and of its base.
    std::unique_ptr<Invoice> document(new Invoice(id));
    if (status != 0) document->setStatus(status);
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    return document;
  }
};

TEST_F(InvoiceLoadingTest, ANewDocumentShowsTheNextIdOfTheSequenceWithoutTakingIt) {
  std::unique_ptr<Invoice> first = open(0);
  EXPECT_EQ(1, first->getId());
  EXPECT_TRUE(first->isNew);
  // The serial number stays at zero or below, since opening a document issues nothing.
  EXPECT_LE(first->serialNumber, 0);
  // With 41 as the last id handed out, the new document shows 42, and the sequence still stands at
  // 41 afterwards. Two drafts opened side by side would therefore show the same number.
  sql("insert or replace into sqlite_sequence (name, seq) values ('t_invoice', 41);");
  std::unique_ptr<Invoice> next = open(-1);
  EXPECT_EQ(42, next->getId());
  EXPECT_LE(next->serialNumber, 0);
  EXPECT_EQ(41, db->getSeqValue("t_invoice"));
}

// The deadline is today plus the delay of the payment mode: from 15 March, 8 days for "Átutalás"
// give the 23rd and 5 for "Csekk" the 20th. A missing or unknown mode adds nothing, and cash
// changes the round type to 2.
TEST_F(InvoiceLoadingTest, ANewDocumentTakesTodayTheDeadlineOfItsPaymentModeAndTheBaseCurrency) {
  const struct {
    const char* payment;
    const char* deadline;
    int roundType;
  } cases[] = {
    {"", "2024.03.15", 1},
    {"Átutalás", "2024.03.23", 1},
    {"Készpénz", "2024.03.15", 2},
    {"Csekk", "2024.03.20", 1},
    {"Ismeretlen", "2024.03.15", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payment);
    Invoice document(0);
    document.setPayment(c.payment);
    document.init(db);
    EXPECT_EQ("2024.03.15", str(document.created));
    EXPECT_EQ("2024.03.15", str(document.compilance));
    EXPECT_EQ(c.deadline, str(document.deadline));
    EXPECT_EQ(c.roundType, document.roundType);
    EXPECT_EQ("HUF", str(document.baseCurrency));
    EXPECT_EQ("HUF", str(document.currency));
    EXPECT_EQ("HUF", str(document.homeCurrency));
    EXPECT_EQ(1, document.currencyId);
    EXPECT_EQ(2024, document.year);
    EXPECT_EQ(-1, document.baseInvoiceId);
    EXPECT_DEC("1", document.currencyRate);
    EXPECT_DEC("293", document.currencyRates.find("EUR"));
    EXPECT_DEC("0.27", document.vatRates.find("27%"));
    EXPECT_DEC("0", document.vatRates.find("Mentes"));
  }
}

// An open invoice or correction takes the current 293 in place of its 400. With refreshing off it
// keeps 400, but a rate of 0 counts as none and is still filled. An issued invoice, a storno and
// an own-use document keep what they hold, even a 0.
TEST_F(InvoiceLoadingTest, AnExchangeRateIsRefreshedUnlessTheDocumentKeepsItsOwn) {
  const struct {
    Invoice::STATUS_TYPE status;
    bool refresh;
    const char* rate;
    const char* expected;
  } cases[] = {
    {Invoice::OPEN_INVOICE, true, "400", "293"},
    {Invoice::OPEN_INVOICE, false, "400", "400"},
    {Invoice::OPEN_INVOICE, false, "0", "293"},
    {Invoice::INVOICE, true, "400", "400"},
    {Invoice::OPEN_STORNO, true, "0", "0"},
    {Invoice::OWN_USE, true, "0", "0"},
    {Invoice::OPEN_CORRECTION, true, "400", "293"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Invoice document(0);
    document.setStatus(c.status);
    document.currency = "EUR";
    document.currencyRate = dec(c.rate);
    document.refreshRate = c.refresh;
    document.init(db);
    EXPECT_DEC(c.expected, document.currencyRate);
    EXPECT_EQ(2, document.currencyId);
    EXPECT_EQ(4, document.roundType);
  }
}

// A row counts when its reference fits the text before and after the number and its status is an
// issued one. Number 9 belongs to a draft and number 7 ends in /B, so number 2 of the advance
// invoice wins with its date. An empty format matches nothing and empties the date.
TEST_F(InvoiceLoadingTest, TheLastIssuedDateIsThatOfTheGreatestNumberOfTheFormat) {
  sql("update t_settings set value='2024/.:N:./A' where name='ReferenceFormat';");
  document(1, 151, "reference='2024/000001/A', created='2024-01-10'");
  document(2, 154, "reference='2024/000002/A', created='2024-02-11'");
  document(3, 101, "reference='2024/000009/A', created='2024-03-01'");
  document(4, 151, "reference='2024/000007/B', created='2024-03-02'");
  Invoice current(0);
  current.setLastGeneratedDate(db);
  EXPECT_EQ("2024-02-11", str(current.lastGeneratedDate));
  sql("update t_settings set value='' where name='ReferenceFormat';");
  current.setLastGeneratedDate(db);
  EXPECT_EQ("", str(current.lastGeneratedDate));
}

// Documents of one file initialised with the defaults kept between them
// come out as each one initialised alone; one that already holds rate
// tables loads its own.
TEST_F(InvoiceLoadingTest, DefaultsKeptForAFileGiveWhatEachDocumentReadsAlone) {
  companies();
  sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  document(1, 151, "reference='2024/000001', created='2024-02-11'");
  struct Case {
    Invoice::STATUS_TYPE status;
    const char* payment;
    const char* sellerCountry;
    const char* ownRate;
  } cases[] = {
    {Invoice::OPEN_INVOICE, "Átutalás", "", nullptr},
    {Invoice::OPEN_INCOMING, "Készpénz", "Ausztria", nullptr},
    {Invoice::OPEN_INVOICE, "", "", "EUR"},
    {Invoice::OPEN_OFFER, "Csekk", "", nullptr},
  };
  // Builds two equal documents from one case, one to initialise alone and one with the kept
  // defaults.
  auto made = [&](const Case& c) {
    std::unique_ptr<Invoice> document(new Invoice(0));
    document->setStatus(c.status);
    document->setPayment(c.payment);
    document->seller->countryname = c.sellerCountry;
    // This document already holds a rate of 400 before init. The case after it would show the 400
    // if such a table got into the kept defaults.
    if (c.ownRate) document->currencyRates.replace(c.ownRate, dec("400"));
    return document;
  };
  auto shown = [](const Invoice& document) {
    // Renders the parties, currencies, dates and both rate tables into one text, so a single
    // comparison covers them and a failure prints the difference.
    std::string text = std::to_string(document.seller->getId()) + "/" + std::to_string(document.buyer->getId()) + " " +
                       str(document.seller->countryname) + "|" + str(document.buyer->countryname) + " " +
                       str(document.baseCurrency) + " " + str(document.currency) + " " + str(document.deadline) + " " +
                       str(document.lastGeneratedDate) + " " + str(document.currencyRate.toString());
    for (const DecimalDict* rates : {&document.currencyRates, &document.vatRates}) {
      // The tables are walked by slot, from first() through next() until size(), so the order is
      // that of the slots and not of the names.
      for (FX::FXint slot = rates->first(); slot < rates->size(); slot = rates->next(slot))
        text += std::string(" ") + rates->key(slot) + "=" + str(rates->data(slot).toString());
    }
    return text;
  };
  // One object serves both passes: the first document fills it, and the second pass runs each case
  // with the defaults already known.
  Invoice::FileDefaults defaults;
  for (int pass = 0; pass < 2; pass++) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(pass) + ": " + c.payment);
      std::unique_ptr<Invoice> alone = made(c);
      alone->init(db);
      std::unique_ptr<Invoice> kept = made(c);
      kept->init(db, defaults);
      EXPECT_EQ(shown(*alone), shown(*kept));
      EXPECT_TRUE(defaults.known);
    }
  }
  EXPECT_EQ("2024-02-11", str(defaults.lastGeneratedDate));
  EXPECT_EQ(1, defaults.ownerId);
}

TEST_F(InvoiceLoadingTest, AStoredRowFillsTheDocument) {
  // The base document exists as a bare row, so that the reference to invoice 9 has a target.
  sql("insert into t_invoice (t_invoice_id) values (9);");
  // The doubled quote is SQL escaping and loads as a single one. Round type 3 differs from the 4
  // that a new document in EUR gets, so the test shows that the stored value wins.
  document(7, 151,
           "serialnumber=3, reference='2024/000003', created='2024-03-05', deadline='2024-03-13', compilance='2024-03-04', "
           "invoicecomment='It''s paid', t_payment_1=2, t_currency_1=2, t_roundtype_1=3, t_invoice_1=9, novat=4, "
           "sumnetto=100.5, sum=127.64, currencyrate=385.12, language='english'");
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-06', 20.25, 7);");
  std::unique_ptr<Invoice> invoice = open(7);
  EXPECT_FALSE(invoice->isNew);
  EXPECT_EQ(2024, invoice->year);
  EXPECT_EQ(3, invoice->serialNumber);
  EXPECT_EQ("2024/000003", str(invoice->reference));
  EXPECT_EQ(Invoice::INVOICE, invoice->status);
  EXPECT_EQ(Invoice::INVOICE, invoice->loadedStatus);
  EXPECT_EQ("2024.03.05", str(invoice->created));
  EXPECT_EQ("2024.03.13", str(invoice->deadline));
  EXPECT_EQ("2024.03.04", str(invoice->compilance));
  EXPECT_EQ("It's paid", str(invoice->comment));
  EXPECT_EQ(2, invoice->paymentId);
  EXPECT_EQ("Átutalás", str(invoice->payment));
  EXPECT_EQ("EUR", str(invoice->currency));
  EXPECT_EQ(Invoice::ROUND_ONE_DECIMAL, invoice->roundType);
  // Rounders are shared objects obtained through get(), so comparing the pointers is enough.
  EXPECT_EQ(Korvane::OneDecimalRound::get(), invoice->rounder);
  EXPECT_EQ(9, invoice->baseInvoiceId);
  EXPECT_EQ(4, invoice->novat);
  EXPECT_DEC("100.5", invoice->value);
  EXPECT_DEC("127.64", invoice->grossValue);
  EXPECT_DEC("20.25", invoice->settlement);
  EXPECT_EQ("english", str(invoice->language));
  // A closed document calculates with its own rate.
  EXPECT_DEC("385.12", invoice->currencyRate);
  EXPECT_DEC("385.12", invoice->currencyRates.find("EUR"));
  // An ordinary invoice without rows stays without lines, unlike an advance document, which is
  // given one.
  EXPECT_EQ(0, invoice->items.no());
}

TEST_F(InvoiceLoadingTest, NullCellsLoadAsZerosAndEmptyTexts) {
  sql("insert into t_invoice (t_invoice_id) values (5);");
  std::unique_ptr<Invoice> bare = open(5);
  EXPECT_FALSE(bare->isNew);
  // A row with null cells overwrites the defaults: the status becomes 0 and the base id 0, where a
  // new document has the open invoice status and -1.
  EXPECT_EQ(0, bare->status);
  EXPECT_EQ(0, bare->baseInvoiceId);
  EXPECT_DEC("0", bare->value);
  // A null amount loads as a real zero and not as a missing value.
  EXPECT_FALSE(bare->value.noValue);
  EXPECT_EQ("", str(bare->reference));
  // An id without a row keeps the defaults.
  std::unique_ptr<Invoice> missing = open(77, Invoice::OPEN_OFFER);
  // Being new goes by the id and not by whether a row was found: 77 is positive, so the document
  // does not count as new.
  EXPECT_FALSE(missing->isNew);
  EXPECT_EQ(Invoice::OPEN_OFFER, missing->status);
  EXPECT_EQ("2024.03.15", str(missing->created));
}

TEST_F(InvoiceLoadingTest, TheRoundTypeOfThePaymentModeWinsOverTheCurrencysRule) {
  // Currency 3 gets a general rule without a payment mode and a special one for mode 2. Mode 2
  // finds its own rule, mode 4 falls back to the general one, and currency 7 has neither and ends
  // with two decimals.
  sql("insert into t_round (t_currency_1, t_payment_1, t_roundtype_1) values (3, NULL, 3);");
  sql("insert into t_round (t_currency_1, t_payment_1, t_roundtype_1) values (3, 2, 1);");
  Invoice document(0);
  document.currencyId = 3;
  document.currency = "USD";
  document.paymentId = 2;
  document.organizeRoundType(db);
  EXPECT_EQ(Invoice::ROUND_INT, document.roundType);
  document.paymentId = 4;
  // A whole-unit type already chosen is kept, as the end of the test shows, so the type is put
  // back to a decimal one before the next lookup.
  document.setRoundType(Invoice::ROUND_TWO_DECIMALS);
  document.organizeRoundType(db);
  EXPECT_EQ(Invoice::ROUND_ONE_DECIMAL, document.roundType);
  document.currencyId = 7;
  document.setRoundType(Invoice::ROUND_NONE);
  document.organizeRoundType(db);
  EXPECT_EQ(Invoice::ROUND_TWO_DECIMALS, document.roundType);
  EXPECT_EQ(Korvane::TwoDecimalRound::get(), document.rounder);
  // A chosen whole-unit rule stays.
  document.setRoundType(Invoice::ROUND_FIVE);
  document.organizeRoundType(db);
  EXPECT_EQ(Invoice::ROUND_FIVE, document.roundType);
}

TEST_F(InvoiceLoadingTest, LinesLoadWithTheirCatalogueKindRatesAndStock) {
  // The product costs 12.5 in currency 2 while the line sells it for 13 in the document's
  // currency. The line must keep both: 13 as its price and base price, 12.5 EUR as the original
  // one.
  sql("insert into t_product (t_product_id, name, price, t_currency_1) values (3, 'Csavar', 12.5, 2);");
  sql("insert into t_suite (t_suite_id, name, price) values (4, 'Készlet', 99);");
  sql("insert into t_service (t_service_id, name, price) values (5, 'Szerelés', 1000);");
  sql("insert into t_inventory (t_product_1, count) values (3, 2.5);");
  document(1, 101);
  line(10, 1, "t_product_1=3, productname='Csavar', itemprice=13, quantity=2, vatrate='27%', groupname='G', pricetype=1, "
       "itemcomment='c', measurement='db', vtsz_szj='7318', t_measurement_1=9, t_vatrate_1=15, novat=0, value=26");
  // With both a product and a suite on the row, the suite decides the kind and the catalogue id.
  // The stock of product 3 is then not shown, hence the 0 below.
  line(11, 1, "t_product_1=3, t_suite_1=4, productname='Both', quantity=1, vatrate='5%'");
  line(12, 1, "t_service_1=5, productname='Munka', quantity=1, vatrate='18%'");
  // A row without a catalogue id is a free line, and its rate name "AM" gives a rate of 0.
  line(13, 1, "productname='Szabad', quantity=1, vatrate='AM'");
  std::unique_ptr<Invoice> invoice = open(1);
  ASSERT_EQ(4, invoice->items.no());
  const InvoiceItem* product = invoice->items[0];
  EXPECT_EQ(10, product->getId());
  EXPECT_EQ(InvoiceItem::ITEM_PRODUCT, product->itemType);
  EXPECT_EQ(3, product->catalogueId);
  EXPECT_EQ("Csavar", str(product->name));
  EXPECT_DEC("13", product->itemPrice);
  EXPECT_DEC("2", product->quantity);
  EXPECT_DEC("26", product->value);
  EXPECT_DEC("0.27", product->vatRate);
  EXPECT_DEC("2.5", product->stockCount);
  EXPECT_DEC("13", product->basePrice);
  EXPECT_DEC("12.5", product->origPrice);
  EXPECT_EQ("EUR", str(product->origCurrency));
  EXPECT_EQ("HUF", str(product->basePriceCurrency));
  EXPECT_EQ("G", str(product->groupName));
  EXPECT_EQ("c", str(product->itemComment));
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, product->priceType);
  EXPECT_EQ("7318", str(product->vtsz));
  EXPECT_EQ(9, product->measurementId);
  EXPECT_EQ(15, product->vatId);
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, product->sourceType);
  EXPECT_EQ(invoice.get(), product->invoice);
  // A suite beats a product.
  EXPECT_EQ(InvoiceItem::ITEM_SUITE, invoice->items[1]->itemType);
  EXPECT_EQ(4, invoice->items[1]->catalogueId);
  EXPECT_DEC("0", invoice->items[1]->stockCount);
  EXPECT_EQ(InvoiceItem::ITEM_SERVICE, invoice->items[2]->itemType);
  EXPECT_DEC("0.18", invoice->items[2]->vatRate);
  EXPECT_EQ(InvoiceItem::ITEM_NONE, invoice->items[3]->itemType);
  EXPECT_DEC("0", invoice->items[3]->vatRate);
  // Without a link to another line, the source code is that of the document itself, here 0.
  EXPECT_EQ(0, invoice->items[3]->sourceNovat);
}

TEST_F(InvoiceLoadingTest, ALineThatSettlesAnAdvanceTakesTheAdvanceInvoicesRate) {
  // The advance was invoiced at 385.12, and the line that deducts it must use that same rate,
  // whatever the rate of the new invoice is.
  document(1, 154, "currencyrate=385.12, t_currency_1=2, novat=1");
  line(10, 1, "productname='Előleg', quantity=1, itemprice=100");
  document(2, 101, "t_currency_1=2, currencyrate=390");
  line(20, 2, "t_invoiceitem_1=10, quantity=1, itemprice=-100");
  line(21, 2, "quantity=1, itemprice=50");
  std::unique_ptr<Invoice> invoice = open(2);
  ASSERT_EQ(2, invoice->items.no());
  const InvoiceItem* deduction = invoice->items[0];
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, deduction->sourceType);
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, deduction->itemType);
  EXPECT_DEC("385.12", deduction->currencyRate);
  EXPECT_EQ(1, deduction->sourceNovat);
  // -1 marks a line that has no rate of its own.
  EXPECT_DEC("-1", invoice->items[1]->currencyRate);
  // The stored 390 is not kept: this invoice is still open, so its rate is refreshed to the
  // current 293.
  EXPECT_DEC("293", invoice->currencyRate);
}

TEST_F(InvoiceLoadingTest, ALineTakenFromADeliveryNoteIsADeliveryLine) {
  document(1, 451);
  line(10, 1, "quantity=5");
  // Two different statuses, 451 and 252, both count as delivery notes for the lines taken from
  // them.
  document(2, 252);
  line(20, 2, "quantity=5");
  document(3, 101);
  line(30, 3, "t_invoiceitem_1=10, quantity=2");
  line(31, 3, "t_invoiceitem_1=20, quantity=2");
  line(32, 3, "t_invoiceitem_1=99, quantity=2");
  std::unique_ptr<Invoice> invoice = open(3);
  ASSERT_EQ(3, invoice->items.no());
  EXPECT_EQ(InvoiceItem::SOURCE_DELIVERY, invoice->items[0]->sourceType);
  EXPECT_EQ(InvoiceItem::SOURCE_DELIVERY, invoice->items[1]->sourceType);
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, invoice->items[2]->sourceType);
  EXPECT_EQ(-1, invoice->items[2]->sourceNovat);
}

TEST_F(InvoiceLoadingTest, AnAdvanceDocumentAlwaysHasItsAdvanceLine) {
  // The first document has no rows and gets its advance line on loading. The second has a row that
  // names a product, yet it is turned into an advance line and no further line is added. A new
  // advance document gets its line the same way.
  document(1, 104);
  std::unique_ptr<Invoice> empty = open(1);
  ASSERT_EQ(1, empty->items.no());
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, empty->items[0]->itemType);
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, empty->items[0]->sourceType);
  document(2, 303);
  line(20, 2, "t_product_1=1, productname='Előleg', quantity=1");
  std::unique_ptr<Invoice> request = open(2);
  ASSERT_EQ(1, request->items.no());
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, request->items[0]->itemType);
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, request->items[0]->sourceType);
  std::unique_ptr<Invoice> fresh = open(0, Invoice::OPEN_ADVANCE);
  EXPECT_EQ(1, fresh->items.no());
}

TEST_F(InvoiceLoadingTest, AStornoOfAnAdvanceInvoiceNegatesAndMarksItsLines) {
  document(1, 154);
  line(10, 1, "productname='Előleg', quantity=1, itemprice=100");
  line(11, 1, "productname='Más', quantity=2, itemprice=5");
  std::unique_ptr<Invoice> advance = open(1);
  Invoice storno(*advance, Invoice::OPEN_STORNO);
  // The derived storno still has the id of the advance invoice; without this reset, loadInvoice
  // would read the advance's own row.
  storno.setId(0);
  // Deriving leaves the base id at -1, and the status of the base is looked up by it.
  storno.baseInvoiceId = 1;
  storno.init(db);
  storno.loadInvoice(db);
  EXPECT_EQ(Invoice::ADVANCE, storno.baseStatus);
  // The second line loses its link on purpose: it must still become an advance line, because the
  // document is a storno whose base is an advance invoice.
  storno.items[1]->setInvoiceItem(0);
  storno.loadInvoiceItems(db);
  ASSERT_EQ(2, storno.items.no());
  // Loading the lines of this new storno turns the signs of those it took over: 1 becomes -1 and 2
  // becomes -2.
  EXPECT_DEC("-1", storno.items[0]->quantity);
  EXPECT_DEC("-2", storno.items[1]->quantity);
  EXPECT_EQ(10, storno.items[0]->invoiceItem);
  for (FX::FXint i = 0; i < 2; i++) {
    EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, storno.items[i]->sourceType) << i;
    EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, storno.items[i]->itemType) << i;
  }
}

TEST_F(InvoiceLoadingTest, ACorrectionNegatesTheLinesItTookOver) {
  document(1, 151);
  line(10, 1, "productname='a', quantity=3");
  std::unique_ptr<Invoice> invoice = open(1);
  Invoice correction(*invoice, Invoice::OPEN_CORRECTION);
  // With id 0 there are no stored rows to read, so loadInvoiceItems works on the lines copied from
  // the invoice.
  correction.setId(0);
  correction.loadInvoiceItems(db);
  ASSERT_EQ(1, correction.items.no());
  EXPECT_DEC("-3", correction.items[0]->quantity);
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, correction.items[0]->sourceType);
  // The same steps for an ordinary invoice leave the quantity at 3, so the change of sign depends
  // on the status.
  Invoice copy(*invoice, Invoice::OPEN_INVOICE);
  copy.setId(0);
  copy.loadInvoiceItems(db);
  EXPECT_DEC("3", copy.items[0]->quantity);
}

TEST_F(InvoiceLoadingTest, ADocumentWhoseCurrencyIsGoneStillLoadsItsLines) {
  sql("insert into t_currency (t_currency_id, name, rate) values (20, 'XYZ', 5);");
  document(1, 101, "t_currency_1=20");
  line(10, 1, "productname='a', quantity=3, itemprice=4");
  // The currency goes after the document has been stored with it, which leaves an id that resolves
  // to no name.
  sql("delete from t_currency where t_currency_id=20;");
  std::unique_ptr<Invoice> invoice = open(1);
  ASSERT_EQ(1, invoice->items.no());
  EXPECT_EQ("", str(invoice->items[0]->basePriceCurrency));
  EXPECT_EQ("", str(invoice->currency));
  invoice->calculate();
  EXPECT_DEC("12", invoice->items[0]->value);
  // An empty currency name counts with a rate of 1, so the line still comes to 3 x 4 = 12.
  EXPECT_DEC("1", invoice->getCurrencyRate(invoice->currency));
}

TEST_F(InvoiceLoadingTest, TheBaseDocumentsNumberStatusAndExemptionAreRead) {
  document(1, 352, "reference='PF-1', novat=2");
  document(2, 101, "t_invoice_1=1, novat=0");
  std::unique_ptr<Invoice> invoice = open(2);
  EXPECT_EQ("PF-1", str(invoice->baseReference));
  EXPECT_EQ(Invoice::PROFORMA, invoice->baseStatus);
  EXPECT_EQ(2, invoice->baseNovat);
  std::unique_ptr<Invoice> standalone = open(1);
  // Without a base document, the base code is the document's own.
  EXPECT_EQ(2, standalone->baseNovat);
  // Invoice 2 refers to this document but is a draft and is not counted; the issued invoice 3
  // raises the count to 1.
  EXPECT_EQ(0, standalone->invoiceCount);
  document(3, 151, "t_invoice_1=1");
  standalone = open(1);
  EXPECT_EQ(1, standalone->invoiceCount);
}

TEST_F(InvoiceLoadingTest, SingleValueLookupsGiveTheirDefaultsWhenNothingIsFound) {
  // A catalogue price of -1 stands for no price, so the lookup below returns the caller's default
  // of 5 although the product exists.
  sql("insert into t_product (t_product_id, name, price) values (3, 'p', -1);");
  sql("insert into t_service (t_service_id, name, price) values (4, 's', 7.25);");
  Invoice document(0);
  EXPECT_DEC("5", document.getPriceForId(db, InvoiceItem::ITEM_PRODUCT, 3, dec("5")));
  EXPECT_DEC("7.25", document.getPriceForId(db, InvoiceItem::ITEM_SERVICE, 4, dec("5")));
  EXPECT_DEC("5", document.getPriceForId(db, InvoiceItem::ITEM_SUITE, 4, dec("5")));
  EXPECT_DEC("5", document.getPriceForId(db, InvoiceItem::ITEM_ADVANCE, 4, dec("5")));
  // The two status lookups answer differently for a missing document: -1 here and 0 from
  // getInvoiceStatus.
  EXPECT_EQ(-1, document.getStatusForId(db, 1));
  EXPECT_EQ(0, document.getInvoiceStatus(db, 1));
  EXPECT_EQ(0, document.getInvoiceNovat(db, 1));
  EXPECT_EQ("", str(Invoice::getInvoiceReference(db, 1)));
  EXPECT_DEC("-1", document.detectItemCurrencyRate(db, 1));
  // A product without a stock row gives -1, while product id 0, meaning no product, gives 0.
  EXPECT_DEC("-1", document.detectInvoiceItemProductCount(3, db));
  EXPECT_DEC("0", document.detectInvoiceItemProductCount(0, db));
  EXPECT_EQ(0, document.countInvoiceWithId(1, db));
  EXPECT_EQ(1, document.countProductWithId(3, db));
  EXPECT_EQ(1, document.countServiceWithId(4, db));
  EXPECT_EQ(0, document.countInvoiceWithStatusFromBaseid(db, 1, Invoice::INVOICE));
  EXPECT_EQ(4, document.getInvoiceRoundType(db, -1, 99));
  // Line id 0 means no source line, so the document's own code is returned; id 5 is a link that
  // finds nothing and gives -1.
  document.novat = 4;
  EXPECT_EQ(4, document.detectInvoiceItemSourceNovat(0, db));
  EXPECT_EQ(-1, document.detectInvoiceItemSourceNovat(5, db));
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, document.detectInvoiceItemSourceType(0, db));
  document.setStatus(Invoice::OPEN_STORNO);
  // On the storno of an advance invoice, a line without a link counts as an advance line, but a
  // link that finds nothing still gives an entered one.
  document.baseStatus = Invoice::ADVANCE;
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, document.detectInvoiceItemSourceType(0, db));
  EXPECT_EQ(InvoiceItem::SOURCE_ENTERED, document.detectInvoiceItemSourceType(5, db));
  sql("delete from t_settings where name='InvoiceCurrency';");
  document.setBaseCurrency(db);
  EXPECT_EQ("HUF", str(document.baseCurrency));
  // An unknown payment name must leave the id and the delay already set untouched.
  document.payment = "nincs";
  document.paymentId = 6;
  document.paymentDelay = 3;
  document.setPaymentId(db);
  document.setPaymentDelay(db);
  EXPECT_EQ(6, document.paymentId);
  EXPECT_EQ(3, document.paymentDelay);
}

// A translator plug-in offering two document languages.
class LanguagePlugin : public Korvane::Plugin::InvoiceTranslatorProviderPlugin {
public:
  Korvane::Plugin::InvoiceTranslator english;
  Korvane::Plugin::InvoiceTranslator german;

  explicit LanguagePlugin(Korvane::Plugin::PluginContainer* container) : InvoiceTranslatorProviderPlugin(container) {
    english.translations.insert("__TRANSLATION-SAVE-AS__", "english");
    english.translations.insert("__TRANSLATION-ID__", "en");
    english.translations.insert("SZÁMLA", "INVOICE");
    // The German translator's id is deliberately the save name of the English one, so the text
    // "english" fits both.
    german.translations.insert("__TRANSLATION-SAVE-AS__", "deutsch");
    german.translations.insert("__TRANSLATION-ID__", "english");
  }
  void getSupportedLanguages(FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator>* list) override {
    // German goes first. A search that tried the save name and the id translator by translator
    // would bind it for "english"; only trying the save names of the whole list first gives
    // English. The list receives pointers to members, so the plug-in must outlive its use.
    list->append(&german);
    list->append(&english);
  }
};

class InvoiceTranslatorTest : public InvoiceLoadingTest {
protected:
  LanguagePlugin* languages = nullptr;

  void SetUp() override {
    InvoiceLoadingTest::SetUp();
    // The container is registered with the application after the plug-in has been added to its
    // modules, and the translator lookups go through the application.
    Korvane::Plugin::PluginContainer* container =
        new Korvane::Plugin::PluginContainer(&app, "Languages", "Languages", "1", "");
    languages = new LanguagePlugin(container);
    container->modules.append(languages);
    app.plugins.append(container);
  }
};

TEST_F(InvoiceTranslatorTest, TheStoredLanguageBindsByItsSaveNameBeforeItsId) {
  const struct {
    const char* language;
    // A pointer to member, so the table can name the expected translator without an instance of
    // the plug-in.
    Korvane::Plugin::InvoiceTranslator LanguagePlugin::*bound;
  } cases[] = {{"english", &LanguagePlugin::english}, {"deutsch", &LanguagePlugin::german}, {"en", &LanguagePlugin::english}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Invoice document(0);
    document.language = c.language;
    EXPECT_TRUE(document.bindTranslator(&app));
    EXPECT_EQ(&(languages->*c.bound), document.translator);
  }
  document(4, 101, "language='en'");
  std::unique_ptr<Invoice> stored = open(4);
  stored->loadTranslator(&app);
  EXPECT_EQ(&languages->english, stored->translator);
  // The Hungarian print name is looked up in the bound translator's table, which shows that the
  // translator is in use and not merely set.
  EXPECT_EQ("INVOICE", str(stored->getPrintName()));
}

TEST_F(InvoiceTranslatorTest, AnUnknownLanguageKeepsTheTranslatorInUse) {
  document(4, 101, "language='klingon'");
  std::unique_ptr<Invoice> stored = open(4);
  stored->loadTranslator(&app);
  // The stored text is kept although no translator fits it, and the document stays with its
  // built-in one.
  EXPECT_EQ("klingon", str(stored->language));
  EXPECT_EQ(stored->defaultTranslator, stored->translator);
  document(5, 101);
  std::unique_ptr<Invoice> plain = open(5);
  // The row of document 5 has no language. The name set by hand would fit the English translator,
  // yet loadTranslator leaves both the name and the German translator as they are.
  plain->language = "english";
  plain->setTranslator(&languages->german);
  plain->loadTranslator(&app);
  EXPECT_EQ("english", str(plain->language));
  EXPECT_EQ(&languages->german, plain->translator);
}

TEST_F(InvoiceLoadingTest, WithoutTranslatorPluginsNothingIsBound) {
  Invoice document(0);
  document.language = "english";
  EXPECT_FALSE(document.bindTranslator(&app));
  EXPECT_EQ(document.defaultTranslator, document.translator);
}

}
