/*
 * Writes the selected invoices into a DBF file and remembers in t_rlbexport which of them went
 * out. exportInvoices creates the file and the table, opens a transaction and runs the selection
 * with a Util::Loader, which receives the rows value by value and collects the invoices to record.
 * The file is closed before those invoices are recorded and the transaction is committed. Once the
 * file has been created, every failure goes through failure(), which removes it again.
 */
#include "RLBExport.h"

#include "CDBase.h"
#include "DBTransaction.h"
#include "Export2RLBDBFTexts.h"
#include "TobrelDatabase.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

namespace {

// The text stops inside the where clause so that selectionStatement can append further " and"
// conditions, then the grouping. The join with t_settlement gives one row per settlement; grouping
// by invoice folds them into one, and max(date) keeps the latest. An invoice without a currency
// rate counts with 1.
const char* const SELECTION =
  "select t_invoice_id, created, compilance, deadline, reference, t_partner_2, toname, tozip, tocity, toplacename || ' ' "
  "|| coalesce(pt2.name || ' ' ||tohousenumber || '.' ,' '||tohousenumber) as address, 'Értékesítés árbevétele' as "
  "szoveg, payment.name as fizmod, COALESCE( currencyrate, 1 ), novat as afak, sum-coalesce(settlement,0) as kiegy, "
  "payment.name as penzkod, '' as kiegybiz, max(date) as kiegydat, sum * COALESCE( currencyrate, 1), settlement * "
  "COALESCE( currencyrate, 1 ) from t_invoice left join t_placetype pt2 on t_placetype_2=t_placetype_id left join "
  "t_payment payment on t_payment_1=t_payment_id left join t_settlement s on t_invoice_id=s.t_invoice_1 left join "
  "t_rlbexport r on t_invoice_id=r.t_invoice_1 where ( t_invoicestatus_1 in (151, 152, 153, 154) )";

// Clearing the structure first gives the members not set here a defined value. A name longer than
// the member is cut, yet stays terminated.
DBF_FIELD_DATA definition(const char* name, int type, int length) {
  DBF_FIELD_DATA field;
  memset(&field, 0, sizeof field);
  snprintf(field.name, sizeof field.name, "%s", name);
  field.type = type;
  field.length = length;
  return field;
}

// A failed export leaves no file behind.
ExportResult failure(ExportResult result, const FX::FXString& error) {
  // The result arrives by value, so it can be altered freely. Its count is still -1, because
  // exportInvoices sets it only after the commit.
  std::remove(result.path.text());
  result.done = false;
  result.error = error;
  result.unrecorded.clear();
  return result;
}

// Deleting first keeps one row per invoice. Without it, exporting an invoice again would leave the
// old row beside the new one, and the selection's join would meet both settlement dates.
bool record(TobrelDatabase* db, const FXExt::FXPair<int, FX::FXString>& exported) {
  Statement removal(db, "delete from t_rlbexport where t_invoice_1=%id");
  removal.setInt("id", exported.key);
  Statement insertion(db, "insert into t_rlbexport (t_invoice_1, settlementdate) values (%id, %date)");
  insertion.setInt("id", exported.key);
  insertion.setString("date", exported.value);
  return removal.execute(nullptr, false) == 0 && insertion.execute(nullptr, false) == 0;
}

}

const char* const EXPORT_FILE_NAME = "KSZLAKET.DBF";

std::vector<DBF_FIELD_DATA> exportFields() {
  std::vector<DBF_FIELD_DATA> fields = {
    definition("KONYVEL", DBF_DATA_TYPE_BOOLEAN, 1), definition("KELT", DBF_DATA_TYPE_DATE, 8),
    definition("DATUM", DBF_DATA_TYPE_DATE, 8),       definition("FIZHAT", DBF_DATA_TYPE_DATE, 8),
    definition("BIZSZAM", DBF_DATA_TYPE_CHAR, 15),    definition("PARTKOD", DBF_DATA_TYPE_INTEGER, 8),
    definition("CEGNEV", DBF_DATA_TYPE_CHAR, 25),     definition("IRSZAM", DBF_DATA_TYPE_CHAR, 6),
    definition("VAROS", DBF_DATA_TYPE_CHAR, 30),      definition("CIM", DBF_DATA_TYPE_CHAR, 50),
    definition("SZOVEG", DBF_DATA_TYPE_CHAR, 25),     definition("FIZMOD", DBF_DATA_TYPE_INTEGER, 1),
  };
  // Each group adds three neighbouring fields, so group 2 gives AFAKOD2, NETTO2 and AFA2. With the
  // 12 fields before and the 4 after, that makes 12 + 4 * 3 + 4 = 28.
  for (int group = 1; group <= 4; group++) {
    fields.push_back(definition(FX::FXStringFormat("AFAKOD%d", group).text(), DBF_DATA_TYPE_INTEGER, 2));
    fields.push_back(definition(FX::FXStringFormat("NETTO%d", group).text(), DBF_DATA_TYPE_INTEGER, 10));
    fields.push_back(definition(FX::FXStringFormat("AFA%d", group).text(), DBF_DATA_TYPE_INTEGER, 10));
  }
  fields.push_back(definition("KIEGY", DBF_DATA_TYPE_BOOLEAN, 1));
  fields.push_back(definition("PENZKOD", DBF_DATA_TYPE_CHAR, 1));
  fields.push_back(definition("KIEGYBIZ", DBF_DATA_TYPE_CHAR, 15));
  fields.push_back(definition("KIEGYDAT", DBF_DATA_TYPE_DATE, 8));
  return fields;
}

void createExportTable(TobrelDatabase* db) {
  // The result is ignored on purpose: the statement fails when the table is already there. The
  // selection joins t_rlbexport, so this has to run before it.
  db->execute(nullptr,
              "create table t_rlbexport ( t_rlbexport_id integer PRIMARY KEY AUTOINCREMENT, t_invoice_1 integer, "
              "settlementdate date );",
              false);
}

// Every placeholder is added and bound under the same test, so a new filter needs a line in both
// halves. The conditions must come before the grouping, and the having clause after it.
Statement selectionStatement(TobrelDatabase* db, const ExportFilter& filter) {
  FX::FXString sql(SELECTION);
  if (!filter.buyerName.empty()) sql += " and (toname like %name)";
  if (!filter.createdFrom.empty()) sql += " and (created >= %cdate1)";
  if (!filter.createdTo.empty()) sql += " and (created <= %cdate2)";
  if (!filter.deadlineFrom.empty()) sql += " and (deadline >= %pdate1)";
  if (!filter.deadlineTo.empty()) sql += " and (deadline <= %pdate2)";
  // Rounding to two decimals hides the remainders of floating point sums: 0.004 left becomes 0 and
  // counts as paid, 0.006 becomes 0.01 and does not.
  if (filter.paymentState == ExportFilter::PAID) sql += " and round( ( sum-coalesce(settlement,0 ) )*100)/100 = 0 ";
  if (filter.paymentState == ExportFilter::UNPAID) sql += " and round( ( sum-coalesce(settlement,0) ) *100)/100 != 0 ";
  sql += " group by t_invoice_id ";
  // The two defaults differ on purpose. An invoice with no settlement and no earlier export
  // compares '' with ' ' and is selected; once recorded with an empty date it compares '' with ''
  // and is left out. A later settlement changes max(date) and brings it back.
  if (!filter.reexport) sql += " having coalesce(max(date), '')!=coalesce(settlementdate, ' ')";
  sql += ";";
  Statement selection(db, sql);
  if (!filter.buyerName.empty()) selection.setLike("name", filter.buyerName);
  if (!filter.createdFrom.empty()) selection.setDate("cdate1", filter.createdFrom);
  if (!filter.createdTo.empty()) selection.setDate("cdate2", filter.createdTo);
  if (!filter.deadlineFrom.empty()) selection.setDate("pdate1", filter.deadlineFrom);
  if (!filter.deadlineTo.empty()) selection.setDate("pdate2", filter.deadlineTo);
  return selection;
}

ExportResult exportInvoices(TobrelDatabase* db, const ExportFilter& filter, const FX::FXString& folder) {
  ExportResult result;
  result.path = folder + "/" + EXPORT_FILE_NAME;
  const std::vector<DBF_FIELD_DATA> fields = exportFields();
  CDBase table(dbf_create(result.path.text(), fields.data(), int(fields.size()), 0, EXPORT_FILE_NAME));
  if (!table.IsOpen()) {
    result.error = FX::FXStringFormat(translate("A(z) %s fájl nem hozható létre!"), result.path.text());
    return result;
  }
  createExportTable(db);
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  Util::Loader loader(&table, db);
  Statement selection = selectionStatement(db, filter);
  // The loader's own flag is asked as well, since the VAT groups are read by separate queries
  // whose failure it notes there.
  const bool selected = transaction->isStarted() && selection.execute(&loader, true) == 0 && !loader.hasFailed();
  table.Close();
  const FX::FXString refused = translate("Az adatbázis hibát jelzett, az export nem készült el.");
  if (!selected) return failure(result, refused);
  // Recording waits until the selection has ended, because the selection itself reads t_rlbexport.
  for (FX::FXint i = 0; i < loader.exported.no(); i++) {
    if (!record(db, *loader.exported[i])) return failure(result, refused);
  }
  if (!transaction->commit()) return failure(result, refused);
  result.done = true;
  result.count = loader.getNumRows();
  result.unrecorded = loader.unrecorded;
  return result;
}

}
}
}
