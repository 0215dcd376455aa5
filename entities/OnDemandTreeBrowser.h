#ifndef KORVANE_ONDEMANDTREEBROWSER_H
#define KORVANE_ONDEMANDTREEBROWSER_H

#include <fx.h>

namespace Korvane {

// The data of one node of an on-demand tree; it knows how to load the
// node's children.
class OnDemandTreeData : public FX::FXObject {
public:
  ~OnDemandTreeData() override;
  // Appends the children of `parent` (the top level when null) to `tree`,
  // each with its own data; a child that may have children of its own gets
  // one placeholder child without data, so that it can be opened.
  virtual void loadNode(FX::FXTreeList* tree, FX::FXTreeItem* parent) = 0;
  virtual void printData() = 0;
  virtual bool childOf(OnDemandTreeData* other) = 0;
};

// A tree list whose branches are loaded from their data the first time they
// are opened. It owns its data source and the data of every item.
class OnDemandTreeBrowser : public FX::FXTreeList {
  FXDECLARE(OnDemandTreeBrowser)
public:
  OnDemandTreeBrowser(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector selector = 0,
                      FX::FXuint options = FX::TREELIST_NORMAL, int x = 0, int y = 0, int width = 0, int height = 0);
  ~OnDemandTreeBrowser() override;

  // Takes over the source of the top level; an earlier source is not deleted.
  void setData(OnDemandTreeData* source);
  // Fills the top level from the source, then creates the list.
  void create() override;
  // Replaces a placeholder by the branch's real children, then expands.
  FXbool expandTree(FX::FXTreeItem* item, FXbool notify = FALSE) override;

protected:
  OnDemandTreeBrowser() : source(nullptr) {}

private:
  OnDemandTreeData* source;

  static void deleteData(FX::FXTreeItem* item);
};

}

#endif
