// One report over the stored documents: a buyer filter, the documents'
// buyer, currency and total, and their count and sums per currency.

#include "DBIconList.h"
#include "ListStatistics.h"
#include "PluginContainer.h"
#include "ReportPlugin.h"
#include "Statement.h"
#include "Tobrel.h"

namespace {

// createGUI has to run before getStatement and refreshStat, because it creates the filter and
// summary and stores the list; until then all three pointers are null.
class DocumentsContext : public Korvane::Plugin::ReportContext {
public:
  DocumentsContext(Korvane::Plugin::ReportPlugin* module, Korvane::Tobrel* app)
      : ReportContext(module, "Teszt bizonylatok", app->icon_invoices), app(app) {}

  Statement* getStatement() override {
    // The left join keeps documents whose currency has no row, with an empty name. The id comes
    // first and has no header; the other three columns follow the order of the headers set in
    // createGUI, so the two must be changed together.
    Statement* statement = new Statement(app->getDB(),
                                         "select i.t_invoice_id, i.toname, c.name, i.sum from t_invoice i "
                                         "left join t_currency c on c.t_currency_id = i.t_currency_1 "
                                         "where i.toname like %buyer order by i.t_invoice_id");
    // Fills the %buyer placeholder from the text that is in the filter field at the time of the
    // call.
    statement->setLike("buyer", filter->getText());
    return statement;
  }

  void createGUI(FX::FXComposite* toolbar, FX::FXComposite* content, FX::FXIconList* list) override {
    new FX::FXLabel(toolbar, "Vevő:");
    filter = new FX::FXTextField(toolbar, 20, nullptr, 0, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X);
    summary = new FX::FXLabel(content, "", nullptr, FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT);
    this->list = list;
    // The cast is unchecked, so the list passed in must really be a DBIconList.
    DBIconList* columns = static_cast<DBIconList*>(list);
    columns->addHeader("Vevő", nullptr, 200, DBIconList::TEXT);
    columns->addHeader("Pénznem", nullptr, 80, DBIconList::TEXT);
    columns->addHeader("Összeg", nullptr, 100, DBIconList::NUMERIC);
  }

  // Counts and sums both the whole list and the selected rows.
  void refreshStat() override {
    refreshes++;
    int all = 0;
    int selected = 0;
    FX::FXString allText;
    FX::FXString selectedText;
    // The 1 and 2 are header positions counted from 0: currency and amount, with the buyer at 0.
    Korvane::Helper::getStatistics(list, Korvane::Helper::ColumnListStatisticsHelper(1, 2), &all, &allText,
                                   &selected, &selectedText, "HUF");
    summary->setText(FX::FXStringFormat("Összesen %d: %s; kijelölve %d: %s (%d)", all, allText.text(), selected,
                                        selectedText.text(), refreshes));
  }

private:
  Korvane::Tobrel* app;
  FX::FXTextField* filter = nullptr;
  FX::FXLabel* summary = nullptr;
  FX::FXIconList* list = nullptr;
  // Shown in brackets at the end of the summary, so that a test can read how often the statistics
  // were recomputed: the third call ends in "(3)".
  int refreshes = 0;
};

class DocumentsReport : public Korvane::Plugin::ReportPlugin {
public:
  explicit DocumentsReport(Korvane::Plugin::PluginContainer* container) : ReportPlugin(container) {}
  FX::FXString getName() const override { return "Teszt bizonylatok"; }
  // Each call makes a new context with its own filter, list and refresh count.
  Korvane::Plugin::ReportContext* getContext() override { return new DocumentsContext(this, container->app); }
};

class ReportContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit ReportContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestReport", "Teszt lekérdezés", "1.0", "Egy lekérdezés") {}

  int init() override {
    modules.append(new DocumentsReport(this));
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new ReportContainer(app);
}
