#include "NAVReportContainer.h"

#include "NAVReportIcons.h"
#include "NAVReportPlugin.h"
#include "NAVReportTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : PluginContainer(app, PLUGIN_DOMAIN, "NAV Riport", "2016.02.24",
                      "Adóhatósági ellenőrzési adatszolgáltatás funkciót megvalósító kiegészítő"),
      icon(new FX::FXGIFIcon(app, NAVReportIcons::icon_navreport)) {
  title = translate("NAV Riport");
  description = translate("Adóhatósági ellenőrzési adatszolgáltatás funkciót megvalósító kiegészítő.");
}

Container::~Container() { delete icon; }

FX::FXIcon* Container::getIcon16() { return icon; }

int Container::init() {
  modules.append(new Plugin(this));
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::NAVReport::Container(app);
}
