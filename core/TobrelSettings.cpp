#include "TobrelSettings.h"

#include "Tobrel.h"

#include <ctime>

namespace Korvane {

TobrelSettings::TobrelSettings(FX::FXApp* application, FXExt::FXPathMarkers* markers)
    : FXExt::FXPortableSettings(application, "", "Korvane.ini"),
      year(0),
      database(nullptr),
      app(static_cast<Tobrel*>(application)),
      pathMarkers(markers) {
  RunWizard = new FXExt::FXPortableBoolSetting(this, "Program", "RunWizard", true);
  ConfirmExit = new FXExt::FXPortableBoolSetting(this, "Program", "ConfirmExit", true);
  parentFolder = FX::FXPath::upLevel(markers->decodePath("${BINARY_DIR}"));
  setPaths(parentFolder + "/etc");
  load();
}

TobrelSettings::~TobrelSettings() {
  save();
}

void TobrelSettings::load() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  FXExt::FXPortableSettings::load();
  app->dataFolder = FX::FXString();
  const FX::FXString bases[] = {parentFolder, "/usr", "/usr/local"};
  for (const FX::FXString& base : bases) {
    if (FX::FXStat::isDirectory(base + "/share/korvane/")) {
      app->dataFolder = base + "/share/korvane/";
      break;
    }
  }
}

bool TobrelSettings::save() {
  return FXExt::FXPortableSettings::save();
}

int TobrelSettings::getOwnerId() const {
  return 0;
}

}
