#include "VTSZBrowserWindow.h"

#include "CodeBrowserSupport.h"
#include "FXMDIClient.h"
#include "OnDemandTreeBrowser.h"
#include "TobrelWindow.h"

#include <FX88591Codec.h>
#include "VTSZBrowserContainer.h"
#include "VTSZTreeData.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {
namespace UI {

FXDEFMAP(VTSZBrowserWindow) VTSZBrowserWindowMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, VTSZBrowserWindow::ID_TREE, VTSZBrowserWindow::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, VTSZBrowserWindow::ID_COPY, VTSZBrowserWindow::onCmdCopyCode),
  FXMAPFUNC(FX::SEL_UPDATE, VTSZBrowserWindow::ID_COPY, VTSZBrowserWindow::onUpdCopyCode),
  FXMAPFUNC(FX::SEL_CLIPBOARD_REQUEST, 0, VTSZBrowserWindow::onClipboardRequest),
};

FXIMPLEMENT(VTSZBrowserWindow, FXExt::FXTDIChild, VTSZBrowserWindowMap, ARRAYNUMBER(VTSZBrowserWindowMap))

VTSZBrowserWindow::VTSZBrowserWindow(TobrelWindow* mainWindow, VTSZBrowserContainer* container)
    : FXTDIChild(mainWindow->mdiClient, FX::FXString(), FX::FXString(), nullptr, mainWindow->windowMenu,
                 FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow), container(container) {
  setTitle(translate("Online VTSZ adatbázis"));
  setIcon(container->getIcon16());
  FX::FXComposite* frame = CodeBrowser::buildFrame(this, translate("Online VTSZ adatbázis"), container->getIcon16());
  tree = new OnDemandTreeBrowser(frame, this, ID_TREE,
                                 FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                     FX::TREELIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // The address is read when the window opens.
  tree->setData(new VTSZTreeData(container->getCodeListRoot()));
  contextMenu.reset(new FX::FXMenuPane(this));
  new FX::FXMenuCommand(contextMenu.get(), translate("Kód &másolása\tCtrl-C\tKód másolása a vágólapra"), nullptr,
                        this, ID_COPY);
}

VTSZBrowserWindow::~VTSZBrowserWindow() {
  // The menu's commands take their keys out of the window's table as they go.
  contextMenu.reset();
  delete getAccelTable();
  setAccelTable(nullptr);
}

void VTSZBrowserWindow::create() {
  FXTDIChild::create();
  contextMenu->create();
  CodeBrowser::bindAccelerators(this, contextMenu.get());
}

FX::FXString VTSZBrowserWindow::currentCode() const {
  FX::FXTreeItem* item = tree->getCurrentItem();
  VTSZTreeData* node = item ? dynamic_cast<VTSZTreeData*>(static_cast<FX::FXObject*>(item->getData())) : nullptr;
  return node ? node->getId() : FX::FXString();
}

long VTSZBrowserWindow::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  CodeBrowser::popUpOnRelease(contextMenu.get(), static_cast<const FX::FXEvent*>(data));
  return 1;
}

long VTSZBrowserWindow::onCmdCopyCode(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString code = currentCode();
  if (!code.empty()) clipboard.offer(this, code);
  return 1;
}

long VTSZBrowserWindow::onUpdCopyCode(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, currentCode().empty() ? ID_DISABLE : ID_ENABLE), nullptr);
  return 1;
}

long VTSZBrowserWindow::onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (FXTDIChild::onClipboardRequest(sender, selector, data)) return 1;
  FX::FX88591Codec codec;
  return clipboard.answer(this, static_cast<const FX::FXEvent*>(data), codec) ? 1 : 0;
}

}
}
}
}
