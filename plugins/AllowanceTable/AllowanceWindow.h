#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEWINDOW_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEWINDOW_H

#include "FXTDIChild.h"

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
class AllowanceWindow : public FXExt::FXTDIChild {
  FXDECLARE(AllowanceWindow)
public:
  enum { ID_OK = 55, ID_CANCEL_RULES = 56, ID_TABLE = 57 };

  AllowanceWindow(TobrelWindow* mainWindow, PluginModule* module);

  // Builds the window, then lists the rules.
  void create() override;
  virtual FX::FXString getName() const { return "Kedvezmények"; }
  AllowanceTable* getTable() const { return table; }

  long onCmdOK(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCancel(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  AllowanceWindow() {}

private:
  TobrelWindow* mainWindow = nullptr;
  AllowanceTable* table = nullptr;
  PluginModule* module = nullptr;

  void reloadUnlessEdited();
};

}
}
}
}

#endif
