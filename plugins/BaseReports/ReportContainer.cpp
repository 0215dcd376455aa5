/*
 * Sets up the plugin that offers the two invoice reports. get_plugin makes the container, whose
 * constructor translates its texts, and init then adds one module per report, each with its icons
 * and the function that makes its context.
 */
#include "ReportContainer.h"

#include "BaseReportsIcons.h"
#include "InvoiceReportContext.h"
#include "ItemReportContext.h"
#include "ReportModule.h"
#include "ReportTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

FXIMPLEMENT_ABSTRACT(ReportContainer, PluginContainer, nullptr, 0)

ReportContainer::ReportContainer(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Alapértelmezett riportok"), "2011.02.18",
                      N_("-Lekérdezés számlatételekre\n-Lekérdezés számlafejlécekre")),
      icon(new FX::FXGIFIcon(app, BaseReportsIcons::icon_reports, FXRGB(192, 192, 192), FX::IMAGE_ALPHACOLOR)) {
  // The base class was given the source texts, which N_ only marks for translation; they are
  // replaced by the translated ones here.
  title = translate(title.text());
  description = translate(description.text());
}

ReportContainer::~ReportContainer() { delete icon; }

FX::FXIcon* ReportContainer::getIcon16() { return icon; }

int ReportContainer::init() {
  // makeContext is passed without being called, so no report context exists until the module uses
  // it.
  modules.append(new ReportModule(this, N_("Számlatételek lekérdezése"), BaseReportsIcons::icon_itemreport,
                                  BaseReportsIcons::icon_big_itemreport, makeContext<UI::ItemReportContext>));
  modules.append(new ReportModule(this, N_("Számlafejlécek lekérdezése"), BaseReportsIcons::icon_invoicereport,
                                  BaseReportsIcons::icon_big_invoicereport, makeContext<UI::InvoiceReportContext>));
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::BaseReports::ReportContainer(app);
}
