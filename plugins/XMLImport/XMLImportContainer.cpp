#include "XMLImportContainer.h"

#include "FXFSMonitor.h"
#include "FXFileField.h"
#include "FXPortableSetting.h"
#include "Message.h"
#include "PluginSettingsDialogBox.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "WatchedFolder.h"
#include "XMLImportIcons.h"
#include "XMLImportModule.h"

#include <cstdlib>
#include <memory>
#include <ctime>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

namespace {

const char* const SECTION = "XMLImport";

}

FXIMPLEMENT_ABSTRACT(XMLImportContainer, IconPluginContainer, nullptr, 0)

XMLImportContainer::XMLImportContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("XML adatok beolvasása"), "2010.11.02", N_("XML fájlok beolvasása"),
                          XMLImportIcons::icon_xmlimport) {
  srand(unsigned(time(nullptr)));
}

XMLImportContainer::~XMLImportContainer() {
  if (monitor) monitor->stop();
  delete monitor;
  delete fileSignal;
}

int XMLImportContainer::init() {
  module = new XMLImportModule(this);
  modules.append(module);
  // The store owns its settings.
  printImmediately = new FXExt::FXPortableBoolSetting(app->settings, SECTION, "PrintImmediately", true);
  printImmediately->readValue();
  location = new FXExt::FXPortableStringSetting(app->settings, SECTION, "Location", "");
  location->readValue();
  watchFolder = new FXExt::FXPortableBoolSetting(app->settings, SECTION, "FSMonitor", false);
  watchFolder->readValue();
  initDirectoryMonitor();
  return 0;
}

int XMLImportContainer::start() {
  if (!monitor || !mainWindow) return 0;
  for (const FX::FXString& name : WatchedFolder::leftUnread(watched, location->getValue())) {
    mainWindow->sendMessage(
        nullptr, new Message("IXMLUNREAD", Message::LEVEL_WARNING,
                             FX::FXStringFormat(translate("A figyelt könyvtárban beolvasatlan fájl maradt, nem olvasom "
                                                          "be: %s\n"),
                                                name.text()),
                             translate("XML beolvasás\n")));
  }
  return 0;
}

long XMLImportContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long XMLImportContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  UI::PluginSettingsDialogBox dialog(this, app);
  FX::FXMatrix* grid = new FX::FXMatrix(dialog.contentFrame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  std::unique_ptr<FX::FXDataTarget> locationTarget(location->getDataTarget());
  std::unique_ptr<FX::FXDataTarget> printTarget(printImmediately->getDataTarget());
  std::unique_ptr<FX::FXDataTarget> watchTarget(watchFolder->getDataTarget());
  new FX::FXLabel(grid, translate("Az XML helye:"));
  FXExt::FXFileField* field = new FXExt::FXFileField(grid, translate("XML Fájlok (*.xml)"), locationTarget.get(),
                                                     FX::FXDataTarget::ID_VALUE,
                                                     FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN, FXExt::FXFileField::OPEN);
  field->getTextField()->setNumColumns(40);
  new FX::FXFrame(grid, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 1, 1);
  FX::FXLabel* help = new FX::FXLabel(
      grid,
      FX::FXString(translate("Adja meg a fájl helyét a fájlrendszerben (...),\nvagy adja meg azt a címet (http, ftp), "
                             "\nahonnan a kiegészítő letöltheti az XML fájlt.\nPéldául:\n   - /tmp/file.xml\n   - "
                             "c:\\Export\\file.xml\n   - /tmp/*.xml\n")) +
          "   - http://felhasznalo:jelszo@192.168.1.20/file.xml",
      nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_LEFT);
  if (app->boldFont) help->setFont(app->boldFont);
  new FX::FXLabel(grid, translate("Egyéb:"));
  new FX::FXCheckButton(grid, translate("Nyomtatás azonnal"), printTarget.get(), FX::FXDataTarget::ID_VALUE);
  new FX::FXFrame(grid, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 1, 1);
  new FX::FXCheckButton(grid, translate("Könyvtár figyelése új fájlok beolvasásához"), watchTarget.get(),
                        FX::FXDataTarget::ID_VALUE);
  if (dialog.execute(FX::PLACEMENT_OWNER)) {
    printImmediately->writeValue();
    location->writeValue();
    watchFolder->writeValue();
    savePluginSettings();
    initDirectoryMonitor();
  } else {
    printImmediately->readValue();
    location->readValue();
    watchFolder->readValue();
  }
  return 1;
}

void XMLImportContainer::initDirectoryMonitor() {
  if (!module) return;
  if (!fileSignal) fileSignal = new FX::FXGUISignal(app, module, XMLImportModule::ID_FILE_CHANGE);
  const FX::FXString folder = FX::FXPath::directory(location->getValue());
  const bool wanted = watchFolder->getValue() && !folder.empty() && FX::FXStat::isDirectory(folder);
  if (monitor && (!wanted || folder != watched)) {
    monitor->stop();
    delete monitor;
    monitor = nullptr;
    watched.clear();
  }
  if (wanted && !monitor) {
    // A file written there, and one written elsewhere and moved in whole.
    monitor = new FXExt::FXFSMonitor(app, folder, FXExt::FXFSMonitor::CLOSED_AFTER_WRITE | FXExt::FXFSMonitor::MOVED_IN,
                                     fileSignal);
    watched = folder;
  }
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::XMLImport::XMLImportContainer(app);
}
