/*
 * Declares the report context that joins a filter panel, a list it is handed and one totals label.
 */
#ifndef KORVANE_PLUGIN_BASEREPORTS_INVOICEREPORTCONTEXT_H
#define KORVANE_PLUGIN_BASEREPORTS_INVOICEREPORTCONTEXT_H

#include "ReportPanel.h"
#include "ReportPlugin.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {
namespace UI {

// The invoice-header report of one open window: one row per document.
class InvoiceReportContext : public ReportContext {
public:
  // Makes no widgets; those come with createGUI.
  InvoiceReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon);

  Statement* getStatement() override;
  void createGUI(FX::FXComposite* filterArea, FX::FXComposite* listArea, FX::FXIconList* list) override;
  void refreshStat() override;

  // Takes the values from the widgets at the time of the call, so createGUI must have run.
  ReportFilter filter() const;
  const ReportPanel& getPanel() const { return panel; }
  // This and the other widget getters give null before createGUI.
  FXExt::FXDateInput* getSettledFrom() const { return settledFrom; }
  FXExt::FXDateInput* getSettledTo() const { return settledTo; }
  FXExt::FXComboBox* getPaymentKind() const { return paymentKind; }
  FX::FXLabel* getTotals() const { return totals; }

private:
  ReportPanel panel;
  FXExt::FXDateInput* settledFrom = nullptr;
  FXExt::FXDateInput* settledTo = nullptr;
  FXExt::FXComboBox* paymentKind = nullptr;
  // Handed in through createGUI; refreshStat counts its rows.
  FX::FXIconList* list = nullptr;
  FX::FXLabel* totals = nullptr;
};

}
}
}
}

#endif
