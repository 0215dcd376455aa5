/*
 * Runs a plug-in's dialog from a tools-menu command: the maker function builds it for the
 * container, and the handler shows it and disposes of it.
 */
#include "DialogToolPlugin.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(DialogToolPlugin, ToolPlugin, nullptr, 0)

DialogToolPlugin::DialogToolPlugin(PluginContainer* container, const char* domain, const char* menuName,
                                   DialogMaker makeDialog)
    : ToolPlugin(container), domain(domain), menuName(menuName), makeDialog(makeDialog) {}

FX::FXString DialogToolPlugin::getMenuName() const { return dgettext(domain, menuName); }

long DialogToolPlugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // The handler owns the dialog; execute returns only once it is closed, so the delete cannot hit
  // a running dialog.
  FX::FXDialogBox* dialog = makeDialog(container);
  dialog->execute(FX::PLACEMENT_CURSOR);
  delete dialog;
  return 1;
}

}
}
