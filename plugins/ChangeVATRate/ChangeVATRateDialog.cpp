/*
 * Lets the user pick an old and a new VAT key and the catalogues to change, then carries the
 * replacement out. The inputs are bound through data targets to from, to and chosen, so replace
 * reads plain members and never asks the widgets. execute shows the dialog, calls replace after an
 * acceptance and shows the dialog again for as long as replace returns true. The members keep
 * their values between these rounds, so a failed attempt can be repeated or corrected without
 * starting over.
 */
#include "ChangeVATRateDialog.h"

#include "ChangeVATRateTexts.h"
#include "DataBaseValueLoader.h"
#include "FXComboBox.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "PluginContainer.h"
#include "PluginModule.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "VATReplacement.h"

#include <cstring>

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {
namespace UI {

FXIMPLEMENT(ChangeVATRateDialog, FX::FXDialogBox, nullptr, 0)

namespace {

// Appends every cell named "name" to its combo box.
class VATLoader : public DataBaseValueLoader {
public:
  explicit VATLoader(FX::FXComboBox* combo) : combo(combo) {}
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    // The key list is read with its id, name and value columns; the names become items, and a null
    // name becomes an empty one.
    if (name && strcmp(name, "name") == 0) combo->appendItem(value ? value : "");
    return 0;
  }

private:
  FX::FXComboBox* combo;
};

const char* caption() { return translate("ÁFA kulcsok cseréje"); }

}

ChangeVATRateDialog::ChangeVATRateDialog(TobrelWindow* owner, PluginModule* module)
    : FX::FXDialogBox(owner, translate("ÁFA kulcsok cseréje"), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE,
                      0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      owner(owner),
      module(module) {
  setIcon(module->container->getIcon16());
  FX::FXVerticalFrame* outer = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Children docked at the bottom are placed in the order they are made, so the buttons come
  // first, the separator sits above them and the inner frame takes the space that is left.
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(outer, FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM, 0, 0, 0, 0, 4, 4, 4, 4);
  new FX::FXHorizontalSeparator(outer, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  FX::FXVerticalFrame* inner = new FX::FXVerticalFrame(outer, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXGroupBox* keys = new FX::FXGroupBox(inner, translate("ÁFA kulcsok cseréje:"),
                                            FX::GROUPBOX_TITLE_LEFT | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* grid = new FX::FXMatrix(keys, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
  fromInput = keyInput(grid, translate("Mit:"), from);
  toInput = keyInput(grid, translate("Mire:"), to);
  FX::FXGroupBox* where = new FX::FXGroupBox(inner, translate("Cserélje itt:"),
                                             FX::GROUPBOX_TITLE_LEFT | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  // The order must follow PRODUCTS, SERVICES, SUITES, because the index also picks the flag in
  // chosen that the button sets.
  const char* const names[CATALOGUES] = {translate("&Termékek"), translate("&Szolgáltatások"), translate("S&zettek")};
  for (int which = 0; which < CATALOGUES; which++) {
    FX::FXDataTarget* target = targets.add(new FX::FXDataTarget(chosen[which]));
    catalogueInputs[which] = new FX::FXCheckButton(where, names[which], target, FX::FXDataTarget::ID_VALUE);
  }
  // The first button docked to the right ends up outermost, which puts OK to the left of this one.
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, this, ID_CANCEL,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
  new FX::FXButton(buttons, translate("&OK"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
}

// The data target keeps the address of key, so key must be a member that lives as long as the
// dialog, not a local string.
FX::FXComboBox* ChangeVATRateDialog::keyInput(FX::FXComposite* grid, const char* label, FX::FXString& key) {
  new FX::FXLabel(grid, label);
  FX::FXDataTarget* target = targets.add(new FX::FXDataTarget(key));
  FX::FXComboBox* combo = new FXExt::FXComboBox(grid, 12, target, FX::FXDataTarget::ID_VALUE,
                                                FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                    FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  VATLoader loader(combo);
  Model::loadVATKeys(module->container->app->getDB(), &loader);
  // Shows at most seven keys at once; a shorter list gets no empty lines.
  combo->setNumVisible(FXMIN(combo->getNumItems(), 7));
  // Blanks the field after the loading, in line with the still empty string behind it.
  combo->setText(FX::FXString());
  return combo;
}

FX::FXuint ChangeVATRateDialog::execute(FX::FXuint placement) {
  const FX::FXuint accepted = FX::FXDialogBox::execute(placement);
  if (!accepted) return 0;
  // Each further round is a nested call whose result is dropped, so the caller learns about the
  // first showing even when a later one is cancelled.
  if (replace()) execute(FX::PLACEMENT_SCREEN);
  return accepted;
}

void ChangeVATRateDialog::noTarget() {
  FXExt::FXPrompt::warning(this, FX::MBOX_OK, caption(), "%s",
                           translate("Válassza ki, melyik létező ÁFA-kulcsra cseréljen! Semmi sem változott."));
}

bool ChangeVATRateDialog::replace() {
  // Equal keys, two empty ones included, end the dialog without a message or a question.
  if (from == to) return false;
  TobrelDatabase* db = module->container->app->getDB();
  bool failed = false;
  // A failed look-up is not reported as a missing key. It goes on to replaceVATRate, which repeats
  // the check inside its transaction.
  if (!Model::isVATKey(db, to, failed) && !failed) {
    noTarget();
    return true;
  }
  const FX::FXString question =
      FX::FXStringFormat(translate("Biztos, hogy le akarja cserélni %s ÁFA kulcsot %s ÁFA kulcsra?"), from.text(), to.text());
  // Keys such as "27%" contain a percent sign, so the finished text is passed as an argument and
  // not as a format.
  if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, caption(), "%s", question.text()) != FX::MBOX_CLICKED_YES)
    return false;
  Model::Catalogues catalogues;
  catalogues.products = chosen[PRODUCTS] != 0;
  catalogues.services = chosen[SERVICES] != 0;
  catalogues.suites = chosen[SUITES] != 0;
  Model::Counts counts;
  Model::Outcome outcome;
  {
    // The block ends the wait cursor before one of the messages below opens.
    FXExt::FXWaitCursor waiting(getApp());
    outcome = Model::replaceVATRate(db, from, to, FX::FXSystem::currentUserName(), catalogues, counts);
  }
  // The key can have disappeared between the check above and the transaction.
  if (outcome == Model::Outcome::NO_TARGET) {
    noTarget();
    return true;
  }
  if (outcome == Model::Outcome::FAILED) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, caption(), "%s",
                           translate("A csere nem sikerült, semmi sem változott."));
    return true;
  }
  // A catalogue that was not chosen is listed with 0.
  const FX::FXString done = FX::FXStringFormat(
      translate("A cserélés végrehajtva:\n» %d db terméken,\n» %d db szolgáltatáson,\n» %d db szetten."),
      counts.products, counts.services, counts.suites);
  FXExt::FXPrompt::information(this, FX::MBOX_OK, caption(), "%s", done.text());
  return FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, caption(), "%s",
                                   translate("Kíván további cserét végrehajtani?")) == FX::MBOX_CLICKED_YES;
}

}
}
}
}
