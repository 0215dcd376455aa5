#ifndef KORVANE_TOBREL_H
#define KORVANE_TOBREL_H

#include <fx.h>

#include "FXManagedObjectListOf.h"
#include "FXPathMarkers.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

class TobrelDatabase;

namespace Korvane {

class TobrelSettings;
class TobrelWindow;
class IconForStatus;
class Invoice;
class ListOfMessage;

namespace Plugin {
class PluginContainer;
class PluginModuleEnumerator;
class EntityPluginProxy;
class TDIPluginProxy;
}

// The application object: one per run, a local object of main. It owns the
// settings (and through them the database), the plug-in containers, the hook
// registries, the shared icons and the Hungarian collator.
class Tobrel : public FX::FXApp {
  FXDECLARE(Tobrel)
public:
  TobrelSettings* settings;
  FX::FXString version;
#define KORVANE_ICON(name) FX::FXIcon* name;
#include "TobrelIcons.def"
#undef KORVANE_ICON
  FX::FXFont* boldFont;
  FX::FXImage* wizardImage;
  FX::FXManagedObjectListOf<Plugin::PluginContainer> plugins;
  icu::Collator* collator;
  IconForStatus* invoiceStatusIcons;
  FX::FXString dataFolder;
  FX::FXString localeFolder;
  FXExt::FXPathMarkers pathMarkers;
  TobrelWindow* mainWindow;
  Plugin::EntityPluginProxy* entityHooks;
  Plugin::TDIPluginProxy* tdiHooks;
  FX::FXDict notifications;

  Tobrel();
  ~Tobrel() override;

  // Finds the program's folders and message catalogue, installs the
  // translator and opens the settings and database; connects to the display
  // only when asked (the command line runs without one).
  void init(int& argc, char** argv, bool connect = true) override;
  // Connects to the display named at init, unless connected already; a
  // display that cannot be opened ends the process.
  void connectDisplay();

  // Handles the command line; true when the run ends with exitCode. When the
  // windowed mode follows, the plug-ins have been loaded.
  bool commandLineMode(int argc, char** argv, int& exitCode);
  // Runs a whole SQL script file on the open database; an unreadable file is
  // skipped (0). The caller owns any transaction around it. The result is the
  // database's, 0 when every statement ran; `error` gets its text otherwise.
  int executeSQLFromFile(const FX::FXString& path, FX::FXString* error = nullptr);

  // Loads every plug-in of the data folder, dependencies first, then builds
  // the hook registries.
  void loadPlugins();
  // Visits the modules of `kind` of the enabled plug-ins, the last-loaded
  // plug-in first; a negative answer of the visitor stops the walk and is
  // returned.
  int enumeratePluginModules(Plugin::PluginModuleEnumerator* e, const FX::FXMetaClass* kind) const;
  // The last-loaded enabled container of class `kind` or a class derived from it.
  Plugin::PluginContainer* getPlugin(const FX::FXMetaClass* kind) const;
  // Runs the plug-ins' document checks; answers how many messages they added.
  int checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString caller);

  // Starts the browser of the Browser setting on `url` in the background,
  // without a shell; false (after the settings' warning) when no usable
  // browser is set or it could not be started.
  bool openBrowser(const FX::FXString& url) const;

  TobrelDatabase* getDB() const;
  int compare(const FX::FXString& a, const FX::FXString& b) const;
  void applyWindowSettings(FX::FXMDIChild* child);
  IconForStatus* getInvoiceStatusIcons() const;

  // Shows a pop-up in the screen's corner, replacing an open one of the same
  // key; a click on its text sends `message` to `target` (may be null).
  void displayNotification(const FX::FXString& key, const FX::FXString& text, FX::FXObject* target,
                           FX::FXSelector message);
  // Forgets the pop-up of `key`, destroying it when deleteWindow is set.
  void removeNotification(const FX::FXString& key, FXbool deleteWindow);
  // Destroys every open pop-up.
  void closeNotifications();

  // Stops the event loop; the settings are written when this object goes.
  void exit(FX::FXint code = 0) override;

  // The folder the program was started from, without a trailing "/".
  static FX::FXString findProgramFolder(const char* argument0);
  // The share/locale folder of the first catalogue korvane.mo under the
  // program's parent folder, /usr/local or /usr; else the parent folder.
  static FX::FXString findLocaleFolder(const FX::FXString& programFolder);

private:
  // The display the windowed mode opens: the toolkit's "-display" argument or DISPLAY.
  FX::FXString displayName;

  void printHelp() const;
  void printVersion() const;
  FX::FXString makerNotice() const;
  // The exit code of importing the documents of an invoice XML file.
  int importInvoiceXml(const FX::FXString& path);
};

// count letters from "a" to "x", drawn from the system's random source
// (they end up in tokens sent to outside services).
FX::FXString getRandomChars(int count);

}

#endif
