#ifndef FXEXT_FXTDIBUTTON_H
#define FXEXT_FXTDIBUTTON_H

#include <fx.h>

namespace FXExt {

class FXTDIButtonBar;

// One tab of the tab bar: shows its window's title and icon, and turns the
// icon into a close icon while the pointer rests on it; a release there asks
// the bar to close the window.
class FXTDIButton : public FX::FXToggleButton {
  FXDECLARE(FXTDIButton)
public:
  enum {
    ID_SHOW_CLOSE_ICON = FX::FXToggleButton::ID_LAST + 1,
    ID_HIDE_CLOSE_ICON,
    ID_REFRESH,
    ID_LAST
  };

  FXTDIButton(FX::FXComposite* parent, FXTDIButtonBar* bar, FX::FXString title, FX::FXIcon* icon,
              FX::FXIcon* closeIcon, FX::FXObject* target, FXint message, FXuint opts);
  ~FXTDIButton() override;

  void create() override;
  void detach() override;

  FX::FXMDIChild* getWindow() const { return window; }
  // A tabbed window (FXTDIChild) and its tab know each other: whichever
  // goes first is forgotten by the other.
  void setWindow(FX::FXMDIChild* controlled);
  // The window is being deleted: the bar drops this tab (which deletes it).
  void windowGone();
  bool isCloseMode() const { return closeMode != 0; }

  // Hides the close icon 100 ms from now.
  void proposeCancelCloseMode();
  // Hides the close icon now and forgets a pending show.
  void cancelCloseMode();

  long onEnter(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onMove(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onLeave(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onLeftBtnRelease(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onShowCloseIconTimeout(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onHideCloseIconTimeout(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onTimeoutRefresh(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXTDIButton();

private:
  FX::FXIcon* savedIcon;
  FX::FXIcon* closeIcon;
  FXuchar closeMode;
  FX::FXMDIChild* window;
  FXTDIButtonBar* bar;

  bool overIcon(FXint x) const;
  void removeTimers();
  void setTitle(const FX::FXString& title);
  void setBothIcons(FX::FXIcon* shown);
};

}

#endif
