#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEWINDOW_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEWINDOW_H

#include "TableEditWindow.h"

namespace Korvane {

class TobrelWindow;

namespace Plugin {

class PluginModule;

namespace Allowance {
namespace UI {

class AllowanceTable;

// "Kedvezmények beállítása": the discount rules, edited in a table; OK
// writes every change in one unit, or nothing and the window stays open.
// The rules are read again whenever the window becomes the active one and
// holds no unsaved edit.
class AllowanceWindow : public TableEditWindow {
  FXDECLARE(AllowanceWindow)
public:
  AllowanceWindow(TobrelWindow* mainWindow, PluginModule* module);

  // Builds the window, then lists the rules.
  void create() override;
  virtual FX::FXString getName() const { return "Kedvezmények"; }
  AllowanceTable* getTable() const { return table; }

  long onCmdOK(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  AllowanceWindow() {}

private:
  AllowanceTable* table = nullptr;
  PluginModule* module = nullptr;

  void reloadUnlessEdited();
};

}
}
}
}

#endif
