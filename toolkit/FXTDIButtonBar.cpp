/*
 * Keeps a scrollable row of tabs in step with the windows of an MDI client. Messages with id 0
 * come from the client and its windows and make, refresh, press or drop a tab; those with the
 * bar's own ids come from the tabs and arrows and act on a window or the scroll position. An
 * activation from either side ends in notify, which passes the window to the bar's target. Tabs
 * are found by searching the row for their window, so current is the one tab pointer kept besides,
 * and it has to be cleared before its tab is deleted.
 */
#include "FXTDIButtonBar.h"

#include "FXTDIButton.h"
#include "KorvaneIcons.h"

namespace FXExt {

FXDEFMAP(FXTDIButtonBar) FXTDIButtonBarMap[] = {
  FXMAPFUNC(FX::SEL_CHANGED, 0, FXTDIButtonBar::onWindowChanged),
  FXMAPFUNC(FX::SEL_CLOSE, 0, FXTDIButtonBar::onWindowClosed),
  FXMAPFUNC(FX::SEL_REPLACED, 0, FXTDIButtonBar::onWindowRetitled),
  FXMAPFUNC(FX::SEL_COMMAND, FXTDIButtonBar::ID_BUTTON, FXTDIButtonBar::onButtonClick),
  FXMAPFUNC(FX::SEL_DELETE, FXTDIButtonBar::ID_BUTTON, FXTDIButtonBar::onButtonClose),
  FXMAPFUNC(FX::SEL_COMMAND, FXTDIButtonBar::ID_SCROLL_LEFT, FXTDIButtonBar::onScrollLeft),
  FXMAPFUNC(FX::SEL_COMMAND, FXTDIButtonBar::ID_SCROLL_RIGHT, FXTDIButtonBar::onScrollRight),
};

FXIMPLEMENT(FXTDIButtonBar, FX::FXHorizontalFrame, FXTDIButtonBarMap, ARRAYNUMBER(FXTDIButtonBarMap))

namespace {
const FXint defaultCloseIconDelay = 750;
const FXuint tabOptions = FX::TOGGLEBUTTON_KEEPSTATE | FX::TOGGLEBUTTON_TOOLBAR | FX::FRAME_RAISED |
                          FX::FRAME_THICK | FX::ICON_BEFORE_TEXT | FX::LAYOUT_SIDE_LEFT;
// How far beside the visible part the scroll arrows look for the next tab.
const FXint scrollReach = 20;
}

FXTDIButtonBar::FXTDIButtonBar()
    : closeIconDelay(defaultCloseIconDelay),
      tabRow(nullptr),
      current(nullptr),
      parentComposite(nullptr),
      scrollWindow(nullptr),
      rightArrow(nullptr),
      leftArrow(nullptr),
      closeIcon(nullptr),
      notifyTarget(nullptr),
      notifyMessage(0),
      defaultIcon(nullptr) {}

FXTDIButtonBar::FXTDIButtonBar(FX::FXComposite* parent, FX::FXIcon* closeIcon, FX::FXObject* target,
                               FX::FXSelector message, FXuint opts)
    : FX::FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0),
      closeIconDelay(defaultCloseIconDelay),
      current(nullptr),
      parentComposite(parent),
      closeIcon(closeIcon),
      notifyTarget(target),
      notifyMessage(message) {
  // The frame lays its children out in the order they are made, so the arrows have to be made
  // before and after the scroll window to stand on either side of it.
  leftArrow = new FX::FXArrowButton(this, this, ID_SCROLL_LEFT, FX::ARROW_LEFT | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2,
                                    2, 2);
  scrollWindow = new FX::FXScrollWindow(this, FX::HSCROLLER_NEVER | FX::VSCROLLER_NEVER | FX::LAYOUT_FILL_X |
                                                  FX::LAYOUT_FIX_HEIGHT);
  tabRow = new FX::FXHorizontalFrame(scrollWindow, FX::LAYOUT_FIX_HEIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  rightArrow = new FX::FXArrowButton(this, this, ID_SCROLL_RIGHT, FX::ARROW_RIGHT | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2,
                                     2, 2, 2);
  // The arrows stay hidden until scrollInView finds the row wider than the space for it.
  leftArrow->hide();
  rightArrow->hide();
  scrollWindow->setBackColor(getApp()->getBaseColor());
  tabRow->setBackColor(scrollWindow->getBackColor());
  defaultIcon = new FX::FXGIFIcon(getApp(), KorvaneIcons::icon_tabdefault);
}

FXTDIButtonBar::~FXTDIButtonBar() {
  // The close icon was handed in and stays with its giver; the default icon was made here.
  delete defaultIcon;
}

FXuint FXTDIButtonBar::closeIconTimeout() const {
  // Tested before the cast, because -1 as an unsigned length would be a wait of weeks. Zero is
  // kept as it is.
  return FXuint(closeIconDelay < 0 ? defaultCloseIconDelay : closeIconDelay);
}

FX::FXIcon* FXTDIButtonBar::getSafeIcon(FX::FXIcon* icon) const {
  return icon ? icon : defaultIcon;
}

FXTDIButton* FXTDIButtonBar::getControllerButton(FX::FXMDIChild* window) const {
  for (FX::FXWindow* child = tabRow->getFirst(); child; child = child->getNext()) {
    // The cast below is unchecked, so children of another type have to be passed over first.
    if (!child->isMemberOf(FXMETACLASS(FXTDIButton))) continue;
    FXTDIButton* tab = static_cast<FXTDIButton*>(child);
    if (tab->getWindow() == window) return tab;
  }
  return nullptr;
}

void FXTDIButtonBar::notify(FX::FXObject* window) {
  // A null window tells the target that no window is active.
  if (notifyTarget) notifyTarget->handle(window, FXSEL(FX::SEL_COMMAND, notifyMessage), nullptr);
}

FXTDIButton* FXTDIButtonBar::addButton(FX::FXMDIChild* window) {
  FXTDIButton* tab = new FXTDIButton(tabRow, this, window->getTitle(), getSafeIcon(window->getIcon()), closeIcon,
                                     this, ID_BUTTON, tabOptions);
  tab->setWindow(window);
  // Until the bar has its own X window the tab is left uncreated; creating the bar later creates
  // its children too.
  if (id()) tab->create();
  tabRow->layout();
  scrollWindow->layout();
  // Both frames have a fixed height but were made without one, so the first tab supplies it and
  // the parent is laid out again to make room. Later tabs find the height set.
  if (scrollWindow->getHeight() <= 10) {
    const FXint height = tab->getDefaultHeight();
    tabRow->setHeight(height);
    scrollWindow->setHeight(height);
    if (parentComposite) parentComposite->layout();
  }
  return tab;
}

long FXTDIButtonBar::onWindowChanged(FX::FXObject* sender, FX::FXSelector, void* data) {
  FX::FXMDIChild* window = static_cast<FX::FXMDIChild*>(data);
  if (!sender || !window) {
    // With no window in data just the target is told; current is left for dropTab to clear.
    notify(nullptr);
    return 1;
  }
  // FALSE as second argument keeps the button from sending a command, which would come back as
  // onButtonClick. If the old tab is also the new one, it is pressed again below.
  if (current) current->setState(FALSE, FALSE);
  FXTDIButton* tab = getControllerButton(window);
  if (!tab) tab = addButton(window);
  current = tab;
  // A toggle button shows its alternate text and icon while pressed, so both pairs are set, and on
  // every activation, since a known tab may have old ones.
  tab->setText(window->getTitle());
  tab->setAltText(window->getTitle());
  tab->setIcon(getSafeIcon(window->getIcon()));
  tab->setAltIcon(getSafeIcon(window->getIcon()));
  scrollInView(tab);
  tab->setState(TRUE, FALSE);
  notify(window);
  return 1;
}

void FXTDIButtonBar::scrollInView(FX::FXWindow* tab) {
  if (tabRow->getDefaultWidth() > scrollWindow->getWidth()) {
    leftArrow->show();
    rightArrow->show();
  } else {
    leftArrow->hide();
    rightArrow->hide();
  }
  // The arrows take width from the scroll window, so the layout has to run before its width is
  // read below.
  layout();
  if (!tab || !tab->isChildOf(tabRow)) return;
  const FXint x = tab->getX();
  const FXint r = x + tab->getWidth();
  const FXint w = scrollWindow->getWidth();
  const FXint p = scrollWindow->getXPosition();
  // The scroll position p is 0 or negative, and the row is visible from -p to w - p. With w 300
  // and p -100 that is 100 to 400: a tab from 380 to 480 gives position 300 - 480 = -180, one
  // starting at 50 gives -50. A tab flush with an edge goes on too, which keeps p but brings the
  // arrows up to date.
  if (x > -p && r < w - p) return;
  const FXint position = x <= -p ? -x : w - r;
  scrollWindow->setPosition(position, 0);
  if (scrollWindow->getXPosition() != 0) leftArrow->enable();
  else leftArrow->disable();
  // The row ends at the right edge when the position is w minus its width: a row of 700 in 300
  // stops at -400, so at -180 there is more to the right.
  if (position > w - tabRow->getWidth()) rightArrow->enable();
  else rightArrow->disable();
}

long FXTDIButtonBar::onScrollLeft(FX::FXObject*, FX::FXSelector, void*) {
  // With the position at -100 this looks at 80 in the row, just left of the visible part. Beyond
  // the first tab there is no child, and scrollInView takes the null.
  scrollInView(tabRow->getChildAt(-scrollWindow->getXPosition() - scrollReach, 10));
  return 1;
}

long FXTDIButtonBar::onScrollRight(FX::FXObject*, FX::FXSelector, void*) {
  const FXint w = scrollWindow->getWidth();
  scrollInView(tabRow->getChildAt(w - scrollWindow->getXPosition() + scrollReach, 10));
  return 1;
}

long FXTDIButtonBar::onButtonClick(FX::FXObject* sender, FX::FXSelector, void*) {
  FXTDIButton* tab = static_cast<FXTDIButton*>(sender);
  // The click has released the tab that was already pressed, so it is pressed again and the target
  // hears nothing.
  if (tab == current) {
    scrollInView(tab);
    tab->setState(TRUE, FALSE);
    return 1;
  }
  // The click itself pressed the new tab, so just the old one needs releasing here.
  if (current) current->setState(FALSE, FALSE);
  FX::FXMDIChild* window = tab->getWindow();
  if (!window) return 1;
  window->setFocus();
  notify(window);
  current = tab;
  scrollInView(tab);
  return 1;
}

long FXTDIButtonBar::onButtonClose(FX::FXObject* sender, FX::FXSelector, void*) {
  FXTDIButton* tab = static_cast<FXTDIButton*>(sender);
  FX::FXMDIChild* window = tab->getWindow();
  // Only asks the window's parent to close it. The tab is left alone, so a window that stays open
  // keeps it; otherwise it goes through onWindowClosed or the window's destructor.
  if (window) window->getParent()->handle(tab, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE), window);
  return 1;
}

long FXTDIButtonBar::onWindowRetitled(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXMDIChild* window = static_cast<FX::FXMDIChild*>(sender);
  // A window that was never active has no tab, and its new title is read at its first activation.
  if (FXTDIButton* tab = getControllerButton(window)) {
    tab->setText(window->getTitle());
    tab->setAltText(window->getTitle());
  }
  return 1;
}

long FXTDIButtonBar::onWindowClosed(FX::FXObject* sender, FX::FXSelector, void*) {
  FXTDIButton* tab = getControllerButton(static_cast<FX::FXMDIChild*>(sender));
  if (tab) dropTab(tab);
  return 1;
}

void FXTDIButtonBar::dropTab(FXTDIButton* tab) {
  tab->destroy();
  // Cleared before the delete, or the next activation would call setState on a deleted tab.
  // Callers must not use the tab afterwards.
  if (tab == current) current = nullptr;
  delete tab;
  layout();
}

}
