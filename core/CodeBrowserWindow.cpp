/*
 * Ties the tree's context menu, its key and the clipboard together in one child window. The
 * constructor makes the frame and the menu, and create() binds the menu's key once the command
 * exists. A copy hands the current code to the clipboard member, which later answers the requests
 * of whoever pastes.
 */
#include "CodeBrowserWindow.h"

#include "CodeBrowserSupport.h"
#include "FXMDIClient.h"
#include "TobrelWindow.h"

#include <FX88591Codec.h>

namespace Korvane {
namespace Plugin {

// The clipboard request comes to the window itself and not from a child widget, hence the id 0.
FXDEFMAP(CodeBrowserWindow) CodeBrowserWindowMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, CodeBrowserWindow::ID_TREE, CodeBrowserWindow::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, CodeBrowserWindow::ID_COPY, CodeBrowserWindow::onCmdCopyCode),
  FXMAPFUNC(FX::SEL_UPDATE, CodeBrowserWindow::ID_COPY, CodeBrowserWindow::onUpdCopyCode),
  FXMAPFUNC(FX::SEL_CLIPBOARD_REQUEST, 0, CodeBrowserWindow::onClipboardRequest),
};

FXIMPLEMENT_ABSTRACT(CodeBrowserWindow, FXExt::FXTDIChild, CodeBrowserWindowMap, ARRAYNUMBER(CodeBrowserWindowMap))

CodeBrowserWindow::CodeBrowserWindow(TobrelWindow* mainWindow, const FX::FXString& title, FX::FXIcon* icon,
                                     const FX::FXString& copyText)
    : FXTDIChild(mainWindow->mdiClient, FX::FXString(), FX::FXString(), nullptr, mainWindow->windowMenu,
                 FX::MDI_TRACKING, 50, 50, 500, 400) {
  setTitle(title);
  setIcon(icon);
  frame = CodeBrowser::buildFrame(this, title, icon);
  contextMenu.reset(new FX::FXMenuPane(this));
  new FX::FXMenuCommand(contextMenu.get(), copyText, nullptr, this, ID_COPY);
}

CodeBrowserWindow::~CodeBrowserWindow() {
  // The menu's commands take their keys out of the window's table as they go.
  contextMenu.reset();
  // Clearing the pointer keeps the base destructor, which runs next, from meeting a deleted table.
  delete getAccelTable();
  setAccelTable(nullptr);
}

void CodeBrowserWindow::create() {
  FXTDIChild::create();
  contextMenu->create();
  // This replaces the whole table, so keys added to the window before create() are lost.
  CodeBrowser::bindAccelerators(this, contextMenu.get());
}

long CodeBrowserWindow::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  CodeBrowser::popUpOnRelease(contextMenu.get(), static_cast<const FX::FXEvent*>(data));
  return 1;
}

long CodeBrowserWindow::onCmdCopyCode(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString code = currentCode();
  // The key sends its command straight here, past the menu entry's disabled state, so an empty
  // code has to be stopped here too.
  if (!code.empty()) clipboard.offer(this, code);
  return 1;
}

long CodeBrowserWindow::onUpdCopyCode(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, currentCode().empty() ? ID_DISABLE : ID_ENABLE), nullptr);
  return 1;
}

long CodeBrowserWindow::onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base class answers first; only a request it leaves open is tried with the copied text, and
  // 0 reports it as unhandled.
  if (FXTDIChild::onClipboardRequest(sender, selector, data)) return 1;
  FX::FX88591Codec codec;
  return clipboard.answer(this, static_cast<const FX::FXEvent*>(data), codec) ? 1 : 0;
}

}
}
