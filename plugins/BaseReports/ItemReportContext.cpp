/*
 * Builds the panel and the two totals lines of the invoice-item report and turns the current
 * filters into its statement. It differs from the invoice-header report in its product filter and
 * in a second line that adds up quantities. createGUI has to come before filter, getStatement and
 * refreshStat, which use the widgets it makes.
 */
#include "ItemReportContext.h"

#include "DBComboBox.h"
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

// NUMERIC_COLUMNS and refreshStat count into this table from 0, so a change of order has to be
// carried over to both.
const char* const COLUMNS[] = {
  N_("Megnevezés"), N_("Mennyiség"), N_("Mennyiségi egység"), N_("Értékesítési ár (netto)"),
  N_("Értékesítési ár (brutto)"), N_("Deviza"), N_("Sorszám"), N_("Típus"), N_("Kiállítás"), N_("Szállító"),
  N_("Vevő"), N_("Végösszeg (nettó)"), N_("Végösszeg (bruttó)"), N_("Fizetési határidő"), N_("Teljesítés"),
};
// Quantity, the two sales prices and the two document totals; -1 ends the list.
const int NUMERIC_COLUMNS[] = {1, 3, 4, 11, 12, -1};

}

ItemReportContext::ItemReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon)
    : ReportContext(module, name, icon) {}

void ItemReportContext::createGUI(FX::FXComposite* filterArea, FX::FXComposite* listArea, FX::FXIconList* list) {
  Tobrel* app = module->container->app;
  this->list = list;
  panel.begin(filterArea);
  panel.documentDates();
  product = panel.dataCombo(N_("Termék:"), "t_product_1");
  panel.partiesAndType();
  panel.states();
  ReportPanel::totals(listArea, totals, 2);
  {
    FXExt::FXWaitCursor waiting(app);
    panel.fill(app->getDB());
    // The query gives the id first and the name shown second; filter later asks the combo for the
    // chosen id.
    ReportPanel::fillFromQuery(product, app->getDB(), "select t_product_id, name from t_product order by name;",
                               N_("Minden Termék"));
    ReportPanel::columns(app, list, COLUMNS, int(sizeof COLUMNS / sizeof *COLUMNS), NUMERIC_COLUMNS);
  }
  // Comes last because it needs both the list and the labels made above.
  refreshStat();
}

ReportFilter ItemReportContext::filter() const {
  ReportFilter settings;
  panel.read(settings);
  settings.product = ReportPanel::chosenId(product);
  return settings;
}

Statement* ItemReportContext::getStatement() {
  return itemReportStatement(module->container->app->getDB(), filter());
}

void ItemReportContext::refreshStat() {
  const FX::FXString home = module->container->app->settings->Currency->getValue();
  int all = 0;
  int selected = 0;
  FX::FXString allSums, selectedSums;
  // Column 5 is the currency and column 4 the gross sales price. Column 12 would not do: it is the
  // total of the whole document, so a document with three item rows would count three times.
  Helper::getStatistics(list, Helper::ColumnListStatisticsHelper(5, 4), &all, &allSums, &selected, &selectedSums, home);
  totals[0]->setText(FX::FXStringFormat(translate("Összesen: %d találat, %s értékben. Kijelölve: %d találat %s értékben."),
                                        all, allSums.text(), selected, selectedSums.text()));
  // The counts carry over, so "0 db" stands where the first line counted nothing.
  FX::FXString allQuantities, selectedQuantities;
  // The same helper with the unit of measure (column 2) in the place of the currency and the
  // quantity (column 1) in the place of the amount.
  Helper::getStatistics(list, Helper::ColumnListStatisticsHelper(2, 1), &all, &allQuantities, &selected,
                        &selectedQuantities, translate("db"));
  totals[1]->setText(FX::FXStringFormat(translate("Összesen: %s. Kijelölve: %s."), allQuantities.text(),
                                        selectedQuantities.text()));
}

}
}
}
}
