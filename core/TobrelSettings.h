#ifndef KORVANE_TOBRELSETTINGS_H
#define KORVANE_TOBRELSETTINGS_H

#include "FXPathMarkers.h"
#include "FXPortableSetting.h"
#include "FXPortableSettings.h"

class TobrelDatabase;

namespace Korvane {

class Tobrel;

// The program's settings object. It finds the settings file beside the
// program and the data folder, and is saved when the application goes.
class TobrelSettings : public FXExt::FXPortableSettings {
public:
  int year;
  FXExt::FXPortableBoolSetting* RunWizard;
  FXExt::FXPortableBoolSetting* ConfirmExit;
  TobrelDatabase* database;
  Tobrel* app;
  FX::FXString parentFolder;
  FXExt::FXPathMarkers* pathMarkers;

  TobrelSettings(FX::FXApp* app, FXExt::FXPathMarkers* markers);
  ~TobrelSettings() override;

  void load() override;
  bool save() override;

  int getOwnerId() const;
};

}

#endif
