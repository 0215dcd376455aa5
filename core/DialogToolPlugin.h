#ifndef KORVANE_DIALOGTOOLPLUGIN_H
#define KORVANE_DIALOGTOOLPLUGIN_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {

// A tools-menu entry that runs a plug-in's dialog, made anew at every
// command and deleted once it is closed. The entry's text is translated
// through the plug-in's domain whenever it is asked.
class DialogToolPlugin : public ToolPlugin {
  FXDECLARE_ABSTRACT(DialogToolPlugin)
public:
  // The dialog of the plug-in's container.
  typedef FX::FXDialogBox* (*DialogMaker)(PluginContainer* container);

  DialogToolPlugin(PluginContainer* container, const char* domain, const char* menuName, DialogMaker makeDialog);

  FX::FXString getMenuName() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

private:
  const char* domain;
  const char* menuName;
  DialogMaker makeDialog;
};

}
}

#endif
