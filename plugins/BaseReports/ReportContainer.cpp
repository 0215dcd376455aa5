#include "ReportContainer.h"

#include "BaseReportsIcons.h"
#include "ReportModules.h"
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
  title = translate(title.text());
  description = translate(description.text());
}

ReportContainer::~ReportContainer() { delete icon; }

FX::FXIcon* ReportContainer::getIcon16() { return icon; }

int ReportContainer::init() {
  modules.append(new ItemReportModule(this));
  modules.append(new InvoiceReportModule(this));
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::BaseReports::ReportContainer(app);
}
