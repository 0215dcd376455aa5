#ifndef KORVANE_PLUGINCONTAINER_H
#define KORVANE_PLUGINCONTAINER_H

#include "FXManagedObjectListOf.h"
#include "PluginModule.h"

#include <fx.h>

namespace Korvane {

class Tobrel;
class TobrelWindow;

namespace Plugin {

// What a plug-in library's get_plugin returns: the plug-in's description, its
// modules, its enabled flag and its own settings section (named `name`).
class PluginContainer : public FX::FXObject {
  FXDECLARE_ABSTRACT(PluginContainer)
public:
  enum { ID_SETTINGS = 100, ID_DISABLE = 101 };

  Tobrel* app;
  FX::FXString name;
  FX::FXString title;
  FX::FXString version;
  FX::FXString description;
  TobrelWindow* mainWindow;
  FX::FXManagedObjectListOf<PluginModule> modules;
  void* library;

  // Binds the gettext domain `name` to the application's locale folder.
  PluginContainer(Tobrel* app, const FX::FXString& name, const FX::FXString& title, const FX::FXString& version,
                  const FX::FXString& description);
  PluginContainer(const PluginContainer&) = delete;
  PluginContainer& operator=(const PluginContainer&) = delete;

  virtual FX::FXIcon* getIcon16();
  virtual FX::FXIcon* getIcon32();
  virtual FX::FXIcon* getIcon64();
  // Called once after loading, only when enabled: creates the modules.
  virtual int init();
  // Called once when the main window has been created, only when enabled.
  virtual int start();
  // Called once after every enabled plug-in has started: a plug-in asks its
  // start-up questions here (a login, a first settings dialog), so that no
  // question holds back another plug-in's start.
  virtual void askAtStart();
  // Called once at exit, before the settings and the database close: work of
  // the plug-in still running (threads, timers) ends here.
  virtual void stop();
  virtual long onSettings(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  // Answers 1 when the plug-in has a settings dialog.
  virtual long onHasSettings(FX::FXObject* sender, FX::FXSelector sel, void* ptr);

  // The sender is the settings page's toggle button, pressed when disabled.
  long onDisable(FX::FXObject* sender, FX::FXSelector sel, void* ptr);

  void init_gettext(const char* domain) const;
  bool isEnabled() const;

  FX::FXuchar getPluginSetting(FX::FXuchar& value, const FX::FXString& key, const FX::FXuchar& def);
  FX::FXString& getPluginSetting(FX::FXString& value, const FX::FXString& key, const FX::FXString& def);
  int getPluginSetting(int& value, const FX::FXString& key, const int& def);
  void setPluginSetting(FX::FXuchar& value, const FX::FXString& key);
  void setPluginSetting(FX::FXString& value, const FX::FXString& key);
  void setPluginSetting(int& value, const FX::FXString& key);
  // Writes the settings store as it stands, this section included, readable
  // by its owner alone; false when it could not be written.
  bool savePluginSettings();

  // Visits the modules of `kind` in registration order; see Tobrel::enumeratePluginModules.
  int enumerateModules(PluginModuleEnumerator* e, const FX::FXMetaClass* kind);

  // Libraries stay loaded while the program runs; nothing calls this.
  void closeDll();

  ~PluginContainer() override;
};

}
}

#endif
