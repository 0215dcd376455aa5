#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPSETTINGSWINDOW_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPSETTINGSWINDOW_H

#include "FXManagedObjectListOf.h"
#include "FXTDIChild.h"
#include "MenuItemPlugin.h"
#include "ProductGroupSettingsTab.h"

namespace Korvane {

class TobrelWindow;

namespace Plugin {
namespace ProductGroup {

class ProductGroupContainer;

namespace SettingsMenu {

// The document window "Árucsoportok": the group tree, where groups are
// created, renamed and deleted at once, and beside it a tab of every
// contributing plug-in for the group picked in the tree.
class ProductGroupSettingsWindow : public FXExt::FXTDIChild {
  FXDECLARE(ProductGroupSettingsWindow)
public:
  enum {
    ID_TREE = FXExt::FXTDIChild::ID_LAST + 1,
    ID_NEWGROUP,
    ID_EDITGROUP,
    ID_DELETEGROUP,
    ID_TABS,
    ID_LAST
  };

  ProductGroupSettingsWindow(TobrelWindow* owner, ProductGroupContainer* container);
  ~ProductGroupSettingsWindow() override;

  void create() override;

  // The first selected item in pre-order from `first` and its following siblings.
  static FX::FXTreeItem* getSelectedItem(FX::FXTreeItem* first);
  // Sends `target` ID_POST with the record of `first`, its subtree and its
  // following siblings', in pre-order.
  void traverseTreeDown(FX::FXObject* target, FX::FXTreeItem* first);

  FX::FXTreeList* getTree() const { return tree; }
  FX::FXTabBook* getTabs() const { return tabs; }
  FX::FXMenuPane* getPopup() const { return popup; }
  FX::FXComposite* getPanel(FX::FXint tab) const { return tab >= 0 && tab < panels.no() ? panels[tab] : nullptr; }

  long onTreeList(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onRightMouseButton(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewGroup(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onEditGroup(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteGroup(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onTabs(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPost(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ProductGroupSettingsWindow();

private:
  void loadTree();
  // Tells the panel of `tab` the tree's current item, unless it was told it last.
  void tell(FX::FXint tab);
  static ProductTreeData* recordOf(const FX::FXTreeItem* item);

  TobrelWindow* owner;
  ProductGroupContainer* container;
  FX::FXTreeList* tree;
  FX::FXTabBook* tabs;
  FX::FXTreeItem* lastItem;
  FX::FXint lastTab;
  FX::FXObjectListOf<FX::FXComposite> panels;
  FX::FXMenuPane* popup;
  FX::FXManagedObjectListOf<ProductTreeData> treeData;
};

// "Árucsoportok" in the main window's settings menu: a new window each time.
class Plugin : public SettingsPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(ProductGroupContainer* container);

  FX::FXString getMenuName() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}
}

#endif
