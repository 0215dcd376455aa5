#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANEL_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANEL_H

#include "LifeToken.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace FXExt {
class FXCheckBoxTreeList;
}

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace ProductGroup {

namespace Model {
class ProductGroupTreeData;
}

namespace UI {

// The page "Árucsoportok" of a catalogue editor: every group as a tree with
// a box ticked for the groups the edited item belongs to, where groups are
// also created, renamed and deleted. Nothing is written before the
// editor's OK.
class ProductGroupPanel : public FX::FXVerticalFrame {
  FXDECLARE(ProductGroupPanel)
public:
  enum {
    ID_GROUPTREE = FX::FXVerticalFrame::ID_LAST + 1,
    ID_CREATEGROUP,
    ID_MODIFYGROUP,
    ID_DELETEGROUP,
    ID_LAST
  };

  // `itemColumn` names the edited item in the membership table.
  ProductGroupPanel(FX::FXComposite* parent, PanelisedWindow* window, TobrelDatabase* db,
                    const FX::FXString& itemColumn);
  ~ProductGroupPanel() override;

  // Creates the widgets and loads and expands the tree.
  void create() override;
  // Writes the removed groups, the new and renamed ones and the changed
  // memberships; false at the first failing statement. A unit that then
  // rolls back leaves the page as it was before, so the save can be repeated.
  bool save();
  // The ticked nodes and their ancestors, each once, descendants before
  // their ancestors and siblings in tree order.
  void getAllSelectedItems(FX::FXObjectListOf<FX::FXTreeItem>& list) const;
  void getAllSelectedItems(FX::FXObjectListOf<FX::FXTreeItem>& list, FX::FXTreeItem* first) const;

  FXExt::FXCheckBoxTreeList* getTree() const { return tree; }
  FX::FXMenuPane* getPopup() const { return popup; }
  // The first selected node, depth first; null when none is.
  FX::FXTreeItem* getHighlighted() const;

  long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCreateProductGroupClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onModifyProductGroupClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteProductGroupClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCreateProductGroupEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onModifyProductGroupEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteProductGroupEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ProductGroupPanel();

private:
  void load();
  static Model::ProductGroupTreeData* recordOf(const FX::FXTreeItem* item);

  PanelisedWindow* window;
  TobrelDatabase* database;
  FXExt::FXCheckBoxTreeList* tree;
  FX::FXMenuPane* popup;
  std::vector<int> removedIds;
  // The records of removed nodes, kept until the page goes.
  std::vector<Model::ProductGroupTreeData*> removedRecords;
  FX::FXString itemColumn;
  // Ends with the page, for undo work left behind.
  LifeToken life;
};

}
}
}
}

#endif
