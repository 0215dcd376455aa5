/*
 * Turns typing in a text field into delayed messages to a target, and keeps a grey hint in the
 * field while the user has entered nothing. An edit starts a timer; the end of the timer, or the
 * clear button at once, leads to tellTarget(). The hint is real text in the field, so only the
 * hintShown flag tells it from the user's input. clear() and the focus handlers keep flag, text
 * and colour in step.
 */
#include "IconListFilter.h"

#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(IconListFilter) IconListFilterMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, IconListFilter::ID_CLEAR, IconListFilter::onClear),
  FXMAPFUNC(FX::SEL_CHANGED, IconListFilter::ID_TEXT, IconListFilter::onChange),
  FXMAPFUNC(FX::SEL_FOCUSIN, IconListFilter::ID_TEXT, IconListFilter::onFocus),
  FXMAPFUNC(FX::SEL_FOCUSOUT, IconListFilter::ID_TEXT, IconListFilter::onFocusOut),
  FXMAPFUNC(FX::SEL_TIMEOUT, IconListFilter::ID_TEXT, IconListFilter::onTimeout),
};

FXIMPLEMENT(IconListFilter, FX::FXVerticalFrame, IconListFilterMap, ARRAYNUMBER(IconListFilterMap))

IconListFilter::IconListFilter() : filterTarget(nullptr), filterMessage(0), field(nullptr), hintShown(0) {}

IconListFilter::IconListFilter(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FX::FXuint opts)
    : FX::FXVerticalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4),
      filterTarget(target),
      filterMessage(message),
      field(nullptr),
      hintShown(0) {
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(this, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0);
  FX::FXIcon* clearIcon = static_cast<Tobrel*>(getApp())->icon_clear;
  // The part before the tab is the button's label, left empty beside the icon; the part after it
  // is the tooltip.
  FX::FXString tip = FX::FXString("\t") + gettext("Mező törlése");
  new FX::FXButton(row, tip, clearIcon, this, ID_CLEAR, FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_FILL_Y, 0, 0,
                   0, 0, 2, 2, 2, 2);
  field = new FX::FXTextField(row, 0, this, ID_TEXT,
                              FX::FRAME_SUNKEN | FX::FRAME_RAISED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2,
                              2, 2, 2);
  // Writes into the field, so it has to follow its creation.
  clear();
}

IconListFilter::~IconListFilter() {
  // A timer still running would send its message to a deleted object.
  getApp()->removeTimeout(this, ID_TEXT);
}

FX::FXString IconListFilter::getText() const {
  return hintShown ? FX::FXString() : field->getText();
}

void IconListFilter::clear() {
  hintShown = 1;
  // The false keeps the field from notifying, so showing the hint starts no timer.
  field->setText(gettext("A lista szűkítéséhez írjon ide..."), false);
  field->setTextColor(getApp()->getShadowColor());
}

long IconListFilter::tellTarget() {
  if (!filterTarget) return 0;
  // This copy keeps the pointer passed below valid during the call, even if the target changes the
  // field.
  FX::FXString text = field->getText();
  return filterTarget->handle(field, FXSEL(FX::SEL_COMMAND, filterMessage), const_cast<FX::FXchar*>(text.text()));
}

long IconListFilter::onClear(FX::FXObject*, FX::FXSelector, void*) {
  clear();
  tellTarget();
  return 0;
}

long IconListFilter::onChange(FX::FXObject*, FX::FXSelector, void*) {
  // Adding a timeout with the same target and message restarts it: edits at 0, 200 and 400 ms give
  // one message, at 900 ms.
  getApp()->addTimeout(this, ID_TEXT, TYPING_PAUSE);
  return 0;
}

long IconListFilter::onTimeout(FX::FXObject*, FX::FXSelector, void*) {
  return tellTarget();
}

long IconListFilter::onFocus(FX::FXObject*, FX::FXSelector, void*) {
  if (hintShown) {
    field->setTextColor(getApp()->getForeColor());
    field->setText(FX::FXString(), false);
  }
  hintShown = 0;
  return 1;
}

long IconListFilter::onFocusOut(FX::FXObject*, FX::FXSelector, void*) {
  // Only a field without any character gets the hint back; a single blank counts as input and
  // stays.
  if (field->getText().empty()) clear();
  return 1;
}

}
