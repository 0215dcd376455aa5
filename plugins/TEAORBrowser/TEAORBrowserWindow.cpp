/*
 * Fills a tree with the activity codes when the window is created and gives the selected entry's
 * code to the base class for copying. The download and the parsing both run inside create(), so
 * the caller waits for them.
 */
#include "TEAORBrowserWindow.h"

#include "CodeBrowserSupport.h"
#include "FXPrompt.h"
#include "TEAORBrowserContainer.h"

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {
namespace UI {

FXIMPLEMENT(TEAORBrowserWindow, CodeBrowserWindow, nullptr, 0)

TEAORBrowserWindow::TEAORBrowserWindow(TobrelWindow* mainWindow, TEAORBrowserContainer* container)
    : CodeBrowserWindow(mainWindow, translate("TEAOR adatbázis"), container->getIcon16(),
                        translate("Kód másolása\tCtrl-C")),
      address(container->getListAddress()) {
  tree = new FX::FXTreeList(getFrame(), this, ID_TREE,
                            FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                FX::TREELIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
}

void TEAORBrowserWindow::create() {
  CodeBrowserWindow::create();
  FX::FXString body;
  FX::FXString error;
  // On failure the window stays open with an empty tree.
  if (!CodeBrowser::download(address, body, error)) {
    FXExt::FXPrompt::error(getApp(), FX::MBOX_OK, translate("Online TEAOR böngésző"),
                           translate("Hiba a letöltés során:\n%s"), error.text());
    return;
  }
  // The parser puts raw pointers into the tree's items while `entries` keeps ownership, so the
  // entries must outlive any use of the items' data.
  TEAORTreeResponseParser parser(tree, entries);
  try {
    XMLHelper::parseWithSAX(std::string(body.text(), size_t(body.length())), &parser);
  } catch (const std::exception&) {
    // What was read before the fault stays in the tree.
  }
}

FX::FXString TEAORBrowserWindow::currentCode() const {
  FX::FXTreeItem* item = tree->getCurrentItem();
  // The cast from untyped data holds because the parser stores nothing but TEAORTreeData pointers
  // in the items.
  TEAORTreeData* entry = item ? static_cast<TEAORTreeData*>(item->getData()) : nullptr;
  return entry ? entry->getId() : FX::FXString();
}

}
}
}
}
