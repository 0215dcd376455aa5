/*
 * Shows one MDI window as a tab whose title follows the window's. While the pointer rests on the
 * tab's icon, a timer swaps in the close icon; leaving the icon or the tab brings the ordinary one
 * back. A click on the close icon sends the target SEL_DELETE after the ordinary click. Tab and
 * window point at each other, and setWindow() keeps both ends in step.
 */
#include "FXTDIButton.h"

#include "FXTDIButtonBar.h"
#include "FXTDIChild.h"

namespace FXExt {

FXDEFMAP(FXTDIButton) FXTDIButtonMap[] = {
  FXMAPFUNC(FX::SEL_ENTER, 0, FXTDIButton::onEnter),
  FXMAPFUNC(FX::SEL_MOTION, 0, FXTDIButton::onMove),
  FXMAPFUNC(FX::SEL_LEAVE, 0, FXTDIButton::onLeave),
  FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, FXTDIButton::onLeftBtnRelease),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXTDIButton::ID_SHOW_CLOSE_ICON, FXTDIButton::onShowCloseIconTimeout),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXTDIButton::ID_HIDE_CLOSE_ICON, FXTDIButton::onHideCloseIconTimeout),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXTDIButton::ID_REFRESH, FXTDIButton::onTimeoutRefresh),
};

FXIMPLEMENT(FXTDIButton, FX::FXToggleButton, FXTDIButtonMap, ARRAYNUMBER(FXTDIButtonMap))

namespace {
const FXuint hideDelay = 100;
const FXuint firstRefreshDelay = 100;
const FXuint refreshDelay = 1000;
}

FXTDIButton::FXTDIButton()
    : savedIcon(nullptr), closeIcon(nullptr), closeMode(0), window(nullptr), bar(nullptr) {}

FXTDIButton::FXTDIButton(FX::FXComposite* parent, FXTDIButtonBar* bar, FX::FXString title, FX::FXIcon* icon,
                         FX::FXIcon* closeIcon, FX::FXObject* target, FXint message, FXuint opts)
    : FX::FXToggleButton(parent, title, title, icon, icon, target, message, opts, 0, 0, 0, 0, 2, 2, 2, 2),
      savedIcon(nullptr),
      closeIcon(closeIcon),
      closeMode(0),
      window(nullptr),
      bar(bar) {}

// Pending timers and the window's pointer to this tab would outlive it, so both are cleared here.
FXTDIButton::~FXTDIButton() {
  removeTimers();
  setWindow(nullptr);
}

void FXTDIButton::removeTimers() {
  getApp()->removeTimeout(this, ID_REFRESH);
  getApp()->removeTimeout(this, ID_SHOW_CLOSE_ICON);
  getApp()->removeTimeout(this, ID_HIDE_CLOSE_ICON);
}

// The old window forgets this tab before the new one learns of it. Only an FXTDIChild has the
// pointer back; another kind of MDI child is linked from this side alone.
void FXTDIButton::setWindow(FX::FXMDIChild* controlled) {
  if (window && window->isMemberOf(FXMETACLASS(FXTDIChild))) static_cast<FXTDIChild*>(window)->tab = nullptr;
  window = controlled;
  if (window && window->isMemberOf(FXMETACLASS(FXTDIChild))) static_cast<FXTDIChild*>(window)->tab = this;
}

// The link and the timers go first, so that nothing of the tab is still at work for the window
// when the bar drops it.
void FXTDIButton::windowGone() {
  setWindow(nullptr);
  removeTimers();
  if (bar) bar->dropTab(this);
}

void FXTDIButton::create() {
  FX::FXToggleButton::create();
  if (closeIcon) closeIcon->create();
  if (window) setTitle(window->getTitle());
  // The window may get its title only after the tab is created, so it is read again shortly.
  getApp()->addTimeout(this, ID_REFRESH, firstRefreshDelay);
}

void FXTDIButton::detach() {
  FX::FXToggleButton::detach();
}

// A toggle button shows its alternative text while pressed in, so both texts are kept equal, as
// setBothIcons() does for the icons.
void FXTDIButton::setTitle(const FX::FXString& title) {
  setText(title);
  setAltText(title);
}

void FXTDIButton::setBothIcons(FX::FXIcon* shown) {
  setIcon(shown);
  setAltIcon(shown);
}

// With a left pad of 2 and an icon 16 pixels wide, x from 0 to 17 counts as over the icon.
bool FXTDIButton::overIcon(FXint x) const {
  FX::FXIcon* shown = getIcon();
  return x < getPadLeft() + (shown ? shown->getWidth() : 0);
}

// The short delay lets the pointer slip off the tab and back onto the icon without flicker:
// onEnter() cancels the timer.
void FXTDIButton::proposeCancelCloseMode() {
  getApp()->addTimeout(this, ID_HIDE_CLOSE_ICON, hideDelay);
}

void FXTDIButton::cancelCloseMode() {
  getApp()->removeTimeout(this, ID_SHOW_CLOSE_ICON);
  // A saved icon means that the close icon is showing; without one there is nothing to put back.
  if (!savedIcon) return;
  closeMode = 0;
  setBothIcons(savedIcon);
  savedIcon = nullptr;
}

long FXTDIButton::onEnter(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (window) setTitle(window->getTitle());
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  if (overIcon(event->win_x)) {
    getApp()->removeTimeout(this, ID_HIDE_CLOSE_ICON);
    getApp()->addTimeout(this, ID_SHOW_CLOSE_ICON, bar->closeIconTimeout());
  } else {
    cancelCloseMode();
  }
  return FX::FXToggleButton::onEnter(sender, selector, data);
}

long FXTDIButton::onMove(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // Adding a timer that is already pending restarts it, so the close icon appears only once the
  // pointer has stayed still over the icon for the bar's delay.
  if (overIcon(event->win_x)) getApp()->addTimeout(this, ID_SHOW_CLOSE_ICON, bar->closeIconTimeout());
  else cancelCloseMode();
  return 1;
}

long FXTDIButton::onLeave(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  proposeCancelCloseMode();
  return FX::FXToggleButton::onLeave(sender, selector, data);
}

long FXTDIButton::onLeftBtnRelease(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // click_x is where the button was pressed, so a press that began on the title does not close the
  // window.
  if (closeMode && closeIcon && event->click_x < getPadLeft() + closeIcon->getWidth()) {
    getApp()->removeTimeout(this, ID_SHOW_CLOSE_ICON);
    getApp()->removeTimeout(this, ID_HIDE_CLOSE_ICON);
    if (target) {
      // The ordinary click activates the window first; the close request may
      // delete this tab, so nothing of it is touched afterwards.
      FX::FXObject* closeTarget = target;
      const FX::FXSelector closeSelector = FXSEL(FX::SEL_DELETE, message);
      long handled = FX::FXToggleButton::onLeftBtnRelease(sender, selector, data);
      closeTarget->handle(this, closeSelector, data);
      return handled;
    }
  }
  return FX::FXToggleButton::onLeftBtnRelease(sender, selector, data);
}

long FXTDIButton::onShowCloseIconTimeout(FX::FXObject*, FX::FXSelector, void*) {
  // A second timeout must not save the close icon as if it were the ordinary one.
  if (savedIcon) return 1;
  savedIcon = getIcon();
  setBothIcons(closeIcon);
  closeMode = 1;
  return 1;
}

long FXTDIButton::onHideCloseIconTimeout(FX::FXObject*, FX::FXSelector, void*) {
  cancelCloseMode();
  return 1;
}

long FXTDIButton::onTimeoutRefresh(FX::FXObject*, FX::FXSelector, void*) {
  if (!window) return 1;
  setTitle(window->getTitle());
  // Asks again each second while the title is empty and stops at the first one found; onEnter()
  // picks up later changes.
  if (window->getTitle().empty()) getApp()->addTimeout(this, ID_REFRESH, refreshDelay);
  return 1;
}

}
