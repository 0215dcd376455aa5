/*
 * Builds the seller and buyer panels of the invoice window and ties them to the invoice's two
 * partner copies. setPartnerPanels() makes both through buildPartnerPanel(), which binds the
 * inputs to fields of the copy by data targets, so what the user enters lands directly in
 * invoice->seller or invoice->buyer. The handlers below react to a new country or currency, open a
 * partner in the main window and start the tax-number check. That check runs on a thread held in
 * partnerCheck, and at most one is held at a time.
 */
#include "InvoiceDataWindow.h"

#include "Address.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBSmartCombo.h"
#include "EditorRules.h"
#include "EditorTargets.h"
#include "FilteredPartnerListLoader.h"
#include "Invoice.h"
#include "InvoiceDataWindowTargets.h"
#include "LookupTables.h"
#include "PairLoader.h"
#include "Partner.h"
#include "PartnerCheckThread.h"
#include "PartnerPanel.h"
#include "Taxnumber.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

void InvoiceDataWindow::setPartnerPanels() {
  const EditorRules::PanelTitles titles = EditorRules::panelTitles(invoice->status);
  issuedByOwner = titles.issuedByOwner;
  sellerPanel = buildPartnerPanel(invoice->seller, titles.seller, ID_SHOW_SELLER, ID_SELLER_COUNTRY, false);
  buyerPanel = buildPartnerPanel(invoice->buyer, titles.buyer, ID_SHOW_BUYER, ID_BUYER_COUNTRY, true);
  // In FOX a window needs create() before it can appear, and the call on the row reaches the
  // panels just added to it. recalc() then marks the layout as stale so that they get their space.
  partnerRow->create();
  partnerRow->recalc();
}

// Both springs have the same relative width, 2, so seller and buyer share the row equally.
// setTarget() stores a plain pointer, so a target has to outlive its widget; every target made
// here passes through keep(). The copy must live as long too, because the targets write into its
// fields.
PartnerPanel* InvoiceDataWindow::buildPartnerPanel(Partner* copy, const FX::FXString& title, FX::FXSelector actor,
                                                   FX::FXSelector country, bool buyerSide) {
  TobrelDatabase* db = database();
  TobrelSettings* settings = application()->settings;
  FX::FXSpring* share = new FX::FXSpring(partnerRow, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  PartnerPanel* panel = new PartnerPanel(copy, share, title, new FilteredPartnerListLoader(db), this);
  panel->getActorButton()->setTarget(this);
  panel->getActorButton()->setSelector(actor);

  FX::FXDataTarget* accounts = keep(new BankComboTarget(panel, copy));
  FX::FXDataTarget* account = keep(new CheckInputTarget(this, copy->bankaccount));
  SmartComboTarget* name = new SmartComboTarget(this, copy, panel, accounts, account);
  keep(name);
  DBSmartCombo* nameInput = panel->getnameInput();
  // Without settings the partner count is taken as 0.
  const int minimum = EditorRules::partnerSearchMinimum(settings ? settings->partnerCount : 0);
  // No active partner: no look-up ever starts.
  nameInput->minFilterLength = minimum < 0 ? 0x7fffffff : minimum;
  nameInput->autoSelectSingle = buyerSide && settings && settings->SelectSinglePartner->getValue();
  nameInput->setObjectToFitList(panel);
  nameInput->setTarget(name);
  nameInput->setSelector(FX::FXDataTarget::ID_VALUE);

  PairLoader countries;
  Country::loadCountryList(db, &countries);
  static_cast<DBComboBox*>(panel->getcountryCombo())->setItems(countries.pairs);
  PairLoader placeTypes;
  PlaceType::getMap(db, &placeTypes);
  // The null-id entry comes first, so the list offers a "none" choice ahead of the stored place
  // types.
  IdTextPairs types{{nullptr, gettext("[nincs]")}};
  types.insert(types.end(), placeTypes.pairs->begin(), placeTypes.pairs->end());
  static_cast<DBComboBox*>(panel->getplacetypeCombo())->setItems(&types);
  // A copy with a negative id starts with the same text as that first entry.
  if (copy->getId() < 0) copy->placetype = gettext("[nincs]");

  auto bind = [](FX::FXWindow* input, FX::FXDataTarget* target) {
    input->setTarget(target);
    input->setSelector(FX::FXDataTarget::ID_VALUE);
  };
  bind(panel->getzipcodeInput(), keep(new FX::FXDataTarget(copy->zip)));
  bind(panel->getcityInput(), keep(new Address1Target(this, panel->getAddress1(), copy->city)));
  // The country target forwards a command to this window after storing the name, so
  // onCountryChanged() already finds the new name in the copy.
  bind(panel->getcountryCombo(), keep(new FX::FXDataTarget(copy->countryname, this, country)));
  bind(panel->getplacenameInput(), keep(new FX::FXDataTarget(copy->placename)));
  bind(panel->getplacetypeCombo(), keep(new FX::FXDataTarget(copy->placetype)));
  bind(panel->gethousenrInput(), keep(new FX::FXDataTarget(copy->housenumber)));
  bind(panel->getbuildingInput(), keep(new FX::FXDataTarget(copy->building)));
  bind(panel->getstairwayInput(), keep(new FX::FXDataTarget(copy->stairway)));
  bind(panel->getfloorInput(), keep(new FX::FXDataTarget(copy->floor)));
  bind(panel->getdoorInput(), keep(new Address2Target(this, panel->getAddress2(), copy->door)));
  bind(panel->gettaxnumberInput(), keep(new TaxTarget(this, panel->getTaxnumber(), copy->taxnr)));
  bind(panel->geteutaxnrInput(), keep(new FX::FXDataTarget(copy->eutaxnr)));
  // The bank-account input has no bind line above: its two targets were handed to the name target.
  name->showBankAccounts();
  return panel;
}

// Any panel other than sellerPanel is taken for the buyer's.
Partner* InvoiceDataWindow::copyOf(PartnerPanel* panel) const {
  return panel == sellerPanel ? invoice->seller : invoice->buyer;
}

void InvoiceDataWindow::bankAccountsFollowCurrency() {
  PartnerPanel* const panels[] = {sellerPanel, buyerPanel};
  Partner* const copies[] = {invoice->seller, invoice->buyer};
  for (int i = 0; i < 2; i++) {
    const FX::FXString account = copies[i]->getBankAccount(invoice->currencyId);
    // A partner without an account in the new currency keeps the account it has.
    if (account.empty()) continue;
    copies[i]->bankaccount = account;
    DBComboBox* combo = panels[i] ? panels[i]->getbankaccountCombo() : nullptr;
    if (combo && combo->getNumItems() > 0) {
      // Item 0 is the slot that BankComboTarget also overwrites. FALSE suppresses the
      // notification, so selecting it sends no command back.
      combo->setItemText(0, account);
      combo->setCurrentItem(0, FALSE);
    }
  }
}

// Only enables, never disables. Both panels must exist by now, since they are used without a test;
// the chooser opens when the partner's list differs from the account already in the copy.
void InvoiceDataWindow::enableBankChoosers() {
  if (invoice->isStatusClosed() || invoice->status == Invoice::OPEN_STORNO) return;
  PartnerPanel* const panels[] = {buyerPanel, sellerPanel};
  for (PartnerPanel* panel : panels) {
    const Partner* copy = copyOf(panel);
    const FX::FXString accounts = copy->getMultipleBank();
    if (!accounts.empty() && accounts != copy->bankaccount) panel->getbankaccountCombo()->enable();
  }
}

// Serves both country combos; the selector tells which copy changed. The name is turned into a
// country id and the id into a code, and both are stored before calculateAll() runs.
long InvoiceDataWindow::onCountryChanged(FX::FXObject*, FX::FXSelector selector, void*) {
  Partner* copy = FXSELID(selector) == ID_SELLER_COUNTRY ? invoice->seller : invoice->buyer;
  TobrelDatabase* db = database();
  const int country = Invoice::detectCountry(copy->countryname, db);
  copy->countrycode = Invoice::getCountryCode2Id(db, country);
  copy->t_country_1 = country;
  partnerChanged = true;
  calculateAll();
  return 0;
}

long InvoiceDataWindow::onCmdShowActorFrom(FX::FXObject*, FX::FXSelector, void*) {
  // The partner id travels as an integer inside the void pointer, so the receiver has to cast it
  // back instead of dereferencing it.
  return mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PARTNER),
                            reinterpret_cast<void*>(FX::FXival(invoice->seller->getId())));
}

long InvoiceDataWindow::onCmdShowActorTo(FX::FXObject*, FX::FXSelector, void*) {
  return mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PARTNER),
                            reinterpret_cast<void*>(FX::FXival(invoice->buyer->getId())));
}

namespace {

// Sends show or hide to the button itself. A copy with id 12 shows it, but clearing the name input
// hides it again, as does an id of 0 or below.
long showActorButton(FX::FXObject* sender, FX::FXObject* window, const Partner* copy, PartnerPanel* panel) {
  const bool shown = copy->getId() > 0 && panel && !panel->getnameInput()->getText().empty();
  sender->handle(window, FXSEL(FX::SEL_COMMAND, shown ? FX::FXWindow::ID_SHOW : FX::FXWindow::ID_HIDE), nullptr);
  return 1;
}

}

long InvoiceDataWindow::onUpdShowActorFrom(FX::FXObject* sender, FX::FXSelector, void*) {
  return showActorButton(sender, this, invoice->seller, sellerPanel);
}

long InvoiceDataWindow::onUpdShowActorTo(FX::FXObject* sender, FX::FXSelector, void*) {
  return showActorButton(sender, this, invoice->buyer, buyerPanel);
}

// OK and Cancel both refuse to act while this is true; the thread was given a pointer to this
// window.
bool InvoiceDataWindow::isPartnerCheckRunning() const {
  return partnerCheck && partnerCheck->running();
}

long InvoiceDataWindow::onCheckPartner(FX::FXObject*, FX::FXSelector, void*) {
  if (isPartnerCheckRunning()) return 0;
  TobrelSettings* settings = application()->settings;
  // The party checked is the one that is not the owner: the buyer when the owner sells, otherwise
  // the seller. Without settings it is the seller.
  const bool ownerSells = settings && invoice->seller->getId() == settings->getOwnerId();
  const Partner* checked = ownerSells ? invoice->buyer : invoice->seller;
  const char* party = ownerSells ? gettext("A vevő") : gettext("Az eladó");
  const char* place = ownerSells ? gettext("Vevő") : gettext("Eladó");
  // A running check returned above, so this one is over. It is joined and deleted before the
  // pointer takes the next thread.
  if (partnerCheck) {
    partnerCheck->join();
    delete partnerCheck;
  }
  partnerCheck = new PartnerCheckThread(
      getApp(), mainWindow, this, checked->taxnr, "INVOICE", invoice->getId(),
      FX::FXStringFormat(gettext("%s adószáma (%s) szerepel a következő NAV adatbázisban: \n   "), party,
                         checked->taxnr.text()),
      FX::FXStringFormat(gettext("Számla: %s adatai: Adószám\n%s"), place, invoice->getInvoiceLabel().text()));
  partnerCheck->start();
  return 0;
}

}
