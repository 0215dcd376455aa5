#ifndef KORVANE_MENUITEMPLUGIN_H
#define KORVANE_MENUITEMPLUGIN_H

#include "PluginModule.h"

namespace Korvane {
namespace Plugin {

// A command that the host puts into one of its menus, with the module as
// target and message id ID_MENU_COMMAND.
class MenuItemPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(MenuItemPlugin)
public:
  enum { ID_MENU_COMMAND = 2 };

  explicit MenuItemPlugin(PluginContainer* container);

  // The container's title.
  virtual FX::FXString getMenuName() const;
  virtual bool isEnabled() const;
  // The menu collector leaves the module out when false; `context` is the
  // window that builds the menu.
  virtual bool isDisplayable(void* context) const;
  // The container's 16-pixel icon.
  virtual FX::FXIcon* getIcon16() const;
  virtual long onMenuCommand(FX::FXObject* sender, FX::FXSelector sel, void* ptr) = 0;
};

// At the end of the main window's menu of new documents.
class PlusMenuPlugin : public MenuItemPlugin {
  FXDECLARE_ABSTRACT(PlusMenuPlugin)
public:
  explicit PlusMenuPlugin(PluginContainer* container);
};

// In the main window's tools menu.
class ToolPlugin : public MenuItemPlugin {
  FXDECLARE_ABSTRACT(ToolPlugin)
public:
  explicit ToolPlugin(PluginContainer* container);
};

// In the main window's menu of lookup tables and settings.
class SettingsPlugin : public MenuItemPlugin {
  FXDECLARE_ABSTRACT(SettingsPlugin)
public:
  explicit SettingsPlugin(PluginContainer* container);
};

// In the document editor's action menu; the context is the editor.
class InvoiceActionPlugin : public MenuItemPlugin {
  FXDECLARE_ABSTRACT(InvoiceActionPlugin)
public:
  explicit InvoiceActionPlugin(PluginContainer* container);
};

}
}

#endif
