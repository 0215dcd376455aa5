#ifndef KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERWINDOW_H
#define KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERWINDOW_H

#include "FXClipboardText.h"
#include "FXTDIChild.h"
#include "TEAORTreeData.h"

#include <memory>
#include <vector>

namespace Korvane {

class TobrelWindow;

namespace Plugin {
namespace TEAORBrowser {

class TEAORBrowserContainer;

namespace UI {

// The activity-code list as a tree, downloaded when the window is made;
// the selected entry's code is copied to the clipboard.
class TEAORBrowserWindow : public FXExt::FXTDIChild {
  FXDECLARE(TEAORBrowserWindow)
public:
  enum { ID_TREE = FXExt::FXTDIChild::ID_LAST, ID_COPY, ID_LAST };

  TEAORBrowserWindow(TobrelWindow* mainWindow, TEAORBrowserContainer* container);
  ~TEAORBrowserWindow() override;

  // The window, its menu and key table, then the list's download.
  void create() override;

  FX::FXTreeList* getTree() const { return tree; }
  FX::FXMenuPane* getContextMenu() const { return contextMenu.get(); }
  const FX::FXString& getClipboardText() const { return clipboard.getText(); }

  long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  TEAORBrowserWindow() {}

private:
  TobrelWindow* mainWindow = nullptr;
  TEAORBrowserContainer* container = nullptr;
  FX::FXString address;
  FXExt::FXClipboardText clipboard;
  FX::FXTreeList* tree = nullptr;
  std::unique_ptr<FX::FXMenuPane> contextMenu;
  std::vector<std::unique_ptr<TEAORTreeData>> entries;

  FX::FXString currentCode() const;
};

}
}
}
}

#endif
