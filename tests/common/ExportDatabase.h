#ifndef KORVANE_TEST_EXPORTDATABASE_H
#define KORVANE_TEST_EXPORTDATABASE_H

#include "Invoice.h"
#include "InvoiceItem.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// A line of a fixture document.
struct FixtureLine {
  const char* name;
  const char* quantity;
  const char* unit;
  const char* price;
  const char* vat;
  Korvane::InvoiceItem::ITEM_PRICE_TYPE priceType = Korvane::InvoiceItem::PRICE_FOLLOWS_CATALOGUE;
};

// What a fixture document is made of; dates as documents hold them.
struct FixtureDocument {
  Korvane::Invoice::STATUS_TYPE status;  // the status being edited
  int buyer;
  const char* payment;
  const char* created;
  std::vector<FixtureLine> lines;
  const char* currency = "HUF";
  const char* rate = "1";
  int base = -1;
  int novat = Korvane::Invoice::NOVAT_NORMAL;
  const char* reference = "";
};

// The company database of the export tests, its documents issued through
// the invoice model on the fixed day 2024.03.15 (numbers "2024/000001" on):
//  1 A invoice, HUF, transfer, to partner 2 on 03.01: 2 x 1000 at 27 %, 400
//    at 5 %, 300 exempt; net 2700, VAT 560, gross 3260; 1000 paid on 03.10.
//    Cash documents are settled when issued: on 03.15, the advance on 03.08.
//  2 B invoice, EUR at 390.5, transfer, to partner 2 on 03.05: 4 x 12.50 at
//    27 %; net 50, VAT 13.5, gross 63.5.
//  3 C storno of A on 03.20: net -2700, VAT -560, gross -3260.
//  4 D correction of B on 03.21: -1 x 12.50 at 27 %; net -12.5, VAT -3.375,
//    payable -15.88.
//  5 E advance invoice "E-2024/000001", cash, to partner 3 on 03.08: 1000 at
//    27 %, gross 1270, settled on issue.
//  6 F final invoice, cash, to partner 3 on 03.12: 10000 at 27 %, the advance
//    deducted (-1000), a fixed-price 500 at 27 %; net 9500, VAT 2565, gross 12065.
//  7 G VAT-free invoice, cash, to partner 3 on 03.14: 5000.
//  8 H invoice, cash, to partner 3 on 04.02: 2000 at 27 %, gross 2540.
//  9 a draft invoice and 10 an issued incoming invoice, which no export takes.
// The database is one of the real schema, year 2024 and the day fixed by the caller.
class ExportFixture {
public:
  explicit ExportFixture(TobrelDatabase* db) : db(db) {}

  // The companies, partner 3, the place type of partner 2 and the 5 % rate.
  void prepare() {
    sql(COMPANIES);
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    sql("update t_partner set t_placetype_1=1 where t_partner_id=2;");
    sql("insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, t_placetype_1, "
        "t_country_1) values (3, 1, 1, 'Kiss Ödön', '1051', 'Budapest', 'Árpád', '7', 3, 1);");
    // The 5% rate (16) comes with the upgrade scripts.
    ASSERT_EQ(16, db->queryInt("select t_vatrate_id from t_vatrate where name = '5%'", true, 0));
  }

  // The whole fixture of the class comment.
  void issueFixture() {
    const FixtureLine screws{"Csavar", "2", "db", "1000", "27%"};
    const FixtureLine book{"Könyv", "1", "db", "400", "5%"};
    const FixtureLine postage{"Posta", "1", "db", "300", "Mentes"};
    const int a = issue({Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.01", {screws, book, postage}});
    settle(a, "2024.03.10", "1000");
    const int b = issue({Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.05",
                         {{"Szerelés", "4", "óra", "12.50", "27%"}}, "EUR", "390.5"});
    issue({Korvane::Invoice::OPEN_STORNO, 2, "Átutalás", "2024.03.20",
           {{"Csavar", "-2", "db", "1000", "27%"}, {"Könyv", "-1", "db", "400", "5%"}, {"Posta", "-1", "db", "300", "Mentes"}},
           "HUF", "1", a});
    issue({Korvane::Invoice::OPEN_CORRECTION, 2, "Átutalás", "2024.03.21", {{"Szerelés", "-1", "óra", "12.50", "27%"}},
           "EUR", "390.5", b});
    FixtureDocument advance{Korvane::Invoice::OPEN_ADVANCE, 3, "Készpénz", "2024.03.08", {}};
    advance.reference = "E-2024/000001";
    issue(advance);
    issue({Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.12",
           {{"Bútor", "1", "db", "10000", "27%"},
            {"Díszdoboz", "1", "db", "500", "27%", Korvane::InvoiceItem::PRICE_FIXED}}},
          true);
    FixtureDocument free{Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.14", {{"Tanácsadás", "1", "óra", "5000", "AM"}}};
    free.novat = Korvane::Invoice::NOVAT_SUBJECTIVE;
    issue(free);
    issue({Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.04.02", {{"Lámpa", "1", "db", "2000", "27%"}}});
    keep({Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.16", {{"Vázlat", "1", "db", "100", "27%"}}});
    FixtureDocument incoming{Korvane::Invoice::OPEN_INCOMING, 2, "Készpénz", "2024.03.11", {{"Anyag", "1", "db", "700", "27%"}}};
    incoming.reference = "BE-1";
    issue(incoming);
  }

  // Issues the document through the model and answers its id; `deductAdvances`
  // lets it take the buyer's open advances as deduction lines.
  int issue(const FixtureDocument& made, bool deductAdvances = false) {
    std::unique_ptr<Korvane::Invoice> document = build(made, deductAdvances);
    document->setStatus(Korvane::Invoice::getStatus4Save(document->status));
    EXPECT_TRUE(document->store(db)) << made.created;
    return document->getId();
  }

  // Saves the document without issuing it.
  int keep(const FixtureDocument& made) {
    std::unique_ptr<Korvane::Invoice> document = build(made, false);
    EXPECT_TRUE(document->store(db)) << made.created;
    return document->getId();
  }

  void settle(int id, const char* date, const char* amount) {
    Korvane::Invoice document(id);
    document.init(db);
    document.loadInvoice(db);
    EXPECT_TRUE(document.insertSettlement(db, date, dec(amount)));
  }

private:
  TobrelDatabase* db;

  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }

  std::unique_ptr<Korvane::Invoice> build(const FixtureDocument& made, bool deductAdvances) {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(0));
    document->setStatus(made.status);
    document->setPayment(made.payment);
    document->currency = made.currency;
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    Korvane::Partner*& other = document->ownerIsSeller ? document->buyer : document->seller;
    delete other;
    other = new Korvane::Partner(made.buyer);
    other->load(db);
    document->created = document->compilance = document->deadline = made.created;
    document->novat = made.novat;
    document->baseInvoiceId = made.base;
    document->reference = made.reference;
    document->currencyRate = dec(made.rate);
    document->refreshRate = false;
    document->setCurrencyId(db);
    if (!made.lines.empty()) {
      for (FX::FXint i = document->items.no() - 1; i >= 0; i--) document->eraseItem(i);
    } else if (document->items.no() > 0) {
      document->items[0]->setItemPrice(dec("1000"));
    }
    for (const FixtureLine& line : made.lines) {
      Korvane::InvoiceItem* item = new Korvane::InvoiceItem(document.get());
      item->setName(line.name);
      item->setQuantity(dec(line.quantity));
      item->setMeasurement(line.unit);
      item->setItemPrice(dec(line.price));
      item->setVATName(line.vat);
      item->priceType = line.priceType;
      document->addInvoiceItem(item);
    }
    // The editor's rate and unit choices give each line its rate and unit records.
    for (FX::FXint i = 0; i < document->items.no(); i++) {
      Korvane::InvoiceItem* item = document->items[i];
      item->setVatId(db->queryInt(("select t_vatrate_id from t_vatrate where name='" + str(item->vatName) + "'").c_str(),
                                  true, 0));
      item->setMeasurementId(
          db->queryInt(("select t_measure_id from t_measure where name='" + str(item->measurement) + "'").c_str(), true, 0));
    }
    if (deductAdvances) document->loadAdvanceInvoiceItems(db);
    document->calculate();
    return document;
  }
};

// The export tests' database on its own, over the invoice tests' program.
class ExportDatabaseTest : public InvoiceDatabaseTest {
protected:
  std::unique_ptr<ExportFixture> fixture;

  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    fixture.reset(new ExportFixture(db));
    fixture->prepare();
  }

  void issueFixture() { fixture->issueFixture(); }
  int issue(const FixtureDocument& made, bool deductAdvances = false) { return fixture->issue(made, deductAdvances); }
  int keep(const FixtureDocument& made) { return fixture->keep(made); }
  void settle(int id, const char* date, const char* amount) { fixture->settle(id, date, amount); }
};

}

#endif
