#include "TEAORBrowserWindow.h"

#include "CodeBrowserSupport.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "TEAORBrowserContainer.h"
#include "TobrelWindow.h"

#include <FX88591Codec.h>

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {
namespace UI {

FXDEFMAP(TEAORBrowserWindow) TEAORBrowserWindowMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, TEAORBrowserWindow::ID_TREE, TEAORBrowserWindow::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, TEAORBrowserWindow::ID_COPY, TEAORBrowserWindow::onCmdCopyCode),
  FXMAPFUNC(FX::SEL_UPDATE, TEAORBrowserWindow::ID_COPY, TEAORBrowserWindow::onUpdCopyCode),
  FXMAPFUNC(FX::SEL_CLIPBOARD_REQUEST, 0, TEAORBrowserWindow::onClipboardRequest),
};

FXIMPLEMENT(TEAORBrowserWindow, FXExt::FXTDIChild, TEAORBrowserWindowMap, ARRAYNUMBER(TEAORBrowserWindowMap))

TEAORBrowserWindow::TEAORBrowserWindow(TobrelWindow* mainWindow, TEAORBrowserContainer* container)
    : FXTDIChild(mainWindow->mdiClient, FX::FXString(), FX::FXString(), nullptr, mainWindow->windowMenu,
                 FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow), container(container), address(container->getListAddress()) {
  setTitle(translate("TEAOR adatbázis"));
  setIcon(container->getIcon16());
  FX::FXComposite* frame = CodeBrowser::buildFrame(this, translate("TEAOR adatbázis"), container->getIcon16());
  tree = new FX::FXTreeList(frame, this, ID_TREE,
                            FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                FX::TREELIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  contextMenu.reset(new FX::FXMenuPane(this));
  new FX::FXMenuCommand(contextMenu.get(), translate("Kód másolása\tCtrl-C"), nullptr, this, ID_COPY);
}

TEAORBrowserWindow::~TEAORBrowserWindow() {
  // The menu's commands take their keys out of the window's table as they go.
  contextMenu.reset();
  delete getAccelTable();
  setAccelTable(nullptr);
}

void TEAORBrowserWindow::create() {
  FXTDIChild::create();
  contextMenu->create();
  CodeBrowser::bindAccelerators(this, contextMenu.get());
  FX::FXString body;
  FX::FXString error;
  if (!CodeBrowser::download(address, body, error)) {
    FXExt::FXPrompt::error(getApp(), FX::MBOX_OK, translate("Online TEAOR böngésző"),
                           dgettext(DOMAIN, "Hiba a letöltés során:\n%s"), error.text());
    return;
  }
  TEAORTreeResponseParser parser(tree, entries);
  try {
    XMLHelper::parseWithSAX(std::string(body.text(), size_t(body.length())), &parser);
  } catch (const std::exception&) {
    // What was read before the fault stays in the tree.
  }
}

FX::FXString TEAORBrowserWindow::currentCode() const {
  FX::FXTreeItem* item = tree->getCurrentItem();
  TEAORTreeData* entry = item ? static_cast<TEAORTreeData*>(item->getData()) : nullptr;
  return entry ? entry->getId() : FX::FXString();
}

long TEAORBrowserWindow::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  CodeBrowser::popUpOnRelease(contextMenu.get(), static_cast<const FX::FXEvent*>(data));
  return 1;
}

long TEAORBrowserWindow::onCmdCopyCode(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString code = currentCode();
  if (!code.empty()) clipboard.offer(this, code);
  return 1;
}

long TEAORBrowserWindow::onUpdCopyCode(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, currentCode().empty() ? ID_DISABLE : ID_ENABLE), nullptr);
  return 1;
}

long TEAORBrowserWindow::onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (FXTDIChild::onClipboardRequest(sender, selector, data)) return 1;
  FX::FX88591Codec codec;
  return clipboard.answer(this, static_cast<const FX::FXEvent*>(data), codec) ? 1 : 0;
}

}
}
}
}
