/*
 * Prepares the plug-in's tables, turns stored invoices into the XML that is reported, and repairs
 * earlier sendings. initDb syncs the schema, fills empty code tables and then runs the repairs.
 * Each repair selects sendings by the text of the service's answer, collects their ids through
 * Loader, and replaces their XML with one built afresh from the invoice.
 */
#include "NAVInvoiceModel.h"
#include "NAVSyncTables.h"

#include "Invoice.h"
#include "ModelBaseDataPayment.h"
#include "NAVTexts.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "XMLBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

namespace {

const char* const DATA_NAMESPACE = "http://schemas.nav.gov.hu/OSA/2.0/data";

struct StatusRow {
  const char* value;
  const char* navvalue;
};

// Inserted in this order into an empty table, so the ids must come out as the values of
// SendingStatus: "Sikeres" is fourth and has to be STATUS_DONE, 4. A null navvalue marks a status
// that has no counterpart at the service.
const StatusRow STATUSES[] = {
    {"Elküldés megkezdve", nullptr}, {"Elküldve", nullptr},         {"Hiba", nullptr},
    {"Sikeres", "DONE"},             {"Elutasítva", "ABORTED"},     {"Fogadva", "RECEIVED"},
    {"Feldolgozás alatt", "PROCESSING"},
};

void setPaymentCode(TobrelDatabase* db, const char* where, const char* code) {
  UpdateStatement update(db, "t_payment", where);
  update.setString("nav", code);
  update.execute(nullptr, true);
}

// The selection of one repair: the latest sendings whose answer names the fault.
FX::FXString rejectedWith(const char* fault) {
  // The fault goes into an SQL literal as it is, so quotes in it must already be doubled:
  // ''lineDescription'' finds 'lineDescription' in the answer.
  return FX::FXString("select t_invoice_1, t_navsync_id from t_navsync where responsexml like '") + fault +
         "' and t_navsync_1 is null and t_navsyncstatus_1=5";
}

// The ids are collected in full before the first update, so changing a status cannot disturb the
// selection being read.
void repair(TobrelDatabase* db, const FX::FXString& selection, bool markForResending) {
  SendingList sendings;
  Loader loader(&sendings);
  db->execute(&loader, selection, true);
  for (const std::pair<int, int>& sending : sendings) {
    const FX::FXString xml = getXMLStringForInvoice(db, sending.first);
    if (xml.empty()) {
      std::fprintf(stderr, "warning: sending %d is left as it was: its invoice %d does not load whole\n", sending.second,
                   sending.first);
      continue;
    }
    UpdateStatement update(db, "t_navsync", "t_navsync_id=%id");
    update.setInt("id", sending.second);
    update.setString("invoicexml", xml);
    // Status 3 hands the sending to the resend, and also takes it out of the status 5 selections,
    // so it is not repaired again unless it is rejected again.
    if (markForResending) update.setInt("t_navsyncstatus_1", STATUS_ERROR);
    update.execute(nullptr, true);
  }
}

}

Loader::Loader(SendingList* sendings) : sendings(sendings), current(0, 0) {}

int Loader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // A new row starts at column 0; the reset keeps an invoice id of the row before from slipping
  // into this one.
  if (column == 0) current = std::pair<int, int>(0, 0);
  const FX::FXString field(name ? name : "");
  const int number = value ? std::atoi(value) : 0;
  if (field == "t_invoice_1") {
    current.first = number;
  } else if (field == "t_navsync_id") {
    current.second = number;
    // The sending id completes the pair, so a query must select t_invoice_1 before it: a row of 12
    // and 40 is stored as (12, 40).
    sendings->push_back(current);
  }
  return 1;
}

void initDb(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  declareSyncTables(&schema);
  new Korvane::BaseData::Payment(&schema);
  schema.syncWithIndexes(db);

  // Only a count of 0 fills the codes. One code already set is enough to leave them all alone, and
  // a failed query gives -1, so it changes nothing.
  if (db->queryInt("select count(1) from t_payment where nav is not null", true, -1) == 0) {
    setPaymentCode(db, "t_payment_id=2", "TRANSFER");
    setPaymentCode(db, "t_payment_id=3", "CASH");
    setPaymentCode(db, "t_payment_id=4", "TRANSFER");
    // Takes every payment mode the three updates above left without a code.
    setPaymentCode(db, "nav is null", "OTHER");
  }

  if (db->queryInt("select count(0) from t_navsyncstatus", true, -1) == 0) {
    for (const StatusRow& row : STATUSES) {
      InsertStatement insert(db, "t_navsyncstatus");
      insert.setString("value", translate(row.value));
      if (row.navvalue) insert.setString("navvalue", row.navvalue);
      insert.execute(nullptr, true);
    }
  }

  // Comes last, since the repairs read and write the tables synced above.
  fixInvoices(db);
}

// An answer may name several faults. The first schema repair that matches rebuilds the whole XML
// and sets status 3, so the later ones no longer select that sending.
void fixInvoices(TobrelDatabase* db) {
  fixInvoices503(db);
  fixInvoicesInvalidSchemaSupplierInfo(db);
  fixInvoicesInvalidSchemaIBAN(db);
  fixInvoicesInvalidSchemaZIP(db);
  fixInvoicesInvalidSchemaLineDescription(db);
  fixInvoicesInvalidSchemaExchangeRate(db);
  fixInvoicesInvalidTaxPayerId(db);
  fixInvoicesInvalidPublicPlaceCategory(db);
  fixInvoicesInvalidSchemaVATExemption(db);
}

// An overloaded service: the sending already waits for its resend with status 3.
void fixInvoices503(TobrelDatabase* db) {
  repair(db,
         "select t_invoice_1, t_navsync_id from t_navsync where responsexml like '%503 Service Unavailable%' and "
         "t_navsync_1 is null",
         false);
}

void fixInvoicesInvalidSchemaSupplierInfo(TobrelDatabase* db) {
  repair(db, rejectedWith("%:supplierInfo}'' is expected%"), true);
}

void fixInvoicesInvalidSchemaIBAN(TobrelDatabase* db) {
  repair(db, rejectedWith("%BankAccountNumber] contains error:%"), true);
}

void fixInvoicesInvalidSchemaZIP(TobrelDatabase* db) {
  repair(db, rejectedWith("%of element ''postalCode'' is not valid.%"), true);
}

void fixInvoicesInvalidSchemaLineDescription(TobrelDatabase* db) {
  repair(db, rejectedWith("%''lineDescription'' is not valid%"), true);
}

void fixInvoicesInvalidSchemaExchangeRate(TobrelDatabase* db) {
  repair(db, rejectedWith("%exchangeRate}'' is expected.%"), true);
}

void fixInvoicesInvalidTaxPayerId(TobrelDatabase* db) {
  repair(db, rejectedWith("%of element ''taxpayerId'' is not valid.%"), true);
}

void fixInvoicesInvalidPublicPlaceCategory(TobrelDatabase* db) {
  repair(db, rejectedWith("%of element ''publicPlaceCategory'' is not valid.%"), true);
}

void fixInvoicesInvalidSchemaVATExemption(TobrelDatabase* db) {
  repair(db, rejectedWith("%''vatExemption'' is not valid%"), true);
}

FX::FXString getXMLStringForInvoice(TobrelDatabase* db, int invoiceId) {
  // A statement that fails while the invoice loads leaves a hole: no XML is made of it.
  const unsigned long failures = db->failedStatements();
  // A failed count falls back to 0 and so gives no XML either, like an unknown id.
  if (db->queryInt(FX::FXStringFormat("select count(1) from t_invoice where t_invoice_id=%d", invoiceId), true, 0) < 1)
    return FX::FXString();
  Korvane::Invoice invoice(invoiceId);
  invoice.loadVatRates(db);
  invoice.loadCurrencyRates(db);
  invoice.loadInvoice(db);
  invoice.loadInvoiceItems(db);
  invoice.calculate();
  const FX::FXString xml = getXMLStringForInvoice(db, invoice);
  // Compares the failure count from before the loading with the one after the writing: 7 before
  // and 8 after means some data may be missing, and the XML is dropped.
  return db->failedStatements() == failures ? xml : FX::FXString();
}

FX::FXString getXMLStringForInvoice(TobrelDatabase* db, Korvane::Invoice& invoice) {
  XMLBuilder::Document document;
  // The empty prefix makes this the default namespace, so the elements are written without a
  // prefix.
  document.addNamespace("", DATA_NAMESPACE);
  XMLBuilder::Element* root = document.createDocumentElement("InvoiceData");
  if (!invoice.toDavurXml(db, root)) return FX::FXString();
  return root->getXML();
}

bool invoiceSentSuccessfully(TobrelDatabase* db, int invoiceId) {
  const FX::FXString count =
      FX::FXStringFormat("select count(1) from t_navsync where t_navsyncstatus_1=4 and t_invoice_1=%d", invoiceId);
  // A failed query gives -1: not known to be sent.
  return db->queryInt(count, true, -1) > 0;
}

}
}
}
}
