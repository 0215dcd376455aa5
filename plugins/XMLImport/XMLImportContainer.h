#ifndef KORVANE_PLUGIN_XMLIMPORT_XMLIMPORTCONTAINER_H
#define KORVANE_PLUGIN_XMLIMPORT_XMLIMPORTCONTAINER_H

#include "IconPluginContainer.h"
#include "PluginTexts.h"

namespace FXExt {
class FXFSMonitor;
class FXPortableBoolSetting;
class FXPortableStringSetting;
}

namespace Korvane {
namespace Plugin {
namespace XMLImport {

KORVANE_PLUGIN_TEXTS("KorvanePluginXMLImport")

class XMLImportModule;

// Invoices and partners brought in from XML files, addresses and a watched
// folder. The settings belong to the program's settings store.
class XMLImportContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(XMLImportContainer)
public:
  XMLImportModule* module = nullptr;
  FXExt::FXPortableBoolSetting* printImmediately = nullptr;
  FXExt::FXPortableStringSetting* location = nullptr;
  FXExt::FXPortableBoolSetting* watchFolder = nullptr;
  // Carries a changed file's path to the module; made with the first monitor.
  FX::FXGUISignal* fileSignal = nullptr;
  FXExt::FXFSMonitor* monitor = nullptr;
  // The folder the monitor watches.
  FX::FXString watched;

  explicit XMLImportContainer(Tobrel* app);
  ~XMLImportContainer() override;

  int init() override;
  // Names the files left unread in the watched folder.
  int start() override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  // Brings the folder monitor in line with the settings.
  void initDirectoryMonitor();
};

}
}
}

#endif
