/*
 * Fills a tree branch by branch. create() loads the top level from the source, and expandTree()
 * loads a branch when it is first opened. An item without data marks a branch not yet loaded.
 */
#include "OnDemandTreeBrowser.h"

namespace Korvane {

OnDemandTreeData::~OnDemandTreeData() {}

FXIMPLEMENT(OnDemandTreeBrowser, FX::FXTreeList, nullptr, 0)

OnDemandTreeBrowser::OnDemandTreeBrowser(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector,
                                         FX::FXuint options, int x, int y, int width, int height)
    : FX::FXTreeList(parent, target, selector, options, x, y, width, height), source(nullptr) {}

OnDemandTreeBrowser::~OnDemandTreeBrowser() {
  // Items hold their data as untyped pointers, so it is freed here, while the items still exist.
  deleteData(getFirstItem());
  delete source;
}

void OnDemandTreeBrowser::deleteData(FX::FXTreeItem* item) {
  for (; item; item = item->getNext()) {
    deleteData(item->getFirst());
    delete static_cast<OnDemandTreeData*>(item->getData());
    item->setData(nullptr);
  }
}

void OnDemandTreeBrowser::setData(OnDemandTreeData* data) {
  // Has to come before create(), which loads the source only while the list has no window id.
  source = data;
}

void OnDemandTreeBrowser::create() {
  if (source && !id()) source->loadNode(this, nullptr);
  FX::FXTreeList::create();
}

FXbool OnDemandTreeBrowser::expandTree(FX::FXTreeItem* item, FXbool notify) {
  // Loaded children carry data, so a second opening skips this and keeps them.
  if (item && item->getFirst() && !item->getFirst()->getData()) {
    removeItem(item->getFirst(), FALSE);
    if (OnDemandTreeData* data = static_cast<OnDemandTreeData*>(item->getData())) data->loadNode(this, item);
  }
  return FX::FXTreeList::expandTree(item, notify);
}

}
