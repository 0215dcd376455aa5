#ifndef KORVANE_PLUGIN_BASEREPORTS_ITEMREPORTCONTEXT_H
#define KORVANE_PLUGIN_BASEREPORTS_ITEMREPORTCONTEXT_H

#include "ReportPanel.h"
#include "ReportPlugin.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {
namespace UI {

// The invoice-item report of one open window: one row per document and item name.
class ItemReportContext : public ReportContext {
public:
  ItemReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon);

  Statement* getStatement() override;
  void createGUI(FX::FXComposite* filterArea, FX::FXComposite* listArea, FX::FXIconList* list) override;
  void refreshStat() override;

  // The filters as the panel holds them.
  ReportFilter filter() const;
  const ReportPanel& getPanel() const { return panel; }
  DBComboBox* getProduct() const { return product; }
  FX::FXLabel* getTotals(int line) const { return totals[line]; }

private:
  ReportPanel panel;
  DBComboBox* product = nullptr;
  FX::FXIconList* list = nullptr;
  FX::FXLabel* totals[2] = {nullptr, nullptr};
};

}
}
}
}

#endif
