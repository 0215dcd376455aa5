#ifndef KORVANE_PLUGIN_CODEBROWSERWINDOW_H
#define KORVANE_PLUGIN_CODEBROWSERWINDOW_H

#include "FXClipboardText.h"
#include "FXTDIChild.h"

#include <memory>

namespace Korvane {

class TobrelWindow;

namespace Plugin {

// A code-list browser: the tree a subclass makes in getFrame() (its events
// sent here with ID_TREE) and a context menu whose one command copies the
// current entry's code to the clipboard, on its key as well.
class CodeBrowserWindow : public FXExt::FXTDIChild {
  FXDECLARE_ABSTRACT(CodeBrowserWindow)
public:
  enum { ID_TREE = FXExt::FXTDIChild::ID_LAST, ID_COPY, ID_LAST };

  ~CodeBrowserWindow() override;

  // The window, its menu and its key table.
  void create() override;

  FX::FXMenuPane* getContextMenu() const { return contextMenu.get(); }
  const FX::FXString& getClipboardText() const { return clipboard.getText(); }

  long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  CodeBrowserWindow() {}
  // Titled `title` with `icon`; the menu's command reads `copyText` (with
  // its accelerator after a tab).
  CodeBrowserWindow(TobrelWindow* mainWindow, const FX::FXString& title, FX::FXIcon* icon,
                    const FX::FXString& copyText);

  // The sunken frame the tree goes into.
  FX::FXComposite* getFrame() const { return frame; }
  // The code of the current entry, empty without one.
  virtual FX::FXString currentCode() const = 0;

private:
  FX::FXComposite* frame = nullptr;
  FXExt::FXClipboardText clipboard;
  std::unique_ptr<FX::FXMenuPane> contextMenu;
};

}
}

#endif
