#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTWINDOW_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTWINDOW_H

#include "AuditExport.h"
#include "FXManagedObjectListOf.h"

#include <fx.h>

namespace FXExt {
class FXDateInput;
class FXFileField;
}

namespace Korvane {

class Tobrel;

namespace Plugin {
namespace NAVReport {

// The export window: number and issue-date ranges and the file; OK writes it.
class Window : public FX::FXDialogBox {
  FXDECLARE(Window)
public:
  explicit Window(Tobrel* app);

  // Runs the window; after OK, the export and its box. 1 after a written file.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  const ReportData& getData() const { return data; }
  FX::FXTextField* getMinInvoice() const { return minInvoice; }
  FX::FXTextField* getMaxInvoice() const { return maxInvoice; }
  FXExt::FXDateInput* getMinDate() const { return minDate; }
  FXExt::FXDateInput* getMaxDate() const { return maxDate; }
  FXExt::FXFileField* getFile() const { return file; }

protected:
  Window() {}

private:
  Tobrel* app = nullptr;
  ReportData data;
  FX::FXManagedObjectListOf<FX::FXDataTarget> targets;
  FX::FXTextField* minInvoice = nullptr;
  FX::FXTextField* maxInvoice = nullptr;
  FXExt::FXDateInput* minDate = nullptr;
  FXExt::FXDateInput* maxDate = nullptr;
  FXExt::FXFileField* file = nullptr;
};

}
}
}

#endif
