#ifndef KORVANE_TEST_INVOICETESTSUPPORT_H
#define KORVANE_TEST_INVOICETESTSUPPORT_H

#include "DatabaseTestSupport.h"
#include "DocumentClock.h"
#include "FXDecimal.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "Partner.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KorvaneTest {

inline std::string str(const FX::FXString& value) { return std::string(value.text(), size_t(value.length())); }

inline FXExt::FXDecimal dec(const char* text) { return FXExt::FXDecimal(text, 4); }

// What a save changes in a document object, as one text: a failed save
// leaves it as it was.
inline std::string savedState(const Korvane::Invoice& document) {
  std::string text = std::to_string(document.getId()) + "|" + std::to_string(document.isNew) + "|" +
                     std::to_string(document.serialNumber) + "|" + str(document.reference) + "|" +
                     std::to_string(document.paymentId) + "|" + std::to_string(document.currencyId) + "|" +
                     std::to_string(document.status) + "|" + std::to_string(document.storedStatus) + "|lines";
  for (FX::FXint i = 0; i < document.items.no(); i++) text += " " + std::to_string(document.items[i]->getId());
  return text;
}

// Decimals compare by value; the text form shows the failing value.
#define EXPECT_DEC(expected, actual) EXPECT_EQ(std::string(expected), KorvaneTest::str((actual).toString()))

// The owning company (partner 1, the active vendor) and a buyer (partner 2),
// both seated in the country "HU" (country 1 of the delivered list).
const char* const COMPANIES =
    "insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, t_placetype_1, "
    "taxnr, bankaccount, t_country_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', 1, "
    "'11111111-2-41', '11111111-22222222', 1);"
    "insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, taxnr, t_country_1) "
    "values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', 'Kossuth', '5', '22222222-1-08', 1);";

// A started program (application object, settings, entity hook registry)
// over a company database of the real schema and upgrade scripts (a copy
// of the prepared one), on the fixed day 2024.03.15 of the year 2024.
class InvoiceDatabaseTest : public ::testing::Test {
protected:
  Korvane::Tobrel app;
  std::unique_ptr<Korvane::TobrelSettings> settings;
  TobrelDatabase* db = nullptr;

  void SetUp() override {
    const std::string prefix = TempEnvironment::root() + "/inst";
    makeFolders(prefix + "/bin");
    makeFolders(prefix + "/etc");
    app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
    ASSERT_EQ(0, usePreparedDatabase(db));
    settings->year = 2024;
    Korvane::DocumentClock::fixToday(2024, 3, 15);
  }

  void TearDown() override {
    Korvane::DocumentClock::followSystemClock();
    settings.reset();
    app.settings = nullptr;
  }

  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }

  std::string query(const std::string& select) { return str(db->query(select.c_str(), true)); }

  int count(const std::string& from) { return db->queryInt(("select count(*) from " + from).c_str(), true, -1); }

  // The stored document `id`, loaded with its lines.
  std::unique_ptr<Korvane::Invoice> reopen(int id) {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(id));
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    return document;
  }

  // A new document of `status` made from the stored `base`, loaded as an
  // editor loads a follow-up document.
  std::unique_ptr<Korvane::Invoice> followUp(const Korvane::Invoice& base, Korvane::Invoice::STATUS_TYPE status) {
    std::unique_ptr<Korvane::Invoice> made(new Korvane::Invoice(base, status));
    made->setId(0);
    made->baseInvoiceId = base.getId();
    made->init(db);
    made->loadInvoice(db);
    made->loadInvoiceItems(db);
    return made;
  }

  // A stored document row with the columns given as "column=value, ...".
  void document(int id, int status, const std::string& columns = "") {
    sql("insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1) values (" + std::to_string(id) + ", " +
        std::to_string(status) + ", 2024, 1);");
    if (!columns.empty()) sql("update t_invoice set " + columns + " where t_invoice_id=" + std::to_string(id) + ";");
  }

  // The owning company (partner 1, the active vendor) and a buyer (partner
  // 2), both seated in the country "HU" (country 1 of the delivered list).
  void companies() { sql(COMPANIES); }

  // A new document as the editor starts it; `otherSeller` puts partner 2 on
  // the seller's side of an outgoing document.
  std::unique_ptr<Korvane::Invoice> draft(int status, bool otherSeller = false) {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(0));
    document->setStatus(Korvane::Invoice::STATUS_TYPE(status));
    document->setPayment("Átutalás");
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    Korvane::Partner* other = document->ownerIsSeller && !otherSeller ? document->buyer : document->seller;
    other->setId(2);
    other->name = "Vevő Bt.";
    return document;
  }

  // A line of a product (type 1) or suite (type 3).
  Korvane::InvoiceItem* line(Korvane::Invoice& document, Korvane::InvoiceItem::ITEM_TYPE type, int catalogueId,
                             const char* quantity, const char* price = "100",
                             Korvane::InvoiceItem::ITEM_SOURCE_TYPE source = Korvane::InvoiceItem::SOURCE_ENTERED) {
    Korvane::InvoiceItem* item = new Korvane::InvoiceItem(&document);
    item->setName("tétel");
    item->itemType = type;
    item->catalogueId = catalogueId;
    item->setQuantity(dec(quantity));
    item->setItemPrice(dec(price));
    item->setVATName("27%");
    item->setMeasurement("db");
    item->sourceType = source;
    document.addInvoiceItem(item);
    return item;
  }

  bool save(Korvane::Invoice& document, int status) {
    document.setStatus(Korvane::Invoice::STATUS_TYPE(status));
    document.calculate();
    return document.store(db);
  }

  // A stored line of a document with the columns given as "column=value, ...".
  void line(int id, int documentId, const std::string& columns = "") {
    sql("insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1) values (" + std::to_string(id) + ", " +
        std::to_string(documentId) + ");");
    if (!columns.empty()) sql("update t_invoiceitem set " + columns + " where t_invoiceitem_id=" + std::to_string(id) + ";");
  }
};

}

#endif
