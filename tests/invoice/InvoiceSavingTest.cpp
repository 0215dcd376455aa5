/*
 * Checks invoice saving, issuing and deleting by running the document methods against a test
 * database and then reading the rows with SQL. A typical test builds a document with draft, adds
 * lines with item, and saves it either as it stands through store or raised to its issued status
 * through issue. Rows that must exist beforehand are written straight into the tables, so what a
 * save does to other documents can be told apart from what it does to its own. Later fixtures
 * build on the first one: one refuses single statements by trigger, one records plugin hooks, and
 * the last ones repeat a save while its statements fail. The order calculate, raise the status,
 * store holds throughout the issuing tests, because amounts and settlements are taken from the
 * calculated document.
 */
#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "FaultSweep.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"
#include "PluginContainer.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Partner;

namespace {

class InvoiceSavingTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    // Fixes the pattern of issued references, so that the first number of the year reads
    // 2024/000001 in the expectations below. The base set-up has to come first, since it provides
    // the database this statement runs on.
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  }

  // A new document as the editor starts it, with partner 2 on the other side.
  std::unique_ptr<Invoice> draft(Invoice::STATUS_TYPE status, const char* payment = "Átutalás") {
    // Id 0 makes the document a new one. Status and payment are set before the load calls, which
    // fill in the rest: dates, a predicted id and, for an advance invoice, a first line. Setting
    // the partner afterwards keeps loading from overwriting it.
    std::unique_ptr<Invoice> document(new Invoice(0));
    document->setStatus(status);
    document->setPayment(payment);
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    // The own company sits on the selling side of outgoing documents and on the buying side of
    // incoming ones, so the partner goes to whichever side is not the owner's.
    Partner* other = document->ownerIsSeller ? document->buyer : document->seller;
    other->setId(2);
    other->name = "Vevő Bt.";
    return document;
  }

  // The document holds the line in its items after addInvoiceItem, and the returned pointer refers
  // to that same line. Tests use it to set a source line, type or group before saving. No amounts
  // are worked out here; they come with the document's calculate.
  InvoiceItem* item(Invoice& document, const char* price, const char* quantity, const char* name = "Csavar") {
    InvoiceItem* line = new InvoiceItem(&document);
    line->setName(name);
    line->setItemPrice(dec(price));
    line->setQuantity(dec(quantity));
    line->setVATName("27%");
    line->setMeasurement("db");
    document.addInvoiceItem(line);
    return line;
  }

  // Raises the status to its issued form and saves.
  bool issue(Invoice& document) {
    // Amounts are worked out before the status is raised, for example from 101 to 151. The raised
    // status stays on the object even when store returns false, so a later plain store of the same
    // object still issues it.
    document.calculate();
    document.setStatus(Invoice::getStatus4Save(document.status));
    return document.store(db);
  }

  // Gives the settlements of one document as date=amount pairs joined by semicolons, or an empty
  // string when it has none. No order is asked for, which is enough while the tests expect one
  // settlement at most.
  std::string settlements(int id) {
    return query("select group_concat(date || '=' || amount, ';') from t_settlement where t_invoice_1=" + std::to_string(id));
  }
};

TEST_F(InvoiceSavingTest, IssuedInvoicesAreNumberedPerYearByTheDatabase) {
  std::vector<std::string> numbers;
  for (int i = 0; i < 2; i++) {
    std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
    item(*invoice, "1000", "1");
    // A year set on the object must not reach the row or the numbering: the stored year is
    // expected to be 2024 and the serials 1 and 2, whatever the object says.
    invoice->year = 1999;
    ASSERT_TRUE(issue(*invoice));
    numbers.push_back(str(invoice->reference));
    EXPECT_EQ(std::to_string(i + 1), query("select serialnumber from t_invoice where t_invoice_id=" +
                                           std::to_string(invoice->getId())));
    EXPECT_EQ("2024", query("select year from t_invoice where t_invoice_id=" + std::to_string(invoice->getId())));
  }
  EXPECT_EQ((std::vector<std::string>{"2024/000001", "2024/000002"}), numbers);
}

// An unissued document gets its own id, negated, as serial number, so drafts cannot collide with
// the positive serials of issued ones. Cash is chosen because it would be settled on issue; the
// empty settlement list shows that saving a draft does not trigger that.
TEST_F(InvoiceSavingTest, ADraftKeepsItsPreliminaryNumberAndNegativeSerial) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Készpénz");
  invoice->reference = "E-1";
  item(*invoice, "100", "1");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  const std::string id = std::to_string(invoice->getId());
  EXPECT_EQ("E-1|-" + id + "|101", query("select reference || '|' || serialnumber || '|' || t_invoicestatus_1 from t_invoice"));
  EXPECT_EQ("", settlements(invoice->getId()));
}

// A new document of every status keeps its status; the issued ones that the
// triggers number are numbered in turn, the others keep their reference and
// their negative serial.
TEST_F(InvoiceSavingTest, ANewDocumentOfEveryStatusIsStoredAndNumberedByItsStatus) {
  const int statuses[] = {101, 102, 103, 104, 151, 152, 153, 154, 201, 202, 251, 252, 301, 302, 303,
                          351, 352, 353, 401, 451, 452, 501, 502, 551, 552, 601, 651};
  int numbered = 0;
  for (int status : statuses) {
    SCOPED_TRACE(status);
    std::unique_ptr<Invoice> document = draft(Invoice::STATUS_TYPE(status));
    document->reference = "E-" + FX::FXStringVal(status);
    item(*document, "100", "1");
    // The status is stored unraised, without the issue helper, so that 101 stays 101 and is tested
    // as a status of its own.
    document->calculate();
    ASSERT_TRUE(document->store(db));
    const std::string id = std::to_string(document->getId());
    // An advance invoice with a reference of its own keeps it.
    const bool numberedNow = status >= 151 && status <= 153;
    if (numberedNow) numbered++;
    // Statuses 151, 152 and 153 share one sequence and get 2024/000001 to 2024/000003; the fixed
    // zeros are enough because the count stays below ten. Status 154 comes next in the list and
    // still expects E-154 with minus its id as serial.
    const std::string reference = numberedNow ? "2024/00000" + std::to_string(numbered) : "E-" + std::to_string(status);
    const std::string serial = numberedNow ? std::to_string(numbered) : "-" + id;
    EXPECT_EQ(std::to_string(status) + "|" + reference + "|" + serial,
              query("select t_invoicestatus_1 || '|' || reference || '|' || serialnumber from t_invoice where "
                    "t_invoice_id=" + id));
    EXPECT_EQ(reference, str(document->reference));
  }
}

TEST_F(InvoiceSavingTest, APaymentModeWithoutDelaySettlesTheIssuedInvoiceToday) {
  // A mode whose delay is NULL must not be treated like one with delay 0. If NULL were read as
  // zero, the third case would be settled at once.
  sql("insert into t_payment (t_payment_id, name, delay) values (9, 'Utalvány', NULL);");
  const struct {
    // Only the cash case expects a settlement: 1000 net plus 27% VAT gives 1270, dated the current
    // day of the tests, 2024-03-15.
    const char* payment;
    const char* settled;
  } cases[] = {{"Készpénz", "2024-03-15=1270.0"}, {"Átutalás", ""}, {"Utalvány", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payment);
    std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, c.payment);
    item(*invoice, "1000", "1");
    ASSERT_TRUE(issue(*invoice));
    EXPECT_EQ(c.settled, settlements(invoice->getId()));
    // The invoice row carries the settled amount as well as the settlement table, so both have to
    // agree. The first character of the expected text tells whether there is a settlement at all.
    EXPECT_EQ(*c.settled ? "1270.0" : "", query("select settlement from t_invoice where t_invoice_id=" +
                                               std::to_string(invoice->getId())));
  }
}

TEST_F(InvoiceSavingTest, ACashDraftOpenedAgainIsSettledWhenIssued) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Készpénz");
  item(*invoice, "1000", "1");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  // Issuing happens on a second object read from the database, not on the one first saved.
  // Settlement therefore has to depend on the step from draft to issued, not on the document being
  // new.
  std::unique_ptr<Invoice> opened = reopen(invoice->getId());
  EXPECT_EQ("Készpénz", str(opened->payment));
  ASSERT_TRUE(issue(*opened));
  EXPECT_EQ("2024-03-15=1270.0", settlements(opened->getId()));
}

// Issuing an advance invoice opens a balance of the net amount, 1000, while the settlement is the
// gross amount, 1270. It is settled even though the payment mode is a transfer, unless
// settlementsByCaller leaves that to the caller.
TEST_F(InvoiceSavingTest, AnIssuedAdvanceInvoiceOpensItsBalance) {
  const struct {
    bool byCaller;
    const char* settled;
  } cases[] = {{true, ""}, {false, "2024-03-10=1270.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byCaller);
    std::unique_ptr<Invoice> advance = draft(Invoice::OPEN_ADVANCE);
    // Loading a new advance document already supplies its one line, so the test prices that line
    // instead of adding another.
    ASSERT_EQ(1, advance->items.no());
    advance->items[0]->setItemPrice(dec("1000"));
    // The settlement is expected on this date and not on the current day, which is why it differs
    // from 2024-03-15. Dates on the object use dots, those in the tables dashes.
    advance->compilance = "2024.03.10";
    advance->settlementsByCaller = c.byCaller;
    ASSERT_TRUE(issue(*advance));
    EXPECT_EQ("1000.0", query("select value from t_advance where t_invoice_1=" + std::to_string(advance->getId())));
    EXPECT_EQ(c.settled, settlements(advance->getId()));
  }
}

TEST_F(InvoiceSavingTest, AnAdvanceInvoiceWithoutLinesOpensNoBalance) {
  std::unique_ptr<Invoice> advance = draft(Invoice::OPEN_ADVANCE);
  // Removes the line that loading supplied. With nothing to base a balance on, no t_advance row
  // may appear, yet the invoice is still settled, with an amount of 0.
  advance->eraseItem(0);
  ASSERT_TRUE(issue(*advance));
  EXPECT_EQ(0, count("t_advance"));
  EXPECT_EQ("2024-03-15=0.0", settlements(advance->getId()));
}

TEST_F(InvoiceSavingTest, IssuingTakesTheDeliveryLinesAwayFromOtherDrafts) {
  document(1, 451);
  line(10, 1, "quantity=10");
  line(11, 1, "quantity=2");
  const int drafts[] = {101, 102, 103, 201, 301};
  for (int i = 0; i < 5; i++) {
    document(20 + i, drafts[i]);
    line(200 + i, 20 + i, "t_invoiceitem_1=10, quantity=1");
  }
  line(205, 20, "quantity=1");
  line(206, 21, "t_invoiceitem_1=11, quantity=1");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  InvoiceItem* delivered = item(*invoice, "10", "4");
  delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
  delivered->setInvoiceItem(10);
  ASSERT_TRUE(issue(*invoice));
  // The invoice draft keeps its other line, the storno its line of another
  // delivery line; the correction and the incoming draft are left empty and go.
  EXPECT_EQ("20:101:205|21:102:206|24:301:204", query("select group_concat(i.t_invoice_id || ':' || t_invoicestatus_1 || ':' || "
                                                       "ii.t_invoiceitem_id, '|') from t_invoice i left join t_invoiceitem ii "
                                                       "on ii.t_invoice_1=i.t_invoice_id where i.t_invoice_id between 20 and 24"));
  // While clearing other drafts the save marks documents with a status above 1000 and later sets
  // it back. A leftover mark would give a document a status that means nothing outside the save.
  EXPECT_EQ(0, count("t_invoice where t_invoicestatus_1 > 1000"));
}

TEST_F(InvoiceSavingTest, IssuingADeductionUsesTheAdvanceUpAndAStornoOfTheAdvanceClosesIt) {
  document(1, 154, "t_partner_2=2");
  line(10, 1, "quantity=1, itemprice=1000, value=1000");
  sql("insert into t_advance (t_invoice_1, value) values (1, 1000);");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  item(*invoice, "1500", "1");
  InvoiceItem* deduction = item(*invoice, "-400", "1", "Előleg");
  deduction->sourceType = InvoiceItem::SOURCE_ADVANCE;
  deduction->setInvoiceItem(10);
  ASSERT_TRUE(issue(*invoice));
  EXPECT_EQ("600.0", query("select value from t_advance where t_invoice_1=1"));
  std::unique_ptr<Invoice> advance = reopen(1);
  std::unique_ptr<Invoice> storno = followUp(*advance, Invoice::OPEN_STORNO);
  ASSERT_TRUE(issue(*storno));
  EXPECT_EQ(0, count("t_advance"));
  EXPECT_EQ("-1.0", query("select quantity from t_invoiceitem where t_invoice_1=" + std::to_string(storno->getId())));
}

// Documents 2, 3 and 4 all stem from document 1. Issuing the incoming invoice with the same base
// deletes the drafts 2 and 3 but keeps 4, which is already issued.
TEST_F(InvoiceSavingTest, AnIncomingInvoiceFromAProFormaClearsItsOtherDraftsAndOrphanSettlements) {
  document(1, 352);
  document(2, 101, "t_invoice_1=1");
  document(3, 101, "t_invoice_1=1");
  document(4, 151, "t_invoice_1=1");
  // The first settlement belongs to no existing document and must be swept away by the save. The
  // second belongs to document 4, which survives, so its amount of 6 is the only one left.
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-01-01', 5, 99), ('2024-01-01', 6, 4);");
  std::unique_ptr<Invoice> incoming = draft(Invoice::OPEN_INCOMING);
  incoming->baseInvoiceId = 1;
  item(*incoming, "10", "1");
  ASSERT_TRUE(issue(*incoming));
  EXPECT_EQ(0, count("t_invoice where t_invoice_id in (2, 3)"));
  EXPECT_EQ(1, count("t_invoice where t_invoice_id=4"));
  EXPECT_EQ("6.0", query("select group_concat(amount) from t_settlement"));
}

TEST_F(InvoiceSavingTest, TheRowHoldsThePartnersLookupsAndTheTranslatorsName) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Bankkártya");
  invoice->paymentDelay = 3;
  invoice->seller->placetype = "Fasor";
  // This placeholder stands for no choice and has to be stored as NULL, whereas the empty country
  // name on the next line ends up as country 1.
  invoice->buyer->placetype = "[nincs]";
  invoice->buyer->countryname = "";
  invoice->buyer->zip = "9000";
  invoice->buyer->eutaxnr = "HU22222222";
  invoice->currency = "CHF";
  // Without a usable id the currency has to be found by its name, which the joined query then
  // confirms as CHF.
  invoice->currencyId = 0;
  invoice->comment = "Megjegyzés 'idézettel'";
  invoice->currencyRate = dec("1.25");
  // A base id of -1 means no base document and must become NULL in the row, not a reference to a
  // document numbered -1.
  invoice->baseInvoiceId = -1;
  invoice->novat = Invoice::NOVAT_REVERSE_CHARGE;
  item(*invoice, "10", "3");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  const std::string id = std::to_string(invoice->getId());
  EXPECT_EQ("3", query("select p.delay from t_invoice i join t_payment p on p.t_payment_id=i.t_payment_1 where t_invoice_id=" + id));
  EXPECT_EQ("Fasor", query("select pt.name from t_invoice i join t_placetype pt on pt.t_placetype_id=i.t_placetype_1"));
  EXPECT_EQ("<null>|1|1|CHF", query("select coalesce(t_placetype_2, '<null>') || '|' || t_country_2 || '|' || t_country_1 || "
                                    "'|' || c.name from t_invoice i join t_currency c on c.t_currency_id=i.t_currency_1"));
  EXPECT_EQ("Vevő Bt.|9000|HU22222222|2|Saját Kft.|1", query("select toname || '|' || tozip || '|' || toeutax || '|' || "
                                                             "t_partner_2 || '|' || fromname || '|' || t_partner_1 from t_invoice"));
  // All three dates default to the current day. The payment delay of 3 set above does not move the
  // deadline during the save.
  EXPECT_EQ("2024-03-15|2024-03-15|2024-03-15", query("select created || '|' || deadline || '|' || compilance from t_invoice"));
  EXPECT_EQ("Megjegyzés 'idézettel'", query("select invoicecomment from t_invoice"));
  // Three pieces at 10 give 30 net; 27% VAT would make 38.1, and the row holds the rounded total
  // of 38.
  EXPECT_EQ("30.0|38.0|1.25|4|<null>|1", query("select sumnetto || '|' || sum || '|' || currencyrate || '|' || novat || '|' || "
                                               "coalesce(t_invoice_1, '<null>') || '|' || t_roundtype_1 from t_invoice"));
  EXPECT_EQ("__TRANSLATION-SAVE-AS__", query("select language from t_invoice"));
}

// One catalogue id, 7, is written to the product, service or suite column according to the line's
// type, and to none of them for ITEM_NONE. The other link columns stay NULL, so a line never
// points into two catalogues.
TEST_F(InvoiceSavingTest, LinesAreWrittenWithTheirCatalogueLinkAndSourceLine) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  const InvoiceItem::ITEM_TYPE types[] = {InvoiceItem::ITEM_PRODUCT, InvoiceItem::ITEM_SERVICE, InvoiceItem::ITEM_SUITE,
                                          InvoiceItem::ITEM_NONE};
  for (InvoiceItem::ITEM_TYPE type : types) {
    InvoiceItem* line = item(*invoice, "2.5", "4");
    line->itemType = type;
    line->catalogueId = 7;
  }
  InvoiceItem* last = invoice->items[3];
  last->setInvoiceItem(99);
  last->groupName = "G";
  last->itemComment = "megjegyzés";
  last->priceType = InvoiceItem::PRICE_FIXED;
  last->novat = InvoiceItem::NOVAT_KBME;
  last->setVtsz("8471");
  last->setMeasurementId(9);
  last->setVatId(15);
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  RowCollector rows;
  db->execute(&rows,
              "select coalesce(t_product_1, '-'), coalesce(t_service_1, '-'), coalesce(t_suite_1, '-'), "
              "coalesce(t_invoiceitem_1, '-'), quantity, itemprice, value, vatvalue, grossvalue from t_invoiceitem order by "
              "t_invoiceitem_id",
              true);
  ASSERT_EQ(4u, rows.rows.size());
  // Traces the amounts as well: 4 pieces at 2.5 are 10 net, 27% of that is 2.7, and the gross
  // value is 12.7, kept unrounded on the line.
  EXPECT_EQ((std::vector<std::string>{"7", "-", "-", "-", "4.0", "2.5", "10.0", "2.7", "12.7"}), rows.rows[0]);
  EXPECT_EQ("-", rows.rows[1][0]);
  EXPECT_EQ("7", rows.rows[1][1]);
  EXPECT_EQ("7", rows.rows[2][2]);
  EXPECT_EQ((std::vector<std::string>{"-", "-", "-", "99"}), std::vector<std::string>(rows.rows[3].begin(), rows.rows[3].begin() + 4));
  EXPECT_EQ("G|megjegyzés|1|2|8471|9|15|27%|db|Csavar",
            query("select groupname || '|' || itemcomment || '|' || pricetype || '|' || novat || '|' || vtsz_szj || '|' || "
                  "t_measurement_1 || '|' || t_vatrate_1 || '|' || vatrate || '|' || measurement || '|' || productname from "
                  "t_invoiceitem where t_invoiceitem_1=99"));
}

TEST_F(InvoiceSavingTest, ASavedDocumentLoadsBackAsItWasWritten) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Készpénz");
  // The three lines cover a price with decimals, a quantity and price whose product has three
  // decimals at another VAT rate, and a negative quantity. Precision or a sign lost on writing
  // would show up in the comparison.
  item(*invoice, "1000.50", "3", "a")->groupName = "G1";
  item(*invoice, "0.333", "7", "b")->setVATName("5%");
  item(*invoice, "12", "-1", "c");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  std::unique_ptr<Invoice> loaded = reopen(invoice->getId());
  // The totals are worked out anew from the loaded lines, so equality of payable and amountInWords
  // shows that the stored prices, quantities and rates suffice to rebuild the document.
  loaded->calculate();
  ASSERT_EQ(3, loaded->items.no());
  for (FX::FXint i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(invoice->items[i]->getId(), loaded->items[i]->getId());
    EXPECT_EQ(str(invoice->items[i]->name), str(loaded->items[i]->name));
    EXPECT_TRUE(invoice->items[i]->value == loaded->items[i]->value);
    EXPECT_TRUE(invoice->items[i]->grossValue == loaded->items[i]->grossValue);
  }
  EXPECT_TRUE(invoice->payable == loaded->payable);
  EXPECT_EQ(str(invoice->amountInWords), str(loaded->amountInWords));
  EXPECT_EQ("Vevő Bt.", str(loaded->buyer->name));
  EXPECT_EQ(Invoice::ROUND_FIVE, loaded->roundType);
}

TEST_F(InvoiceSavingTest, LinesDeletedInTheEditorGoBeforeAnyLineIsWritten) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  item(*invoice, "1", "1", "a");
  item(*invoice, "2", "1", "b");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  std::unique_ptr<Invoice> opened = reopen(invoice->getId());
  // The id has to be noted before eraseItem removes the line from the document, since the save
  // learns only from this list which row to delete. Erasing alone concerns the object.
  opened->deletedItemIds.append(opened->items[0]->getId());
  // An id without a row must be harmless: the delete finds nothing and the save still succeeds.
  opened->deletedItemIds.append(12345);
  opened->eraseItem(0);
  item(*opened, "3", "1", "c");
  ASSERT_TRUE(opened->store(db));
  // The inner select sorts the names first because group_concat gives no order of its own.
  EXPECT_EQ("b,c", query("select group_concat(productname) from (select productname from t_invoiceitem order by "
                         "t_invoiceitem_id)"));
}

// One object is saved three times: as a draft, issued with a second line, and once more unchanged.
// The id from the first save has to be reused, otherwise a second row would appear. The settlement
// of 2540 is twice the 1270 of one line.
TEST_F(InvoiceSavingTest, ASecondSaveOfTheSameObjectUpdatesItsRow) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Készpénz");
  item(*invoice, "1000", "1");
  invoice->calculate();
  ASSERT_TRUE(invoice->store(db));
  EXPECT_FALSE(invoice->isNew);
  const int id = invoice->getId();
  invoice->comment = "second";
  item(*invoice, "1000", "1");
  ASSERT_TRUE(issue(*invoice));
  ASSERT_TRUE(invoice->store(db));
  EXPECT_EQ(id, invoice->getId());
  EXPECT_EQ(1, count("t_invoice"));
  EXPECT_EQ(2, count("t_invoiceitem"));
  EXPECT_EQ("second|151|2024/000001", query("select invoicecomment || '|' || t_invoicestatus_1 || '|' || reference from t_invoice"));
  // The settlement of issuing is made once.
  EXPECT_EQ("2024-03-15=2540.0", settlements(id));
}

TEST_F(InvoiceSavingTest, ASaveTakesTheNextIdEvenWhenAnotherDocumentTookThePredictedOne) {
  std::unique_ptr<Invoice> first = draft(Invoice::OPEN_INVOICE);
  std::unique_ptr<Invoice> second = draft(Invoice::OPEN_INVOICE);
  // The id shown before saving is only a forecast, and both drafts make the same one. When the
  // first takes id 1, the second has to move on to 2, and its negative serial must follow to -2
  // instead of keeping the forecast.
  EXPECT_EQ(first->getId(), second->getId());
  ASSERT_TRUE(first->store(db));
  ASSERT_TRUE(second->store(db));
  EXPECT_NE(first->getId(), second->getId());
  EXPECT_EQ(-second->getId(), second->serialNumber);
  EXPECT_EQ(2, count("t_invoice"));
}

TEST_F(InvoiceSavingTest, ADocumentWithoutIdIsSavedAsNewEvenWhenNeverLoaded) {
  Invoice invoice(0);
  // No load call has filled the dates here, so they are set by hand. Everything else is left as
  // the constructor made it, which shows that store needs neither init nor loadInvoice before it.
  invoice.created = invoice.deadline = invoice.compilance = "2024.03.01";
  item(invoice, "10", "2");
  invoice.calculate();
  ASSERT_TRUE(invoice.store(db));
  EXPECT_EQ(1, invoice.getId());
  EXPECT_EQ("2024-03-01|20.0|1", query("select created || '|' || sumnetto || '|' || count(*) from t_invoice i join "
                                       "t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id"));
}

TEST_F(InvoiceSavingTest, ASaveInsideTheCallersTransactionIsUndoneWithIt) {
  // With a transaction already open, the save has to nest inside it. It reports success and its
  // rows are visible at once, but they become permanent only if the outer transaction commits.
  std::unique_ptr<DBTransaction> outer(db->tx(""));
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  item(*invoice, "100", "1");
  ASSERT_TRUE(issue(*invoice));
  EXPECT_EQ(1, count("t_invoice"));
  ASSERT_TRUE(outer->rollback());
  EXPECT_EQ(0, count("t_invoice"));
  EXPECT_EQ(0, count("t_invoiceitem"));
}

TEST_F(InvoiceSavingTest, ARefusedSaveInsideTheCallersTransactionLeavesTheCallersWork) {
  // In SQLite an abort raised by a trigger undoes the failing statement and leaves the transaction
  // open. The save must therefore take back its own earlier statements, such as the invoice row,
  // without rolling back the setting the caller inserted.
  sql("create trigger refuse before insert on t_invoiceitem begin select raise(abort, 'refused'); end;");
  std::unique_ptr<DBTransaction> outer(db->tx(""));
  sql("insert into t_settings (name, value) values ('Caller', 'kept');");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  item(*invoice, "100", "1");
  EXPECT_FALSE(issue(*invoice));
  ASSERT_TRUE(outer->commit());
  EXPECT_EQ("kept", query("select value from t_settings where name='Caller'"));
  EXPECT_EQ(0, count("t_invoice"));
}

// Were the save run all the same, every statement would commit by itself.
TEST_F(InvoiceSavingTest, ASaveWhoseTransactionCannotStartWritesNothing) {
  RefusingDatabase* refusing = new RefusingDatabase(&app, str(settings->databaseFile()));
  // Both the settings and the fixture's db pointer have to switch to the refusing connection;
  // otherwise the helpers and the save would work through different ones.
  settings->setDB(refusing);
  db = refusing;
  // The payment mode is unknown on purpose: creating it is among the earliest writes of a save, so
  // its absence shows that nothing ran ahead of the refused start.
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Új fizetési mód");
  item(*invoice, "1000", "1");
  refusing->refused = "SAVEPOINT invoice_save";
  EXPECT_FALSE(issue(*invoice));
  refusing->refused.clear();
  EXPECT_EQ(0, count("t_invoice"));
  EXPECT_EQ(0, count("t_invoiceitem"));
  EXPECT_EQ(0, count("t_payment where name='Új fizetési mód'"));
  // SQLite records used ids of autoincrement tables in sqlite_sequence. No entry here means that
  // not even an id was taken and then given back.
  EXPECT_EQ(0, count("sqlite_sequence where name in ('t_invoice', 't_invoiceitem')"));
  // The object already carries the raised status from the failed attempt, so raising it again must
  // leave it as it is. The first number of the year is still free.
  EXPECT_TRUE(issue(*invoice));
  EXPECT_EQ("2024/000001", str(invoice->reference));
}

// With ids of 0 and -1 the names decide. Unknown names get new rows, a payment mode with delay 0
// and a currency with rate 0, and these must exist before the invoice row can refer to them. Empty
// names create nothing and leave both links NULL.
TEST_F(InvoiceSavingTest, UnknownPaymentModesAndCurrenciesAreCreatedBeforeTheRow) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Barter");
  invoice->paymentId = 0;
  invoice->currency = "XAU";
  invoice->currencyId = -1;
  ASSERT_TRUE(invoice->store(db));
  EXPECT_EQ("Barter|0|XAU|0.0", query("select p.name || '|' || p.delay || '|' || c.name || '|' || c.rate from t_invoice i join "
                                      "t_payment p on p.t_payment_id=i.t_payment_1 join t_currency c on "
                                      "c.t_currency_id=i.t_currency_1"));
  std::unique_ptr<Invoice> nameless = draft(Invoice::OPEN_INVOICE, "");
  nameless->currency = "";
  nameless->currencyId = 0;
  ASSERT_TRUE(nameless->store(db));
  EXPECT_EQ("<null>|<null>", query("select coalesce(t_payment_1, '<null>') || '|' || coalesce(t_currency_1, '<null>') from "
                                   "t_invoice where t_invoice_id=" + std::to_string(nameless->getId())));
}

TEST_F(InvoiceSavingTest, DeletingOneDraftOfAProFormaKeepsTheOthers) {
  document(1, 352);
  document(2, 101, "t_invoice_1=1");
  document(3, 101, "t_invoice_1=1");
  line(30, 3, "quantity=1");
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-01-01', 5, 99), ('2024-01-01', 7, 3);");
  std::unique_ptr<Invoice> one = reopen(3);
  // Deleting works narrower than issuing: document 2 has the same base as 3 but is not a
  // competitor to be cleared, so it stays.
  one->del(db);
  EXPECT_EQ(0, count("t_invoice where t_invoice_id=3"));
  EXPECT_EQ(0, count("t_invoiceitem"));
  EXPECT_EQ(1, count("t_invoice where t_invoice_id=2"));
  // Settlements left without a document go, the deleted draft's among them.
  EXPECT_EQ(0, count("t_settlement"));
  std::unique_ptr<Invoice> proForma = reopen(1);
  // Deleting the base document reaches further than deleting a draft made from it: draft 2, which
  // still refers to it, goes along.
  proForma->del(db);
  EXPECT_EQ(0, count("t_invoice"));
}

// The object is emptied before the preparation, so the line of quantity -2 can only come from the
// stored line of quantity 2. The prepared document is a new one with id -1, and saving it adds a
// second invoice and line while the original rows stay.
TEST_F(InvoiceSavingTest, AStornoIsPreparedFromTheStoredDocument) {
  document(1, 151, "reference='2024/000001'");
  line(10, 1, "productname='a', quantity=2, itemprice=5");
  std::unique_ptr<Invoice> storno = reopen(1);
  while (storno->items.no() > 0) storno->eraseItem(0);
  storno->repairStornoPrepareInvoice(db, "Hibás tétel.");
  EXPECT_EQ(Invoice::OPEN_STORNO, storno->status);
  EXPECT_EQ(-1, storno->getId());
  EXPECT_TRUE(storno->isNew);
  EXPECT_EQ("2024.03.15", str(storno->created));
  EXPECT_EQ("[2024/000001] sorszámú számla stornózása.\nHibás tétel.", str(storno->comment));
  ASSERT_EQ(1, storno->items.no());
  EXPECT_EQ(-1, storno->items[0]->getId());
  EXPECT_DEC("-2", storno->items[0]->quantity);
  storno->calculate();
  storno->setStatus(Invoice::STORNO);
  ASSERT_TRUE(storno->store(db));
  EXPECT_EQ(2, count("t_invoice"));
  EXPECT_EQ(2, count("t_invoiceitem"));
}

// Percent signs in the reference or the reason must come through as text. If either were used as
// part of a format string, %s and %n would be read as directives.
TEST_F(InvoiceSavingTest, AStornoCommentTakesReferenceAndReasonLiterally) {
  document(1, 151, "reference='A%s/000001'");
  std::unique_ptr<Invoice> storno = reopen(1);
  storno->repairStornoPrepareInvoice(db, "100%s %n kedvezmény");
  EXPECT_EQ("[A%s/000001] sorszámú számla stornózása.\n100%s %n kedvezmény", str(storno->comment));
}

// A statement of the save that the database refuses.
struct Refusal {
  // The name becomes the suffix of the generated test, so it has to be unique and made of letters
  // and digits. The trigger text is the middle of a create trigger statement: its timing, table
  // and optional condition.
  const char* name;
  const char* trigger;
};

class InvoiceSaveRefusalTest : public InvoiceSavingTest, public ::testing::WithParamInterface<Refusal> {
protected:
  // Turns the tables a save may touch into one text, so two moments can be compared as a whole.
  // The selects are padded with zeros because a union needs equal column counts, and sorting by
  // kind and id keeps the text stable. The sequence table is included so that a used-up id counts
  // as a trace too.
  std::string state() {
    RowCollector rows;
    db->execute(&rows,
                "select 'i', t_invoice_id, t_invoicestatus_1, reference, serialnumber from t_invoice union all select 'l', "
                "t_invoiceitem_id, t_invoice_1, quantity, t_invoiceitem_1 from t_invoiceitem union all select 's', "
                "t_settlement_id, t_invoice_1, amount, date from t_settlement union all select 'a', t_advance_id, t_invoice_1, "
                "value, 0 from t_advance union all select 'p', t_payment_id, name, delay, 0 from t_payment union all select "
                "'q', name, seq, 0, 0 from sqlite_sequence order by 1, 2",
                true);
    std::string text;
    for (const auto& row : rows.rows) {
      for (const std::string& cell : row) text += cell + ",";
      text += "\n";
    }
    return text;
  }
};

TEST_P(InvoiceSaveRefusalTest, ARefusedStatementLeavesNothingOfTheSaveBehind) {
  document(1, 451);
  line(10, 1, "quantity=10");
  document(2, 101);
  line(20, 2, "t_invoiceitem_1=10, quantity=3");
  document(3, 154, "t_partner_2=2");
  line(30, 3, "quantity=1, itemprice=500, value=500");
  sql("insert into t_advance (t_invoice_1, value) values (3, 500);");
  document(4, 102);
  line(40, 4, "t_invoiceitem_1=10, quantity=-1");
  line(41, 4, "quantity=1");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE, "Kártya");
  item(*invoice, "1000", "1");
  InvoiceItem* delivered = item(*invoice, "10", "7");
  delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
  delivered->setInvoiceItem(10);
  InvoiceItem* deduction = item(*invoice, "-200", "1");
  deduction->sourceType = InvoiceItem::SOURCE_ADVANCE;
  deduction->setInvoiceItem(30);
  sql("insert into t_payment (t_payment_id, name, delay) values (40, 'Kártya', 0);");
  // The payment row is added only after the draft was loaded, and the id is cleared, so the save
  // has to find the mode by name. Its delay of 0 is what brings about the settlement.
  invoice->paymentId = -1;
  // Taken after the last preparing statement, so any difference later on comes from the refused
  // save.
  const std::string before = state();
  const int predicted = invoice->getId();

  sql(std::string("create trigger refuse ") + GetParam().trigger + " begin select raise(abort, 'refused'); end;");
  EXPECT_FALSE(issue(*invoice));
  EXPECT_EQ(before, state());
  // The object has to be rolled back like the tables: id, newness, line ids and reference return
  // to their values before the save. Otherwise a second attempt would update rows that do not
  // exist.
  EXPECT_EQ(predicted, invoice->getId());
  EXPECT_TRUE(invoice->isNew);
  EXPECT_EQ(0, invoice->items[0]->getId());
  EXPECT_EQ("", str(invoice->reference));

  sql("drop trigger refuse;");
  // A plain store is enough for the retry because the failed attempt left the status raised. It
  // gets number 1, as the refused save used none up.
  ASSERT_TRUE(invoice->store(db));
  EXPECT_EQ("2024/000001", str(invoice->reference));
  EXPECT_EQ(0, count("t_invoiceitem where t_invoice_1=2"));
  EXPECT_EQ(0, count("t_invoice where t_invoice_id=2"));
  EXPECT_EQ("102|41", query("select t_invoicestatus_1 || '|' || group_concat(t_invoiceitem_id) from t_invoice i join "
                            "t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id where i.t_invoice_id=4"));
  // The deduction counts once in spite of the failed attempt: 500 less 200.
  EXPECT_EQ("300.0", query("select value from t_advance where t_invoice_1=3"));
  EXPECT_EQ(1, count("t_settlement"));
  EXPECT_EQ(3, count("t_invoiceitem where t_invoice_1=" + std::to_string(invoice->getId())));
}

// New documents and lines are first inserted and then updated with their values, so each has a
// refusal for both steps. LastLine waits for the deduction, the third line, to fail after two
// lines have been written. Unmarking fails when the temporary status above 1000 is taken off
// again.
INSTANTIATE_TEST_SUITE_P(
    EveryStepOfTheSave, InvoiceSaveRefusalTest,
    ::testing::Values(Refusal{"NewRow", "before insert on t_invoice"},
                      Refusal{"Row", "before update of t_invoicestatus_1 on t_invoice when new.t_invoicestatus_1=151"},
                      Refusal{"NewLine", "before insert on t_invoiceitem"},
                      Refusal{"LastLine", "before update on t_invoiceitem when new.productname='Csavar' and "
                                          "new.t_invoiceitem_1=30"},
                      Refusal{"Settlement", "before insert on t_settlement"},
                      Refusal{"AdvanceBalance", "before update on t_advance"},
                      Refusal{"OtherDraftsLine", "before delete on t_invoiceitem"},
                      Refusal{"EmptyDraft", "before delete on t_invoice"},
                      Refusal{"Unmarking", "before update on t_invoice when old.t_invoicestatus_1 > 1000"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Records the hooks that run around documents and lines.
std::vector<std::string> hookLog;

// Logs its calls in hookLog, a global because the hook methods are const. A weight under 100 makes
// it run before the database work and a higher one after it, which the band text records; the same
// weight applies to load, save and delete.
class Recorder : public Korvane::Plugin::EntityPlugin {
  std::string band;
  bool refuseDelete;

public:
  Recorder(Korvane::Plugin::PluginContainer* container, int weight, bool refuseDelete)
      : EntityPlugin(container), band(weight < 100 ? "before" : "after"), refuseDelete(refuseDelete) {
    loadWeight = weight;
    saveWeight = weight;
    deleteWeight = weight;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return std::string(entityClass.getClassName()) == "Invoice" || std::string(entityClass.getClassName()) == "InvoiceItem";
  }
  bool save(Korvane::Entity* entity) const override {
    // A line is logged with its document's id and reference as they are at that moment, which lets
    // the tests prove that the document was numbered before its lines were saved.
    if (InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity)) {
      hookLog.push_back(band + " line " + str(line->name) + " of " + std::to_string(line->invoice->getId()) + " " +
                        str(line->invoice->reference));
    } else {
      hookLog.push_back(band + " document " + std::to_string(entity->getId()));
    }
    return true;
  }
  bool load(Korvane::Entity* entity) const override {
    InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity);
    hookLog.push_back(band + " load " + (line ? str(line->name) : std::string("document")));
    return true;
  }
  bool del(Korvane::Entity* entity) const override {
    hookLog.push_back(band + " delete " + std::to_string(entity->getId()));
    // Returning false is how a hook reports refusal; the call is logged first, so a refusing hook
    // still shows up.
    return !refuseDelete;
  }
};

class InvoiceHooksTest : public InvoiceSavingTest {
protected:
  void SetUp() override {
    InvoiceSavingTest::SetUp();
    // The log outlives a single test, so entries of an earlier one have to be dropped.
    hookLog.clear();
    Korvane::Plugin::PluginContainer* container = new Korvane::Plugin::PluginContainer(&app, "Hooks", "Hooks", "1", "");
    container->modules.append(new Recorder(container, 10, true));
    container->modules.append(new Recorder(container, 150, false));
    app.plugins.append(container);
    // The hook proxy is replaced only after the container has joined the plugin list, so that the
    // new one is made with both recorders in place.
    delete app.entityHooks;
    app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
  }
};

TEST_F(InvoiceHooksTest, LineHooksRunInsideTheDocumentsSaveAndSeeItsNumber) {
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  item(*invoice, "1", "1", "a");
  item(*invoice, "2", "1", "b");
  // Building the draft may have run load hooks, which are not part of the save being checked.
  hookLog.clear();
  ASSERT_TRUE(issue(*invoice));
  const std::string id = std::to_string(invoice->getId());
  // The document's first hook still sees the forecast id, and its last one runs after both lines
  // are done. Each line is finished, after hook included, before the next begins.
  EXPECT_EQ((std::vector<std::string>{"before document 1", "before line a of " + id + " 2024/000001",
                                      "after line a of " + id + " 2024/000001", "before line b of " + id + " 2024/000001",
                                      "after line b of " + id + " 2024/000001", "after document " + id}),
            hookLog);
}

// Both ways of reading the lines of a base document have to run the after-load hook once per line,
// giving a and b twice. Fetching delivery lines into an open invoice runs it for the fetched line
// d only, not for the line that was already entered.
TEST_F(InvoiceHooksTest, EveryLineRunsItsAfterLoadHookOnceLoaded) {
  document(5, 151);
  line(50, 5, "productname='a', quantity=1");
  line(51, 5, "productname='b', quantity=1");
  std::unique_ptr<Invoice> invoice = reopen(5);
  Invoice storno(*invoice, Invoice::OPEN_STORNO);
  storno.setId(0);
  hookLog.clear();
  storno.loadInvoiceItems(db);
  storno.reloadItems(db);
  EXPECT_EQ((std::vector<std::string>{"after load a", "after load b", "after load a", "after load b"}), hookLog);
  document(6, 451, "t_partner_2=2");
  line(60, 6, "productname='d', quantity=2");
  std::unique_ptr<Invoice> opened = draft(Invoice::OPEN_INVOICE);
  item(*opened, "1", "1", "entered");
  hookLog.clear();
  EXPECT_EQ(1, opened->loadDeliveryInvoiceItems(db));
  EXPECT_EQ((std::vector<std::string>{"after load d"}), hookLog);
}

TEST_F(InvoiceHooksTest, AFailedSaveRunsNoAfterSaveHookOfTheDocument) {
  // Refusing the update lets the new row be inserted first, so the save fails midway, after the
  // before hook has run.
  sql("create trigger refuse before update on t_invoice begin select raise(abort, 'refused'); end;");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  hookLog.clear();
  EXPECT_FALSE(invoice->store(db));
  EXPECT_EQ((std::vector<std::string>{"before document 1"}), hookLog);
}

// The recorder with weight 10 answers no, yet the row is deleted and the after hook still runs.
// The answer of a before-delete hook is thus no veto for invoices.
TEST_F(InvoiceHooksTest, ARefusingBeforeDeleteHookDoesNotStopTheDelete) {
  document(5, 101);
  std::unique_ptr<Invoice> invoice = reopen(5);
  hookLog.clear();
  invoice->del(db);
  EXPECT_EQ(0, count("t_invoice"));
  EXPECT_EQ((std::vector<std::string>{"before delete 5", "after delete 5"}), hookLog);
}

// Each statement of a save failed in turn (tests/common/FaultSweep.h).
class InvoiceFaultSweepTest : public InvoiceSavingTest {
protected:
  // Shared by the steps of a sweep: the preparing step puts a fresh document here, and the saving
  // and comparing steps work on it. Reusing an object from an earlier attempt would let state leak
  // from one failure into the next.
  std::unique_ptr<Invoice> subject;

  // Calculated and raised to its issued form, as the editor saves it.
  static void raise(Invoice& document) {
    // Does the work of issue without the store, because the store has to be a step of its own for
    // statements to fail in.
    document.calculate();
    document.setStatus(Invoice::getStatus4Save(document.status));
  }

  // The given function must assign subject before the other two steps run, as they use it without
  // a check.
  FaultSweep::Steps storing(std::function<void()> prepare) {
    return {prepare, [this] { return subject->store(db); }, [this] { return savedState(*subject); }};
  }
};

TEST_F(InvoiceFaultSweepTest, IssuingACashInvoiceOfFiveLines) {
  FaultSweep sweep(settings->database);
  const FaultSweep::Result result = sweep.run(storing([this] {
    subject = draft(Invoice::OPEN_INVOICE, "Készpénz");
    const char* names[] = {"Csavar", "Anya", "Alátét", "Szeg", "Tipli"};
    for (int i = 0; i < 5; i++) item(*subject, "100", "2", names[i]);
    raise(*subject);
  }));
  // A sweep that hit hardly any statement would pass without proving much, so a minimum of
  // failures is asked for.
  EXPECT_GT(result.fired, 20u);
  EXPECT_EQ(1u, result.clean.at("t_settlement").size());
}

// The richest save: a card invoice settled at once, taking a delivery-note
// line from another draft and using up part of an advance.
TEST_F(InvoiceFaultSweepTest, IssuingAnInvoiceThatTakesDeliveredGoodsAndAnAdvance) {
  document(1, 451);
  line(10, 1, "quantity=10");
  document(2, 101);
  line(20, 2, "t_invoiceitem_1=10, quantity=3");
  document(3, 154, "t_partner_2=2");
  line(30, 3, "quantity=1, itemprice=500, value=500");
  sql("insert into t_advance (t_invoice_1, value) values (3, 500);"
      "insert into t_payment (t_payment_id, name, delay) values (40, 'Kártya', 0);");
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    subject = draft(Invoice::OPEN_INVOICE, "Kártya");
    // Clearing the id makes the save look the payment mode up by name, where it finds the row with
    // delay 0 and settles at once.
    subject->paymentId = -1;
    item(*subject, "1000", "1", "Csavar");
    InvoiceItem* delivered = item(*subject, "10", "7", "Anya");
    delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
    delivered->setInvoiceItem(10);
    InvoiceItem* deduction = item(*subject, "-200", "1", "Előleg");
    deduction->sourceType = InvoiceItem::SOURCE_ADVANCE;
    deduction->setInvoiceItem(30);
    raise(*subject);
  }));
}

// An issued invoice of two lines, stored before the sweeps of its follow-ups.
class FollowUpFaultSweepTest : public InvoiceFaultSweepTest {
protected:
  // The base invoice is paid by transfer, so issuing it leaves no settlement behind that would mix
  // with those of the follow-ups. It is saved before a sweep begins, so its own statements are not
  // among those failed.
  void SetUp() override {
    InvoiceFaultSweepTest::SetUp();
    std::unique_ptr<Invoice> base = draft(Invoice::OPEN_INVOICE, "Átutalás");
    item(*base, "100", "2", "Csavar");
    item(*base, "50", "4", "Anya");
    raise(*base);
    ASSERT_TRUE(base->store(db));
    baseId = base->getId();
  }
  int baseId = 0;
};

TEST_F(FollowUpFaultSweepTest, IssuingAStorno) {
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    // Reopened for each attempt, since preparing the storno turns the object itself into a new
    // document, no longer the stored one.
    subject = reopen(baseId);
    while (subject->items.no() > 0) subject->eraseItem(0);
    subject->repairStornoPrepareInvoice(db, "Hibás tétel.");
    raise(*subject);
  }));
}

TEST_F(FollowUpFaultSweepTest, IssuingACorrection) {
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    // This object is destroyed when the preparation ends, so the follow-up has to hold what it
    // needs by itself.
    std::unique_ptr<Invoice> base = reopen(baseId);
    subject = followUp(*base, Invoice::OPEN_CORRECTION);
    // Takes back one of the two pieces that the base invoice sold under this name.
    item(*subject, "100", "-1", "Csavar");
    raise(*subject);
  }));
}

TEST_F(FollowUpFaultSweepTest, DeletingAnEditedDraft) {
  std::unique_ptr<Invoice> kept = draft(Invoice::OPEN_INVOICE, "Átutalás");
  item(*kept, "100", "2", "Csavar");
  item(*kept, "20", "1", "Alátét");
  kept->calculate();
  ASSERT_TRUE(kept->store(db));
  const int draftId = kept->getId();
  // Gives the draft a settlement, so that deleting it has to remove rows of a third table besides
  // the document and its lines.
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-01', 100, " + std::to_string(draftId) + ");");
  FaultSweep sweep(settings->database);
  // The steps are written out because the swept action is a removal, not a store. The draft is
  // reopened for each attempt, and capturing by reference works since the sweep ends before the
  // local variables do.
  const FaultSweep::Result result = sweep.run({[&] { subject = reopen(draftId); },
                                               [&] { return subject->remove(db); },
                                               [&] { return savedState(*subject); }});
  EXPECT_GT(result.fired, 2u);
}

}
