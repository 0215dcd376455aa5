/*
 * Builds the filter panel and the totals line of the invoice-header report and turns the current
 * filters into its statement. createGUI has to run first, since it makes the widgets that filter
 * and refreshStat use. Each getStatement call reads the filters afresh, while refreshStat counts
 * from the rows in the list.
 */
#include "InvoiceReportContext.h"

#include "FXComboBox.h"
#include "FXDateInput.h"
#include "FXWaitCursor.h"
#include "ListStatistics.h"
#include "PluginContainer.h"
#include "ReportTexts.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {
namespace UI {

namespace {

// The positions matter: NUMERIC_COLUMNS and refreshStat refer to these columns by index, so a
// column put in the middle shifts both.
const char* const COLUMNS[] = {
  N_("Sorszám"),          N_("Típus"),           N_("Kiállítás"),         N_("Szállító"),    N_("Vevő"),
  N_("Végösszeg (nettó)"), N_("Végösszeg (bruttó)"), N_("Fizetési határidő"), N_("Teljesítés"), N_("Deviza"),
};
// The net and gross totals; -1 ends the list.
const int NUMERIC_COLUMNS[] = {5, 6, -1};
// The chosen entry is read by position, so the order here has to agree with what the statement
// makes of paymentKind.
const char* const PAYMENT_KINDS[] = {N_("Mindegy"), N_("Azonnali kiegyenlítés"), N_("Várakozási idővel rendelkezik")};

}

InvoiceReportContext::InvoiceReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon)
    : ReportContext(module, name, icon) {}

void InvoiceReportContext::createGUI(FX::FXComposite* filterArea, FX::FXComposite* listArea, FX::FXIconList* list) {
  Tobrel* app = module->container->app;
  this->list = list;
  panel.begin(filterArea);
  panel.documentDates();
  panel.dateRange(N_("Kiegyenlítés"), settledFrom, settledTo);
  panel.partiesAndType();
  panel.states();
  paymentKind = panel.plainCombo(N_("Fizetési mód:"), 3);
  // The helper takes an array of labels, so the single one is passed by its address with a count
  // of 1.
  ReportPanel::totals(listArea, &totals, 1);
  {
    // The block ends the wait cursor's life as soon as the choices and columns are filled.
    FXExt::FXWaitCursor waiting(app);
    panel.fill(app->getDB());
    ReportPanel::fillChoices(paymentKind, PAYMENT_KINDS, 3);
    ReportPanel::columns(app, list, COLUMNS, int(sizeof COLUMNS / sizeof *COLUMNS), NUMERIC_COLUMNS);
  }
  refreshStat();
}

ReportFilter InvoiceReportContext::filter() const {
  ReportFilter settings;
  panel.read(settings);
  settings.settledFrom = settledFrom->getValue();
  settings.settledTo = settledTo->getValue();
  settings.paymentKind = ReportPanel::position(paymentKind);
  return settings;
}

Statement* InvoiceReportContext::getStatement() {
  return invoiceReportStatement(module->container->app->getDB(), filter());
}

void InvoiceReportContext::refreshStat() {
  int all = 0;
  int selected = 0;
  FX::FXString allSums, selectedSums;
  // Column 9 is the currency and column 6 the gross total, counted from 0 in COLUMNS.
  Helper::getStatistics(list, Helper::ColumnListStatisticsHelper(9, 6), &all, &allSums, &selected, &selectedSums,
                        module->container->app->settings->Currency->getValue());
  totals->setText(FX::FXStringFormat(translate("Összesen: %d db számla, %s értékben. Kijelölve %d db számla %s értékben"),
                                     all, allSums.text(), selected, selectedSums.text()));
}

}
}
}
}
