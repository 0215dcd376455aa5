#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_RLBEXPORT_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_RLBEXPORT_H

#include "DBF.h"
#include "Loader.h"
#include "Statement.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

// The filters of an export; dates as the date inputs give them ("%04d.%02d.%02d"), empty for none.
struct ExportFilter {
  enum PAYMENT_STATE { ANY = 0, PAID = 1, UNPAID = 2 };

  FX::FXString buyerName;
  FX::FXString createdFrom;
  FX::FXString createdTo;
  FX::FXString deadlineFrom;
  FX::FXString deadlineTo;
  PAYMENT_STATE paymentState = ANY;
  // Selects invoices exported before whose latest settlement date is unchanged.
  bool reexport = false;
};

struct ExportResult {
  // False when the file could not be written or the database refused a
  // statement; t_rlbexport is then unchanged and no file is left.
  bool done = false;
  // The invoices written into the file (-1 when the export did not run).
  int count = -1;
  FX::FXString path;
  FX::FXString error;
  // Invoices written as far as the layout allows but not recorded as exported.
  std::vector<Util::UnrecordedInvoice> unrecorded;
};

// The name of the file in the target folder.
extern const char* const EXPORT_FILE_NAME;

// The 28 fields of the file, in their order.
std::vector<DBF_FIELD_DATA> exportFields();

// Creates t_rlbexport unless the database has it.
void createExportTable(TobrelDatabase* db);

// The selection of the preview and the export, one row per issued invoice,
// storno, correction and advance invoice that the filters keep.
Statement selectionStatement(TobrelDatabase* db, const ExportFilter& filter);

// Writes the selected invoices into the folder's KSZLAKET.DBF (an existing
// file is overwritten) and records them in t_rlbexport, in one transaction.
ExportResult exportInvoices(TobrelDatabase* db, const ExportFilter& filter, const FX::FXString& folder);

}
}
}

#endif
