/*
 * Builds the form for one partner: a two-column matrix of captions and inputs, filled strictly in
 * creation order. Address and tax number are composites of their own, and the panel's getters pass
 * on their inner fields. Two widgets stand for the bank account, and the constructor hides one of
 * them depending on how many accounts the partner has. No partner data is written into the inputs
 * here.
 */
#include "PartnerPanel.h"

#include "Address.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBSmartCombo.h"
#include "FXSmartListLoader.h"
#include "Partner.h"
#include "Taxnumber.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {

FXIMPLEMENT(PartnerPanel, FX::FXGroupBox, nullptr, 0)

namespace {

// The fixed width of 150 keeps the captions in one straight column; the text is translated here,
// so callers pass the untranslated string.
FX::FXLabel* caption(FX::FXComposite* parent, const char* text) {
  return new FX::FXLabel(parent, gettext(text), nullptr,
                         FX::LABEL_NORMAL | FX::JUSTIFY_RIGHT | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_CENTER_Y, 0, 0, 150);
}

// FOX stretches a matrix column only if all its children carry LAYOUT_FILL_COLUMN, so every widget
// put in the second column needs this hint.
const FXuint row = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN;

}

PartnerPanel::PartnerPanel(Partner* partner, FX::FXComposite* parent, const FX::FXString& title,
                           FXExt::FXSmartListLoader* loader, InvoiceDataWindow*)
    : FX::FXGroupBox(parent, title, FX::GROUPBOX_TITLE_LEFT | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                     0, 0, 0, 0, 4, 4, 2, 2, 4, 2),
      loader(loader) {
  // The cast is unchecked: the panel can only live in an application object that is a Tobrel,
  // whose partner icon the button uses.
  Tobrel* app = static_cast<Tobrel*>(getApp());
  new FX::FXHorizontalSeparator(this, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  addressMatrix = new FX::FXMatrix(this, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 0, 0, 4, 2);

  // The matrix places children by order of creation, so each caption must be followed by exactly
  // one widget. Where a row needs two, a horizontal frame holds them.
  caption(addressMatrix, "Név:");
  FX::FXHorizontalFrame* name = new FX::FXHorizontalFrame(addressMatrix, row, 0, 0, 0, 0, 0, 0, 0, 0);
  // The name takes the room its button leaves, so that the button stays in sight.
  nameInput = new DBSmartCombo(name, "name", loader, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
  actorButton = new FX::FXButton(name, gettext("\tUgrás a partner adatlapjára...\tUgrás a partner adatlapjára..."),
                                 app->icon_partner, nullptr, 0, FX::BUTTON_TOOLBAR | FX::FRAME_RAISED);

  caption(addressMatrix, "Irányítószám, Város:");
  address1 = new Address1(addressMatrix);
  caption(addressMatrix, "Cím:");
  address2 = new Address2(addressMatrix);
  caption(addressMatrix, "Adószám:");
  taxnumber = new Taxnumber(addressMatrix);

  caption(addressMatrix, "Számlaszám:");
  FX::FXHorizontalFrame* accounts = new FX::FXHorizontalFrame(addressMatrix, row, 0, 0, 0, 0, 0, 0, 0, 0);
  // Both widgets are made for the same "bankaccount" field and share one frame, so whichever is
  // shown fills the row.
  bankCombo = new DBComboBox(accounts, "bankaccount", 30, nullptr, 0,
                             FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
  bankInput = new DBBankAccount(accounts, "bankaccount", 30, nullptr, 0,
                                FX::TEXTFIELD_NORMAL | FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
  // The second column takes the panel's whole width.
  for (FX::FXWindow* composite : {static_cast<FX::FXWindow*>(address1), static_cast<FX::FXWindow*>(address2),
                                  static_cast<FX::FXWindow*>(taxnumber)})
    composite->setLayoutHints(composite->getLayoutHints() | FX::LAYOUT_FILL_COLUMN);
  // A choice makes sense from two accounts on; with no list, an empty one or a single account the
  // plain input stays. The partner itself must not be null.
  if (partner->bankAccounts && partner->bankAccounts->no() >= 2)
    bankInput->hide();
  else
    bankCombo->hide();
}

PartnerPanel::~PartnerPanel() {
  // Only the loader needs deleting; FOX's composite destructor frees the child widgets.
  delete loader;
}

// Disables both bank widgets, so the hidden one is locked as well if it gets shown later. The
// partner button is left out and stays usable.
void PartnerPanel::disable() {
  nameInput->disable();
  address1->disable();
  address2->disable();
  taxnumber->disable();
  bankInput->disable();
  bankCombo->disable();
}

// The widgets returned from here on belong to the composites, so callers must not delete them.
FX::FXTextField* PartnerPanel::getzipcodeInput() const { return address1->getZip(); }
FX::FXTextField* PartnerPanel::getcityInput() const { return address1->getCity(); }
FX::FXComboBox* PartnerPanel::getcountryCombo() const { return address1->getCountry(); }
FX::FXTextField* PartnerPanel::getplacenameInput() const { return address2->getPlaceName(); }
FX::FXComboBox* PartnerPanel::getplacetypeCombo() const { return address2->getPlaceType(); }
FX::FXTextField* PartnerPanel::gethousenrInput() const { return address2->getHouseNumber(); }
FX::FXTextField* PartnerPanel::getbuildingInput() const { return address2->getBuilding(); }
FX::FXTextField* PartnerPanel::getstairwayInput() const { return address2->getStairway(); }
FX::FXTextField* PartnerPanel::getfloorInput() const { return address2->getFloor(); }
FX::FXTextField* PartnerPanel::getdoorInput() const { return address2->getDoor(); }
FX::FXTextField* PartnerPanel::gettaxnumberInput() const { return taxnumber->getTaxnumber(); }
FX::FXTextField* PartnerPanel::geteutaxnrInput() const { return taxnumber->getEUTaxnumber(); }

}
