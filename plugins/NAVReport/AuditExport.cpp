/*
 * Exports the documents picked by a set of bounds to an XML file. exportAuditData opens the
 * target, runs the selection with the writer as its receiver, and saves the result only when the
 * query succeeded and the writer reports no missing values. The outcome travels back in an
 * ExportResult, whose done flag stays false on each early return.
 */
#include "AuditExport.h"

#include "DatabaseInvoiceLoader.h"
#include "FXCheckedFileStream.h"
#include "NAVReportTexts.h"
#include "NavReportWriter.h"
#include "TobrelDatabase.h"

#include <cstdio>
#include <sys/stat.h>

namespace Korvane {
namespace Plugin {
namespace NAVReport {

namespace {

// The file type is checked first, so a target such as a device or a pipe is left in place.
void removeRegularFile(const FX::FXString& path) {
  struct stat status;
  if (stat(path.text(), &status) == 0 && S_ISREG(status.st_mode)) std::remove(path.text());
}

}

Statement selectionStatement(TobrelDatabase* db, const ReportData& data) {
  // Each bound that is not empty adds one inclusive condition: with only minInvoice and maxDate
  // given, two are appended.
  FX::FXString sql("select invoice.t_invoice_id  from t_invoice as invoice  where invoice.t_invoicestatus_1 in (151, 152, 153, 154 ) ");
  if (!data.minInvoice.empty()) sql += " and invoice.reference>=%minInvoice";
  if (!data.maxInvoice.empty()) sql += " and invoice.reference<=%maxInvoice";
  if (!data.minDate.empty()) sql += " and invoice.created>=%minDate";
  if (!data.maxDate.empty()) sql += " and invoice.created<=%maxDate";
  sql += "  order by invoice.reference";
  Statement selection(db, sql);
  selection.setString("minInvoice", data.minInvoice);
  selection.setString("maxInvoice", data.maxInvoice);
  selection.setDate("minDate", data.minDate);
  selection.setDate("maxDate", data.maxDate);
  return selection;
}

ExportResult exportAuditData(TobrelDatabase* db, const ReportData& data) {
  ExportResult result;
  result.path = FX::FXPath::absolute(data.file);
  FXExt::FXCheckedFileStream stream;
  // Opening comes before the database work, so a path that cannot be written fails without a
  // query.
  if (!stream.open(result.path, FX::FXStreamSave, 8192)) {
    result.error = FX::FXStringFormat(
      translate("Az exportálás meghiúsult!\nValószínűleg nincs írás joga a következő file-ra: %s!"),
      result.path.text());
    return result;
  }
  DatabaseInvoiceLoader loader(db);
  NavModelReportWriter writer(&loader);
  const bool selected = selectionStatement(db, data).execute(&writer, true) == 0;
  if (!selected || !writer.getMissingValues().empty()) {
    // The stream has to be closed before its file is removed.
    stream.close();
    removeRegularFile(result.path);
    result.missing = writer.getMissingValues();
    result.error = selected ? translate("Az exportálás meghiúsult: a következő számlák adatai hiányoznak, "
                                        "vagy a séma nem fogadja el őket.")
                            : translate("Az exportálás meghiúsult: a számlák nem olvashatók az adatbázisból.");
    return result;
  }
  const bool saved = writer.save(stream);
  // Closing may still write buffered bytes, so its result counts as much as that of save, and it
  // runs even when save failed.
  const bool closed = stream.close();
  if (!saved || !closed) {
    removeRegularFile(result.path);
    result.error = FX::FXStringFormat(translate("Az exportálás meghiúsult!\nA(z) %s fájl írása nem sikerült."),
                                      result.path.text());
    return result;
  }
  result.done = true;
  result.count = writer.getNumRows();
  return result;
}

}
}
}
