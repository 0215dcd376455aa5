/*
 * Swaps two alternative contents of a horizontal frame under the control of a toggle button. A
 * click or a wheel turn changes the toggle, whose command comes back to onButtonCmd; this tells
 * the outside target first and then calls collapse or open, which hand the two contents to
 * switchTo. The toggle's state is the one record of which content shows. The contents are found by
 * child order, so no other child may be inserted ahead of them.
 */
#include "FXCollapsablePanel.h"

namespace FXExt {

FXDEFMAP(FXCollapsablePanel) FXCollapsablePanelMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXCollapsablePanel::ID_TOGGLE, FXCollapsablePanel::onButtonCmd),
  FXMAPFUNC(FX::SEL_MOUSEWHEEL, FXCollapsablePanel::ID_TOGGLE, FXCollapsablePanel::onMouseWheel),
};

FXIMPLEMENT(FXCollapsablePanel, FX::FXHorizontalFrame, FXCollapsablePanelMap, ARRAYNUMBER(FXCollapsablePanelMap))

FXCollapsablePanel::FXCollapsablePanel(FX::FXComposite* parent, FX::FXIcon* openIcon, FX::FXIcon* collapsedIcon,
                                       FX::FXObject* target, FX::FXSelector message, FXuint opts)
    : FX::FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), panelTarget(target), panelMessage(message) {
  toggle = new FX::FXToggleButton(this, FX::FXString(), FX::FXString(), openIcon, collapsedIcon, this, ID_TOGGLE,
                                  FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT | FX::JUSTIFY_TOP | FX::LAYOUT_FILL_Y, 0, 0,
                                  0, 0, 1, 1, 2, 2);
}

FX::FXWindow* FXCollapsablePanel::openContent() const {
  return toggle->getNext();
}

// Null until the owner has added both contents; switchTo accepts null for either.
FX::FXWindow* FXCollapsablePanel::collapsedContent() const {
  FX::FXWindow* second = openContent();
  return second ? second->getNext() : nullptr;
}

void FXCollapsablePanel::create() {
  if (FX::FXWindow* collapsed = collapsedContent()) collapsed->hide();
  FX::FXHorizontalFrame::create();
}

void FXCollapsablePanel::switchTo(FX::FXWindow* shown, FX::FXWindow* hidden) {
  if (hidden) hidden->hide();
  if (shown) {
    shown->show();
    shown->layout();
  }
  toggle->layout();
  // The panel's wanted size changes with its content, so the parent has to lay out again as well.
  recalc();
  if (getParent()) getParent()->layout();
}

void FXCollapsablePanel::collapse() {
  if (toggle->getState()) switchTo(collapsedContent(), openContent());
}

void FXCollapsablePanel::open() {
  if (!toggle->getState()) switchTo(openContent(), collapsedContent());
}

void FXCollapsablePanel::enable() {
  toggle->enable();
}

void FXCollapsablePanel::disable() {
  toggle->disable();
}

long FXCollapsablePanel::onButtonCmd(FX::FXObject*, FX::FXSelector, void*) {
  const FXbool collapsed = toggle->getState();
  if (panelTarget) {
    // The target hears the new state, 1 for collapsed, before the contents are swapped.
    panelTarget->handle(this, FXSEL(FX::SEL_COMMAND, panelMessage), reinterpret_cast<void*>(FX::FXival(collapsed ? 1 : 0)));
  }
  if (collapsed) collapse();
  else open();
  return 1;
}

long FXCollapsablePanel::onMouseWheel(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // The second argument makes the toggle send its command, so the wheel takes the same path as a
  // click. Turning down opens a collapsed panel, turning up collapses an open one.
  if (event->code < 0 && toggle->getState()) toggle->setState(FALSE, TRUE);
  else if (event->code > 0 && !toggle->getState()) toggle->setState(TRUE, TRUE);
  return 1;
}

}
