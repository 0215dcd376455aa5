#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHEXPORT_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHEXPORT_H

#include "ReportData.h"
#include "Statement.h"

class TobrelDatabase;

namespace Korvane {
class Partner;

namespace Plugin {
namespace Ptgszlah {

struct ExportResult {
  bool done = false;
  // The documents written.
  int count = 0;
  FX::FXString path;  // absolute
  FX::FXString error;
};

// Whether the text begins with a year, a dot and a month 01 to 12.
bool validMonth(const FX::FXString& month);

// The owning company's partner record (empty when there is none); the caller owns it.
Korvane::Partner* loadOwner(TobrelDatabase* db);

// The month's issued invoices, stornos and corrections paid without delay,
// by issue date and number, as the writer takes them; `month` as in ReportData.
Statement monthStatement(TobrelDatabase* db, const FX::FXString& month);

// Writes the form of the month into the file. A refused month writes
// nothing; any other failure leaves no regular file behind.
ExportResult exportMonth(TobrelDatabase* db, const ReportData& data);

}
}
}

#endif
