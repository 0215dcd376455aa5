/*
 * Exports one month's documents into a form file. exportMonth validates the month, opens the file,
 * lets the query feed its rows to a PtgszlahReportWriter and then saves the finished form. Nothing
 * reaches the stream before all rows are read, and each failure comes back as a text in the
 * result.
 */
#include "PtgszlahExport.h"

#include "FXCheckedFileStream.h"
#include "Partner.h"
#include "PtgszlahReportWriter.h"
#include "PtgszlahTexts.h"
#include "TobrelDatabase.h"

#include <cctype>

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

namespace {

// The writer picks cells by position, so the column order must match its COLUMN_ constants, and it
// opens a page at each change of date, so the sorting matters too. The gross of items with
// pricetype 1 is taken off the sum: 10000 with 1500 of these gives 8500, and without any it stays
// 10000.
const char* const MONTH_SELECTION =
  "select invoice.created, invoice.reference, invoice.t_invoicestatus_1, base.reference, invoice.toname, "
  "invoice.tozip, invoice.tocity, invoice.toplacename, placetype.name, invoice.tohousenumber, invoice.tobuilding, "
  "invoice.tostairway, invoice.tofloor, invoice.todoor, currency.name, invoice.sum + coalesce(-fixed.gross, 0) "
  "from t_invoice as invoice "
  "inner join t_payment as payment on invoice.t_payment_1=payment.t_payment_id "
  "left join t_invoice as base on invoice.t_invoice_1=base.t_invoice_id "
  "left join t_placetype as placetype on invoice.t_placetype_2=placetype.t_placetype_id "
  "left join t_currency as currency on invoice.t_currency_1=currency.t_currency_id "
  "left join (select t_invoice_1, sum(grossvalue) as gross from t_invoiceitem where pricetype=1 group by t_invoice_1) "
  "as fixed on fixed.t_invoice_1=invoice.t_invoice_id "
  "where invoice.t_invoicestatus_1 in (151, 152, 153) and payment.delay=0 and invoice.created like %month "
  "order by invoice.created, invoice.reference";

// The caller makes sure that the text is long enough. The cast matters because isdigit is
// undefined for negative char values.
bool digits(const FX::FXString& text, FX::FXint from, FX::FXint count) {
  for (FX::FXint i = from; i < from + count; i++) {
    if (!isdigit((unsigned char)text[i])) return false;
  }
  return true;
}

ExportResult failure(ExportResult result, const FX::FXString& error) {
  // Only a regular file is removed, so a device given as the target stays.
  if (FX::FXStat::isFile(result.path)) FX::FXFile::remove(result.path);
  result.error = error;
  return result;
}

}

bool validMonth(const FX::FXString& month) {
  if (month.length() < 7 || !digits(month, 0, 4) || month[4] != '.' || !digits(month, 5, 2)) return false;
  // 2016.13 gives 1 * 10 + 3 = 13 and is refused.
  const int number = (month[5] - '0') * 10 + (month[6] - '0');
  return number >= 1 && number <= 12;
}

Korvane::Partner* loadOwner(TobrelDatabase* db) {
  Korvane::Partner* owner =
    new Korvane::Partner(db->queryInt("select t_partner_id from t_partner where vendor=1", true, -1));
  owner->load(db);
  return owner;
}

Statement monthStatement(TobrelDatabase* db, const FX::FXString& month) {
  Statement selection(db, MONTH_SELECTION);
  // Both 2016.10 and 2016.10.19 become the pattern 2016-10-%.
  selection.setString("month", month.left(7).substitute('.', '-') + "-%");
  return selection;
}

ExportResult exportMonth(TobrelDatabase* db, const ReportData& data) {
  ExportResult result;
  result.path = FX::FXPath::absolute(data.file);
  // Tested before the file is opened, so a refused month leaves an existing file as it was.
  if (!validMonth(data.month)) {
    result.error = FX::FXStringFormat(
      translate("Érvénytelen hónap: „%s”!\nA hónapot év.hónap alakban kell megadni, 01 és 12 közötti hónappal."),
      data.month.text());
    return result;
  }
  FXExt::FXCheckedFileStream stream;
  if (!stream.open(result.path, FX::FXStreamSave, 8192)) {
    result.error = FX::FXStringFormat(
      translate("Az exportálás meghiúsult!\nValószínűleg nincs írás joga a következő file-ra: %s!"),
      result.path.text());
    return result;
  }
  PtgszlahReportWriter writer(data);
  if (monthStatement(db, data.month).execute(&writer, true) != 0) {
    stream.close();
    return failure(result, translate("Az exportálás meghiúsult: a számlák nem olvashatók az adatbázisból."));
  }
  const bool saved = writer.save(stream);
  // close comes first in the condition so that it runs even after a failed save; buffered data may
  // also fail only at this point.
  if (!stream.close() || !saved)
    return failure(result,
                   FX::FXStringFormat(translate("Az exportálás meghiúsult!\nA(z) %s fájl írása nem sikerült."),
                                      result.path.text()));
  result.done = true;
  result.count = writer.getNumRows();
  return result;
}

}
}
}
