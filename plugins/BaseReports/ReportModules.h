/*
 * Declares the two report modules, which differ in their icons, name and context class. Both take
 * the container whose application the icons are made for, and both override the same four
 * ReportPlugin getters.
 */
#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTMODULES_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTMODULES_H

#include "ReportPlugin.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// The invoice-item report in the queries menu and the report panel.
class ItemReportModule : public ReportPlugin {
  FXDECLARE_ABSTRACT(ItemReportModule)
public:
  explicit ItemReportModule(PluginContainer* container);
  ~ItemReportModule() override;

  FX::FXIcon* getIcon16() const override { return icon16; }
  FX::FXString getName() const override;
  FX::FXIcon* getIcon32() const override { return icon32; }
  // Makes a new context on every call.
  ReportContext* getContext() override;

private:
  // Created in the constructor and deleted in the destructor; the getters lend the pointers out.
  FX::FXIcon* icon16;
  FX::FXIcon* icon32;
};

// The invoice-header report.
class InvoiceReportModule : public ReportPlugin {
  FXDECLARE_ABSTRACT(InvoiceReportModule)
public:
  explicit InvoiceReportModule(PluginContainer* container);
  ~InvoiceReportModule() override;

  FX::FXIcon* getIcon16() const override { return icon16; }
  FX::FXString getName() const override;
  FX::FXIcon* getIcon32() const override { return icon32; }
  ReportContext* getContext() override;

private:
  FX::FXIcon* icon16;
  FX::FXIcon* icon32;
};

}
}
}

#endif
