/*
 * Gathers menu modules during a walk and then turns them into menu commands, directly in a pane or
 * in a submenu. The walk has to be finished first, since the widgets are made from the list as it
 * stands. Each command has its module as target, so the modules must outlive the menu.
 */
#include "PluginMenuItemEnumerator.h"

#include "MenuItemPlugin.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {

namespace {

// Widgets added to a menu that is already on the display must be created too.
void createIfShown(FX::FXWindow* parent, FX::FXWindow* child) {
  if (parent->id()) child->create();
}

}

PluginMenuItemEnumerator::PluginMenuItemEnumerator(Tobrel* app, void* context) : app(app), context(context) {}

PluginMenuItemEnumerator::~PluginMenuItemEnumerator() {}

int PluginMenuItemEnumerator::enumerate(PluginModule* module) {
  if (!module->isMemberOf(FXMETACLASS(MenuItemPlugin))) return 1;
  MenuItemPlugin* item = static_cast<MenuItemPlugin*>(module);
  if (!item->isDisplayable(context)) return 1;
  const FX::FXString menuName = item->getMenuName();
  // Stepping past equal names keeps walk order: with A, B, B, C held, another B goes in at
  // position 3.
  FX::FXint pos = 0;
  while (pos < items.no() && app->compare(items[pos]->getMenuName(), menuName) <= 0) pos++;
  items.insert(pos, item);
  return 1;
}

void PluginMenuItemEnumerator::appendMenuItems(FX::FXMenuPane* pane, bool separatorFirst) {
  if (items.no() == 0) return;
  if (separatorFirst) createIfShown(pane, new FX::FXMenuSeparator(pane));
  for (FX::FXint i = 0; i < items.no(); i++) {
    MenuItemPlugin* item = items[i];
    createIfShown(pane, new FX::FXMenuCommand(pane, item->getMenuName(), item->getIcon16(), item,
                                              MenuItemPlugin::ID_MENU_COMMAND));
  }
}

void PluginMenuItemEnumerator::createSubMenuItems(FX::FXWindow* owner, FX::FXMenuPane* pane,
                                                  const FX::FXString& label) {
  if (items.no() == 0) return;
  FX::FXMenuPane* subMenu = new FX::FXMenuPane(owner);
  // The new pane has no id yet, so its entries are not created here; creating the pane below
  // creates them with it.
  appendMenuItems(subMenu, false);
  createIfShown(owner, subMenu);
  createIfShown(pane, new FX::FXMenuCascade(pane, label, nullptr, subMenu));
}

}
}
