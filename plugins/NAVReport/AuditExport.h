#ifndef KORVANE_PLUGIN_NAVREPORT_AUDITEXPORT_H
#define KORVANE_PLUGIN_NAVREPORT_AUDITEXPORT_H

#include "Statement.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The export's input; an empty bound is no bound. Dates as the date input gives them ("%04d.%02d.%02d").
struct ReportData {
  FX::FXString file;
  FX::FXString minInvoice;
  FX::FXString maxInvoice;
  FX::FXString minDate;
  FX::FXString maxDate;
};

struct ExportResult {
  bool done = false;
  int count = 0;
  FX::FXString path;  // absolute
  FX::FXString error;
  // "number: value" for each required value a selected document lacks, and
  // "number: value why: text" for each value of it the schema refuses.
  std::vector<FX::FXString> missing;
};

// The issued invoices, stornos, corrections and advance invoices within the
// bounds, in text order of their numbers.
Statement selectionStatement(TobrelDatabase* db, const ReportData& data);

// Writes the audit-data XML of the selected documents into the file. A
// failure leaves no regular file behind.
ExportResult exportAuditData(TobrelDatabase* db, const ReportData& data);

}
}
}

#endif
