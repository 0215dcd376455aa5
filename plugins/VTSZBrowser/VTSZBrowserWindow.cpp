/*
 * Shows the tariff list in an on-demand tree: the constructor gives the tree a node that holds
 * just the root address, and loading the top level starts from that node.
 */
#include "VTSZBrowserWindow.h"

#include "OnDemandTreeBrowser.h"
#include "VTSZBrowserContainer.h"
#include "VTSZTreeData.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {
namespace UI {

FXIMPLEMENT(VTSZBrowserWindow, CodeBrowserWindow, nullptr, 0)

VTSZBrowserWindow::VTSZBrowserWindow(TobrelWindow* mainWindow, VTSZBrowserContainer* container)
    : CodeBrowserWindow(mainWindow, translate("Online VTSZ adatbázis"), container->getIcon16(),
                        translate("Kód &másolása\tCtrl-C\tKód másolása a vágólapra")) {
  tree = new OnDemandTreeBrowser(getFrame(), this, ID_TREE,
                                 FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                     FX::TREELIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // The address is read when the window opens.
  tree->setData(new VTSZTreeData(container->getCodeListRoot()));
}

FX::FXString VTSZBrowserWindow::currentCode() const {
  FX::FXTreeItem* item = tree->getCurrentItem();
  // The "loading" placeholder items carry no data, so with one of them selected the cast gives
  // null and the code is empty, just as with no current item.
  VTSZTreeData* node = item ? dynamic_cast<VTSZTreeData*>(static_cast<FX::FXObject*>(item->getData())) : nullptr;
  return node ? node->getId() : FX::FXString();
}

}
}
}
}
