/*
 * Puts two tax number fields, an arrow button and a summary field in one row and switches which of
 * them are visible. The summary does not follow the fields by itself: refresh copies their text
 * into it, and getTax returns what the last refresh left there. Call refresh after a number
 * changes and before getTax or disable.
 */
#include "Taxnumber.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(Taxnumber) TaxnumberMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, Taxnumber::ID_ARROW, Taxnumber::onArrowButtonClicked),
};

FXIMPLEMENT(Taxnumber, FX::FXHorizontalFrame, TaxnumberMap, ARRAYNUMBER(TaxnumberMap))

Taxnumber::Taxnumber(FX::FXComposite* parent)
    : FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0) {
  // The row places its children in the order they are created, so this order is also the one on
  // screen.
  domesticPart = part(taxnumber, "Adószám");
  euPart = part(euTaxnumber, "Közösségi adószám");
  euPart->hide();
  arrow = new FX::FXArrowButton(this, this, ID_ARROW,
                                FX::ARROW_RIGHT | FX::ARROW_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_FILL_Y);
  arrow->setTipText(gettext("Közösségi adószám"));
  summary = new FX::FXTextField(this, 1, nullptr, 0, FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X);
  summary->hide();
  summary->disable();
}

// Returns the outer spring, which is what gets shown and hidden, and hands the field inside it
// back through the reference.
FX::FXSpring* Taxnumber::part(FX::FXTextField*& field, const char* tip) {
  FX::FXSpring* spring = new FX::FXSpring(this, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXHorizontalFrame* frame =
      new FX::FXHorizontalFrame(spring, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  field = new FX::FXTextField(frame, 1, nullptr, 0, FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X);
  field->setTipText(gettext(tip));
  return spring;
}

void Taxnumber::setTaxnumber(FX::FXTextField* field) {
  // From now on refresh reads this field, while showing and hiding still act on the part made in
  // the constructor.
  taxnumber = field;
  taxnumber->setTipText(gettext("Adószám"));
}

void Taxnumber::setEUTaxnumber(FX::FXTextField* field) {
  euTaxnumber = field;
  euTaxnumber->setTipText(gettext("Közösségi adószám"));
}

void Taxnumber::refresh() {
  FX::FXString text = taxnumber->getText();
  const FX::FXString eu = euTaxnumber->getText();
  // The separator stands only between two numbers: "1" and "2" give "1 / 2", an EU number alone
  // gives "2".
  if (!eu.empty()) {
    if (!text.empty()) text += " / ";
    text += eu;
  }
  if (text != summary->getText()) summary->setText(text, false);
}

FX::FXString Taxnumber::getTax() const {
  return summary->getText();
}

void Taxnumber::disable() {
  summary->show();
  domesticPart->hide();
  euPart->hide();
  arrow->hide();
  // Other children are visible now, so the cached size is marked stale before they are placed
  // again.
  recalc();
  layout();
}

long Taxnumber::onArrowButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  // The arrow and its tooltip announce what the next click does, so they change together with the
  // visible part.
  if (euPart->shown()) {
    arrow->setArrowStyle(FX::ARROW_RIGHT | FX::ARROW_TOOLBAR);
    arrow->setTipText(gettext("Közösségi adószám"));
    domesticPart->show();
    euPart->hide();
  } else {
    arrow->setArrowStyle(FX::ARROW_LEFT | FX::ARROW_TOOLBAR);
    arrow->setTipText(gettext("Adószám"));
    euPart->show();
  }
  recalc();
  layout();
  return 1;
}

}
