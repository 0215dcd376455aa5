// One module of each main-window menu kind; at start it asks for the stock
// menu twice, as two plug-ins would.

#include "MenuItemPlugin.h"
#include "PluginContainer.h"
#include "ReportPlugin.h"
#include "TobrelWindow.h"

namespace {

// The menu name is the text to look for in the menu; the command itself does nothing beyond
// reporting that it was handled.
class MenusPlus : public Korvane::Plugin::PlusMenuPlugin {
public:
  explicit MenusPlus(Korvane::Plugin::PluginContainer* container) : PlusMenuPlugin(container) {}
  FX::FXString getMenuName() const override { return "Teszt új ablak"; }
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class MenusSettings : public Korvane::Plugin::SettingsPlugin {
public:
  explicit MenusSettings(Korvane::Plugin::PluginContainer* container) : SettingsPlugin(container) {}
  FX::FXString getMenuName() const override { return "Teszt törzsadat"; }
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

// Has no report to show: getContext gives null, and onMenuCommand is overridden to return 1
// without using a context. Code that asks this module for a context must expect the null.
class MenusReport : public Korvane::Plugin::ReportPlugin {
public:
  explicit MenusReport(Korvane::Plugin::PluginContainer* container) : ReportPlugin(container) {}
  FX::FXString getName() const override { return "Teszt lekérdezés"; }
  Korvane::Plugin::ReportContext* getContext() override { return nullptr; }
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class MenusContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit MenusContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestMenus", "Teszt Menük", "1.0", "Minden menüben") {}

  // Adds one module of each kind, so each kind of menu gets exactly one entry from this plug-in.
  int init() override {
    modules.append(new MenusPlus(this));
    modules.append(new MenusSettings(this));
    modules.append(new MenusReport(this));
    return 1;
  }

  int start() override {
    // Both calls give the same title and position; the & marks the l as the hot key and is part of
    // the title. Each command goes in through the pointer of its own call, so if the window hands
    // back the existing pane, both commands end up under a single menu.
    FX::FXMenuPane* first = mainWindow->insertMenuPane("Kész&let", 1);
    FX::FXMenuPane* second = mainWindow->insertMenuPane("Kész&let", 1);
    new FX::FXMenuCommand(first, "Első készlet");
    new FX::FXMenuCommand(second, "Második készlet");
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new MenusContainer(app);
}
