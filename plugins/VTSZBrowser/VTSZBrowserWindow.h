#ifndef KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERWINDOW_H
#define KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERWINDOW_H

#include "FXClipboardText.h"
#include "FXTDIChild.h"

#include <memory>

namespace Korvane {

class OnDemandTreeBrowser;
class TobrelWindow;

namespace Plugin {
namespace VTSZBrowser {

class VTSZBrowserContainer;

namespace UI {

// The tariff list as a tree whose levels are downloaded when first opened;
// the selected entry's code is copied to the clipboard.
class VTSZBrowserWindow : public FXExt::FXTDIChild {
  FXDECLARE(VTSZBrowserWindow)
public:
  enum { ID_TREE = FXExt::FXTDIChild::ID_LAST, ID_COPY, ID_LAST };

  VTSZBrowserWindow(TobrelWindow* mainWindow, VTSZBrowserContainer* container);
  ~VTSZBrowserWindow() override;

  // The window, its menu and its key table.
  void create() override;

  OnDemandTreeBrowser* getTree() const { return tree; }
  FX::FXMenuPane* getContextMenu() const { return contextMenu.get(); }
  const FX::FXString& getClipboardText() const { return clipboard.getText(); }

  long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdCopyCode(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  VTSZBrowserWindow() {}

private:
  TobrelWindow* mainWindow = nullptr;
  VTSZBrowserContainer* container = nullptr;
  FXExt::FXClipboardText clipboard;
  OnDemandTreeBrowser* tree = nullptr;
  std::unique_ptr<FX::FXMenuPane> contextMenu;

  // The code of the current entry, empty without one.
  FX::FXString currentCode() const;
};

}
}
}
}

#endif
