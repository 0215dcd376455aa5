/*
 * Edits one partner in a window: its widgets write straight into the Partner object through data
 * targets, and most changes are then forwarded to the window, which schedules a check. create()
 * loads the record, shows it and checks it; checkAll() turns the findings into messages that can
 * focus a field or repair the data. Code that changes the Partner object directly must call
 * showPartner() so that the widgets follow. OK stores only when the check finds nothing, and
 * closing waits until no tax number check is running.
 */
#include "PartnerDataWindow.h"

#include "Address.h"
#include "BankAccountWidget.h"
#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "FXMDIClient.h"
#include "InvoiceTranslator.h"
#include "LookupTables.h"
#include "Partner.h"
#include "PartnerCheckThread.h"
#include "PluginModule.h"
#include "Taxnumber.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <FXCP1250Codec.h>
#include <FXUTF16Codec.h>
#include <libintl.h>

#include <vector>

namespace Korvane {

// FOX finds handlers through these maps, so a subclass that replaces a data target's handler needs
// its own entries. Messages not listed here still reach FXDataTarget.
FXDEFMAP(ItemDataTarget) ItemDataTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, ItemDataTarget::onCmdValue),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, ItemDataTarget::onCmdValue),
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, ItemDataTarget::onUpdValue),
};
FXIMPLEMENT(ItemDataTarget, FX::FXDataTarget, ItemDataTargetMap, ARRAYNUMBER(ItemDataTargetMap))

FXDEFMAP(ChoiceTextTarget) ChoiceTextTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, ChoiceTextTarget::onCmdValue),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, ChoiceTextTarget::onCmdValue),
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, ChoiceTextTarget::onUpdValue),
};
FXIMPLEMENT(ChoiceTextTarget, FX::FXDataTarget, ChoiceTextTargetMap, ARRAYNUMBER(ChoiceTextTargetMap))

namespace {

// A flag field shown by a check box: only 1 is ticked (a flag not set yet is -1).
class FlagTarget : public FX::FXDataTarget {
  // Only the update message is replaced; a click is still stored by FXDataTarget. The flag
  // therefore keeps -1 until the user changes it, even though the box shows it as unticked.
  FXDECLARE(FlagTarget)
public:
  FlagTarget(FX::FXint& value, FX::FXObject* target, FX::FXSelector selector) : FX::FXDataTarget(value, target, selector) {}
  long onUpdValue(FX::FXObject* sender, FX::FXSelector, void*) {
    // A copy is sent to the widget so that showing the flag never alters the bound field.
    FX::FXint shown = *static_cast<FX::FXint*>(data) == 1 ? 1 : 0;
    sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), &shown);
    return 1;
  }

protected:
  // The FOX class macros create objects through a default constructor, so one must exist.
  FlagTarget() {}
};

}

FXDEFMAP(FlagTarget) FlagTargetMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, FlagTarget::onUpdValue),
};
FXIMPLEMENT(FlagTarget, FX::FXDataTarget, FlagTargetMap, ARRAYNUMBER(FlagTargetMap))

FXDEFMAP(PartnerDataWindow) PartnerDataWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_CHECK_PARTNER, PartnerDataWindow::onCheckPartnerClicked),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE, PartnerDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_BANKACCOUNT, PartnerDataWindow::onBankAccountChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_BANKACCOUNT, PartnerDataWindow::onBankAccountChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_NAME, PartnerDataWindow::onPartnerNameChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_ZIP, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_CITY, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_PLACENAME, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_HOUSENUMBER, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COUNTRY, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_PLACETYPE, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_MAILING_COUNTRY, PartnerDataWindow::onAddressChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_TAXNUMBER, PartnerDataWindow::onTaxNumberChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_EUTAXNUMBER, PartnerDataWindow::onEuTaxNumberChanged),
  FXMAPFUNC(FX::SEL_CHANGED, PartnerDataWindow::ID_INPUT, PartnerDataWindow::onInputChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_ENTREPRENEUR, PartnerDataWindow::onEntrepreneurChanged),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_TO_MAILING, PartnerDataWindow::onCopyButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_ADDRESS, PartnerDataWindow::onCopyAddressButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_MAILING_ADDRESS, PartnerDataWindow::onCopylAddressButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_ALL_CSV, PartnerDataWindow::onCopyAllCSVButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_ALL_TEXT, PartnerDataWindow::onCopyAllTextButtonClicked),
  FXMAPFUNC(FX::SEL_CLIPBOARD_REQUEST, 0, PartnerDataWindow::onClipboardRequest),
  FXMAPFUNC(FX::SEL_CLIPBOARD_LOST, 0, PartnerDataWindow::onClipboardLost),
};

// The address fields share one handler, which works out for itself what changed. Closing the
// window by its frame is treated as Cancel. The clipboard entries use id 0 because FOX sends those
// messages to the window without an id of their own.
FXIMPLEMENT(PartnerDataWindow, PanelisedWindow, PartnerDataWindowMap, ARRAYNUMBER(PartnerDataWindowMap))

namespace {

// Shared by the check that reports errors and the destructor that clears them; both must use the
// same prefix.
const char* const CHECK_PREFIX = "PARTNER";

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

// Valid only for combo boxes whose item data are FXString objects, as in the language box; the
// address and payment boxes carry other data.
FX::FXString* dataText(const FX::FXComboBox* combo, FX::FXint index) {
  return static_cast<FX::FXString*>(combo->getItemData(index));
}

// Appends one entry per translator of the plug-ins, its language code as data.
class PE : public Plugin::PluginModuleEnumerator {
public:
  PE(FX::FXComboBox* combo) : combo(combo) {}
  // Plug-ins of other kinds are skipped. The enumerator is called once per module, so the count is
  // kept across calls.
  int enumerate(Plugin::PluginModule* module) override {
    Plugin::InvoiceTranslatorProviderPlugin* provider = dynamic_cast<Plugin::InvoiceTranslatorProviderPlugin*>(module);
    if (!provider) return 0;
    FX::FXObjectListOf<Plugin::InvoiceTranslator> translators;
    provider->getSupportedLanguages(&translators);
    for (FX::FXint i = 0; i < translators.no(); i++) {
      // The combo box doesn't own its item data, so each copied code lives until clearLanguages()
      // deletes it.
      combo->appendItem(translators[i]->title, new FX::FXString(translators[i]->id));
      count++;
    }
    // The extra row is for the default entry already in the list: two translators give three
    // visible rows.
    combo->setNumVisible(count + 1);
    return 0;
  }

private:
  FX::FXComboBox* combo;
  int count = 0;
};

FX::FXTextField* textField(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector id = 0) {
  return new FX::FXTextField(parent, 20, target, id,
                             FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_CENTER_Y);
}

// FXString::trim changes the string in place, so a copy is trimmed and the caller's text stays as
// it was.
FX::FXString trimmed(const FX::FXString& text) {
  FX::FXString copy = text;
  return copy.trim();
}

}

ItemDataTarget::ItemDataTarget(FX::FXString& value, FX::FXObject* target, FX::FXSelector selector)
    : FX::FXDataTarget(value, target, selector) {}

// Stores the code behind the chosen entry, not its visible text; an entry without data stores an
// empty string. The parameter hides the member of the same name, hence this->data.
long ItemDataTarget::onCmdValue(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(sender);
  if (combo && combo->getCurrentItem() >= 0 && type == DT_STRING) {
    const FX::FXString* text = dataText(combo, combo->getCurrentItem());
    *static_cast<FX::FXString*>(this->data) = text ? *text : FX::FXString();
  }
  // The message is forwarded after the field is written, so the receiver already sees the new
  // value. The message type is kept, which lets the window's map tell SEL_CHANGED from
  // SEL_COMMAND.
  if (target) target->tryHandle(this, FXSEL(FXSELTYPE(selector), message), data);
  return 1;
}

// Looks for the entry whose code equals the field and falls back to entry 0, the default language,
// when a stored code has no translator. The field itself keeps its value.
long ItemDataTarget::onUpdValue(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(sender);
  if (!combo || type != DT_STRING || combo->getNumItems() == 0) return 1;
  const FX::FXString& bound = *static_cast<FX::FXString*>(data);
  FX::FXint chosen = 0;
  for (FX::FXint i = 0; i < combo->getNumItems(); i++) {
    const FX::FXString* text = dataText(combo, i);
    if (text && *text == bound) {
      chosen = i;
      break;
    }
  }
  // FALSE suppresses the notification, so showing a value isn't taken for an edit by the user.
  if (combo->getCurrentItem() != chosen) combo->setCurrentItem(chosen, FALSE);
  return 1;
}

ChoiceTextTarget::ChoiceTextTarget(FX::FXString& value, FX::FXObject* target, FX::FXSelector selector)
    : FX::FXDataTarget(value, target, selector) {}

// An entry without item data stands for "none" and stores an empty string, whatever its label
// says. Other entries store their visible text, so the record holds a name here rather than an id.
long ChoiceTextTarget::onCmdValue(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(sender);
  if (combo && type == DT_STRING) {
    const FX::FXint current = combo->getCurrentItem();
    *static_cast<FX::FXString*>(this->data) =
        current >= 0 && combo->getItemData(current) ? combo->getItemText(current) : FX::FXString();
  }
  if (target) target->tryHandle(this, FXSEL(FXSELTYPE(selector), message), data);
  return 1;
}

// An empty field selects the first entry without data; any other field selects the entry with the
// same text that does carry data. If nothing matches, the selection is cleared with -1 instead of
// showing a wrong choice.
long ChoiceTextTarget::onUpdValue(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(sender);
  if (!combo || type != DT_STRING) return 1;
  const FX::FXString& bound = *static_cast<FX::FXString*>(data);
  FX::FXint chosen = -1;
  for (FX::FXint i = 0; i < combo->getNumItems() && chosen < 0; i++) {
    const bool none = !combo->getItemData(i);
    if (bound.empty() ? none : (!none && combo->getItemText(i) == bound)) chosen = i;
  }
  if (combo->getCurrentItem() != chosen) combo->setCurrentItem(chosen, FALSE);
  return 1;
}

// Kind 1 sets the entrepreneur flag; the other kind adds the wording to the name. The numbers come
// from the repair column in checkAll().
void EntrepreneurCorrector::execute(Message*, int) {
  if (kind == 1)
    window->markEntrepreneur();
  else
    window->nameEntrepreneur();
}

void CountryCorrector::execute(Message*, int) {
  window->takeCountryFromEUTaxNumber();
}

PartnerDataWindow::PartnerDataWindow() : messages(nullptr, this) {}

// The Partner exists from the start, with id -1, so that createGUI() can bind widgets to its
// fields. The real id is set in create().
PartnerDataWindow::PartnerDataWindow(TobrelWindow* mainWindow, PartnerListWindow* listWindow)
    : PanelisedWindow(mainWindow->mdiClient, FX::FXString(), nullptr, mainWindow->windowMenu, FX::MDI_TRACKING, 0, 0,
                      0, 0),
      partner(new Partner(-1)),
      mainWindow(mainWindow),
      listWindow(listWindow),
      messages(mainWindow, this) {
  setIcon(application(mainWindow)->icon_partner);
}

// The language strings must go while the combo box still exists, since its items hold the only
// pointers to them.
PartnerDataWindow::~PartnerDataWindow() {
  clearLanguages();
  if (mainWindow) PartnerCheckThread::clearErrors(this, mainWindow, CHECK_PREFIX, partner->getId());
  // A check still running finishes before its object goes; what it handed
  // over but was not delivered yet goes with it.
  if (checkThread) checkThread->join();
  checkThread.reset();
}

TobrelDatabase* PartnerDataWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

// Connects a widget to a field both ways and records it for showPartner(). The target keeps a
// reference to the field, so the Partner object must not be replaced while the widgets exist.
template <class Value>
void PartnerDataWindow::bind(FX::FXWindow* widget, Value& field, FX::FXSelector forward) {
  // Without a forward id the change is only stored.
  FX::FXDataTarget* target = targets.add(new FX::FXDataTarget(field, forward ? this : nullptr, forward));
  widget->setTarget(target);
  widget->setSelector(FX::FXDataTarget::ID_VALUE);
  bound.push_back(widget);
}

// Pushes the fields' values into the recorded widgets. One whose target was taken away, as
// create() does with the vendor box of an inactive own company, is skipped.
void PartnerDataWindow::showPartner() {
  // Asked of every target: a field the user typed into takes no update pass until Enter.
  for (FX::FXWindow* widget : bound)
    if (widget->getTarget()) widget->getTarget()->handle(widget, FXSEL(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE), nullptr);
}

// For boxes whose field holds the visible name. The box is recorded too, so showPartner() can move
// its selection after a repair or a copy.
void PartnerDataWindow::bindChoice(FX::FXComboBox* combo, FX::FXString& field, FX::FXSelector forward) {
  combo->setTarget(targets.add(new ChoiceTextTarget(field, this, forward)));
  combo->setSelector(FX::FXDataTarget::ID_VALUE);
  bound.push_back(combo);
}

// Builds the same rows for both addresses and then binds them to different fields. The seat's main
// parts forward ids that lead to onAddressChanged(); of the mailing address only the country does,
// because its country code has to follow the choice.
void PartnerDataWindow::buildAddress(FX::FXComposite* grid, bool seatAddress) {
  TobrelDatabase* db = database();
  Partner& p = *partner;
  EditorLayout::caption(grid, gettext("Irányítószám, Város:"));
  Address1* settlement = new Address1(grid);
  settlement->setLayoutHints(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  DBComboBox* country = static_cast<DBComboBox*>(settlement->getCountry());
  CatalogueChoosers::fill(country, db, Country::loadCountryList);
  CatalogueChoosers::fill(settlement->getCode(), db, Country::loadCodeList);
  EditorLayout::caption(grid, gettext("Cím:"));
  Address2* street = new Address2(grid);
  street->setLayoutHints(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  DBComboBox* placeType = static_cast<DBComboBox*>(street->getPlaceType());
  // Added before the database entries and without item data, so ChoiceTextTarget reads it as "no
  // place type".
  placeType->appendItem(gettext("[nincs]"));
  CatalogueChoosers::fill(placeType, db, PlaceType::getMap);
  placeType->setCurrentItem(0, FALSE);
  if (seatAddress) {
    seat = settlement;
    seatStreet = street;
    bind(settlement->getZip(), p.zip, ID_ZIP);
    bind(settlement->getCity(), p.city, ID_CITY);
    bindChoice(country, p.countryname, ID_COUNTRY);
    bind(street->getPlaceName(), p.placename, ID_PLACENAME);
    bindChoice(placeType, p.placetype, ID_PLACETYPE);
    bind(street->getHouseNumber(), p.housenumber, ID_HOUSENUMBER);
    bind(street->getBuilding(), p.building, ID_INPUT);
    bind(street->getStairway(), p.stairway, ID_INPUT);
    bind(street->getFloor(), p.floor, ID_INPUT);
    bind(street->getDoor(), p.door, ID_INPUT);
  } else {
    mailing = settlement;
    mailingStreet = street;
    bind(settlement->getZip(), p.lzip, ID_INPUT);
    bind(settlement->getCity(), p.lcity, ID_INPUT);
    bindChoice(country, p.lcountryname, ID_MAILING_COUNTRY);
    bind(street->getPlaceName(), p.lplacename, ID_INPUT);
    bindChoice(placeType, p.lplacetype, ID_INPUT);
    bind(street->getHouseNumber(), p.lhousenumber, ID_INPUT);
    bind(street->getBuilding(), p.lbuilding, ID_INPUT);
    bind(street->getStairway(), p.lstairway, ID_INPUT);
    bind(street->getFloor(), p.lfloor, ID_INPUT);
    bind(street->getDoor(), p.ldoor, ID_INPUT);
  }
}

// Builds the widgets around the Partner's fields, still without loaded values. loadData(),
// checkAll() and the copy commands use the pointers set here, so this must have run before them.
void PartnerDataWindow::createGUI(FX::FXComposite* page) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  Partner& p = *partner;
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);

  FX::FXGroupBox* state = new FX::FXGroupBox(content, gettext("Partner állapota"), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(state, FX::LAYOUT_FILL_X);
  // The row order must agree with the indexes used elsewhere, such as VENDOR and ENTREPRENEUR,
  // since the boxes are later fetched by those positions. The captions are translated when the
  // boxes are made.
  struct Flag { const char* text; FX::FXint* field; FX::FXSelector forward; } flagRow[FLAGS] = {
    {"aktív", &p.active, ID_INPUT}, {"eladó", &p.vendor, ID_INPUT},        {"egyéni vállalkozó", &p.entrepreneur, ID_ENTREPRENEUR},
    {"Alanyi mentes", &p.novat, ID_INPUT}, {"vevő", &p.buyer, ID_INPUT}, {"szállító", &p.contractor, ID_INPUT},
  };
  for (int i = 0; i < FLAGS; i++) {
    flags[i] = new FX::FXCheckButton(row, gettext(flagRow[i].text));
    flags[i]->setTarget(targets.add(new FlagTarget(*flagRow[i].field, this, flagRow[i].forward)));
    flags[i]->setSelector(FX::FXDataTarget::ID_VALUE);
    bound.push_back(flags[i]);
  }

  FX::FXGroupBox* basic = new FX::FXGroupBox(content, gettext("Alapadatok"), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* grid = EditorLayout::grid(basic);
  EditorLayout::caption(grid, gettext("Név:"));
  bind(name = textField(grid), p.name, ID_NAME);
  registrationLabel = EditorLayout::caption(grid, gettext("Cégjegyzékszám:"));
  bind(registration = textField(grid), p.companyregno, ID_INPUT);
  buildAddress(grid, true);

  FX::FXGroupBox* post = new FX::FXGroupBox(content, gettext("Levelezési cím"), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  new FX::FXButton(post, gettext("Alapadatok másolása"), nullptr, this, ID_COPY_TO_MAILING, FX::BUTTON_NORMAL);
  FX::FXMatrix* postGrid = EditorLayout::grid(post);
  EditorLayout::caption(postGrid, gettext("Név:"));
  bind(mailingName = textField(postGrid), p.lname, ID_INPUT);
  buildAddress(postGrid, false);

  FX::FXGroupBox* more = new FX::FXGroupBox(content, gettext("További adatok"), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* moreGrid = EditorLayout::grid(more);
  const char* captions[TEXTS] = {"Telefon:", "Email:", "Kapcsolattartó:", "Megjegyzés:"};
  FX::FXString* fields[TEXTS] = {&p.phone, &p.email, &p.contact, &p.comment};
  // The tax number and bank account rows are slipped in just before the comment, so they sit
  // between the contact and the comment on screen.
  for (int i = 0; i < TEXTS; i++) {
    if (i == COMMENT) {
      EditorLayout::caption(moreGrid, gettext("Adószám:"));
      taxnumber = new Taxnumber(moreGrid);
      taxnumber->setLayoutHints(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
      bind(taxnumber->getTaxnumber(), p.taxnr, ID_TAXNUMBER);
      bind(taxnumber->getEUTaxnumber(), p.eutaxnr, ID_EUTAXNUMBER);
      EditorLayout::caption(moreGrid, gettext("Bankszámlaszám:"));
      // This widget isn't bound by a data target; it reports to the window, and
      // onBankAccountChanged() copies its text into the partner.
      bankAccount = new BankAccountWidget(moreGrid, 1, this, ID_BANKACCOUNT, p.bankaccount);
      bankAccount->setLayoutHints(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
    }
    EditorLayout::caption(moreGrid, gettext(captions[i]));
    texts[i] = textField(moreGrid);
    // A comment is stored but schedules no check.
    bind(texts[i], *fields[i], i == COMMENT ? 0 : ID_INPUT);
  }
  EditorLayout::caption(moreGrid, gettext("Fizetési mód:"));
  payment = EditorLayout::chooser(moreGrid, "", nullptr, 0);
  // The blank entry has no item data, so choosing it stores an empty payment mode.
  payment->appendItem(" ");
  CatalogueChoosers::fill(payment, database(), PaymentMode::getMap);
  bindChoice(payment, p.payment, ID_INPUT);
  EditorLayout::caption(moreGrid, gettext("Számlázás nyelve:"));
  language = new FX::FXComboBox(moreGrid, 20, nullptr, 0,
                                FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  // No window is passed as the receiver, so a change of language is stored without scheduling a
  // check.
  language->setTarget(targets.add(new ItemDataTarget(p.language)));
  language->setSelector(FX::FXDataTarget::ID_VALUE);
  fillLanguages();

  checkButton = new FX::FXButton(getButtonRow(), gettext("Partner NAV ellenőrzése"), app->icon_checkpartner, this,
                                 ID_CHECK_PARTNER, FX::BUTTON_NORMAL | FX::ICON_BEFORE_TEXT | FX::LAYOUT_LEFT);
  // In FOX a menu pane is a top-level window of its own rather than a child laid out in this one,
  // so the members hold on to both panes. The inner pane has to exist before the cascade entry
  // that opens it.
  copyMenu.reset(new FX::FXMenuPane(this));
  new FX::FXMenuCommand(copyMenu.get(), gettext("&Cím (székhely)"), nullptr, this, ID_COPY_ADDRESS);
  new FX::FXMenuCommand(copyMenu.get(), gettext("&Levelezési cím"), nullptr, this, ID_COPY_MAILING_ADDRESS);
  new FX::FXMenuSeparator(copyMenu.get());
  copyAllMenu.reset(new FX::FXMenuPane(this));
  new FX::FXMenuCommand(copyAllMenu.get(), gettext("&CSV"), nullptr, this, ID_COPY_ALL_CSV);
  new FX::FXMenuCommand(copyAllMenu.get(), gettext("&Szöveg"), nullptr, this, ID_COPY_ALL_TEXT);
  new FX::FXMenuCascade(copyMenu.get(), gettext("&Minden ismert adat"), nullptr, copyAllMenu.get());
  new FX::FXMenuButton(getButtonRow(), gettext("Másolás\tMásolás vágólapra ..."), app->icon_editcopy, copyMenu.get(),
                       FX::FRAME_RAISED | FX::FRAME_THICK | FX::MENUBUTTON_DOWN | FX::ICON_BEFORE_TEXT | FX::LAYOUT_LEFT);
}

// Does nothing if the box was never built. The strings are deleted before clearItems(), which
// would lose the last pointers to them.
void PartnerDataWindow::clearLanguages() {
  if (!language) return;
  for (FX::FXint i = 0; i < language->getNumItems(); i++) delete dataText(language, i);
  language->clearItems();
}

// Entry 0 carries an empty code and stands for the default; ItemDataTarget falls back to it. One
// visible row is set first for the case that no plug-in offers a translator.
void PartnerDataWindow::fillLanguages() {
  clearLanguages();
  language->setNumVisible(1);
  language->appendItem(gettext("Alapértelmezett"), new FX::FXString());
  PE walk(language);
  static_cast<Tobrel*>(getApp())->enumeratePluginModules(&walk, FXMETACLASS(Plugin::InvoiceTranslatorProviderPlugin));
  language->setCurrentItem(0, FALSE);
}

// The id goes into the partner before anything is loaded, and a negative one means a new record.
// The message key is set before the final checkAll(), which returns at once without a key. Values
// are shown before the address widgets refresh, because these compose their text from what the
// fields contain.
void PartnerDataWindow::create() {
  partner->setId(id);
  PanelisedWindow::create();
  isNew = partner->getId() < 0;
  loadData();
  FX::FXCheckButton* vendor = flags[VENDOR];
  // Once an own company exists, the vendor box is hidden for partners that aren't one. With a
  // count of 0 it stays available, so the first own company can be marked.
  if (ownCompanies > 0 && partner->vendor != 1) {
    vendor->disable();
    vendor->hide();
  } else if (partner->vendor == 1 && partner->active != 1) {
    // Shown unticked; the partner keeps its flag.
    vendor->setTarget(nullptr);
    vendor->setCheck(FALSE);
    vendor->disable();
    vendor->hide();
  }
  setEntrepreneurLabel();
  messages.setKey("PNR", id);
  setTitle(partner->name.empty() ? getName() : partner->name);
  showPartner();
  seat->refresh();
  seatStreet->refresh();
  mailing->refresh();
  mailingStreet->refresh();
  checkAll();
}

// Defaults for a new partner are set before load() is called. The bank account has to be put into
// its input by hand, because showPartner() doesn't reach that widget.
void PartnerDataWindow::loadData() {
  TobrelDatabase* db = database();
  ownCompanies = CatalogueRecordStore::countOwnCompanies(db);
  if (isNew) {
    partner->novat = 0;
    partner->entrepreneur = 0;
    partner->active = 1;
    partner->contractor = 0;
    partner->buyer = 0;
  }
  partner->load(db);
  bankAccount->initBankAccountList(partner->bankAccounts.get(), partner->bankaccount);
  bankAccount->getbankaccountInput()->setText(partner->bankaccount);
}

FX::FXString PartnerDataWindow::getName() {
  return partner->name.empty() ? FX::FXString(gettext("Partner adatai"))
                               : FX::FXStringFormat(gettext("Partner [%s] adatai"), partner->name.text());
}

// Only the value 1 counts as an entrepreneur; an unset flag of -1 gets the company caption.
void PartnerDataWindow::setEntrepreneurLabel() {
  registrationLabel->setText(partner->entrepreneur == 1 ? gettext("Nyilvántartási szám:") : gettext("Cégjegyzékszám:"));
}

// Runs the partner's checks and gives each finding a field to focus and, where one exists, a
// repair. Returns 1 if messages.show() reports something, which keeps OK from saving, and 0
// otherwise, including when no key has been set yet.
int PartnerDataWindow::checkAll() {
  if (!messages.hasKey()) return 0;
  ListOfMessage found = partner->checkPartner(messages.getKey(), -1);
  FX::FXWindow* account = bankAccount->getbankaccountInput();
  // Repair 0 means none, 1 and 2 go to EntrepreneurCorrector as its kind, and 3 copies the country
  // from the EU tax number.
  struct Attachment { const char* code; FX::FXWindow* focus; int repair; } attachments[] = {
    {"NAME", name, 0},
    {"ENTREPRENEUR", flags[ENTREPRENEUR], 1},
    {"EPNAME", name, 2},
    {"EPREGNO", registration, 0},
    {"ZIPCODE", seat->getZip(), 0},
    {"CITY", seat->getCity(), 0},
    {"PLACENAME", seatStreet->getPlaceName(), 0},
    {"BANKACCOUNT", account, 0},
    {"MULTIPLEBANKACCOUNT", account, 0},
    {"LISTBANK", account, 0},
    {"TAXNUMBER", taxnumber->getTaxnumber(), 0},
    {"FOREIGNTAXNUMBER", taxnumber->getTaxnumber(), 0},
    {"EUTAXNUMBER", taxnumber->getEUTaxnumber(), 0},
    {"COUNTRYEUTAXNR", taxnumber->getEUTaxnumber(), 3},
  };
  for (FX::FXint i = 0; i < found.no(); i++) {
    Message* message = found[i];
    for (const Attachment& a : attachments) {
      // The PARTNER_ prefix keeps similar codes apart: PARTNER_EPNAME doesn't contain
      // PARTNER_NAME, so it reaches its own row. The first match wins, and a message without a
      // match is shown with no focus or repair.
      if (!message->code.contains(FX::FXString("PARTNER_") + a.code)) continue;
      message->focusEvent = messages.focusOn(a.focus);
      if (a.repair == 1 || a.repair == 2) message->repairEvent = messages.keep(new EntrepreneurCorrector(this, a.repair));
      if (a.repair == 3) message->repairEvent = messages.keep(new CountryCorrector(this));
      break;
    }
  }
  return messages.show(found) ? 1 : 0;
}

// The flag is set behind the check box's back, so the caption and the widgets are brought up to
// date here.
void PartnerDataWindow::markEntrepreneur() {
  partner->entrepreneur = 1;
  setEntrepreneurLabel();
  showPartner();
  proposeCheckAll();
}

// Appends the translated wording to the name: "Minta" becomes "Minta egyéni vállalkozó" in the
// untranslated text.
void PartnerDataWindow::nameEntrepreneur() {
  partner->name += gettext(" egyéni vállalkozó");
  showPartner();
  proposeCheckAll();
}

// The first two letters of the EU tax number are the country prefix, taken in upper case: "de123"
// gives DE. If the code list doesn't know the prefix, the country stays as it is and only the
// display and check are renewed.
void PartnerDataWindow::takeCountryFromEUTaxNumber() {
  FX::FXString code = partner->eutaxnr.left(2);
  code.upper();
  // Greek EU tax numbers begin with EL, while the ISO country code is GR.
  if (code == "EL") code = "GR";
  DBComboBox* codes = seat->getCode();
  const FX::FXint entry = codes->getItemIndexByDataText(code);
  if (entry >= 0) {
    partner->countrycode = code;
    codes->setCurrentItem(entry, FALSE);
    const int* countryId = static_cast<const int*>(codes->getItemData(entry));
    partner->t_country_1 = countryId ? *countryId : -1;
    DBComboBox* countries = static_cast<DBComboBox*>(seat->getCountry());
    // The code and name lists are separate boxes, so the entry is found by the country's id
    // instead of its position.
    const FX::FXint shown = countries->getItemIndexByDataValue(partner->t_country_1);
    countries->setCurrentItem(shown, FALSE);
    // The name has to be stored as well: showPartner() selects the country by this text and would
    // otherwise put the old one back.
    if (shown >= 0) partner->countryname = countries->getItemText(shown);
  }
  showPartner();
  proposeCheckAll();
}

// Both parts are refreshed first so that the text reflects the current fields. The space is added
// only after a non-empty settlement, and the result is trimmed in case the street is empty.
FX::FXString PartnerDataWindow::getAddress(Address1* settlement, Address2* street) {
  settlement->refresh();
  street->refresh();
  FX::FXString line = settlement->getAddress();
  if (!line.empty()) line += " ";
  line += street->getAddress();
  return trimmed(line);
}

// Tabbed output has values only; the other form puts a translated label before each value and a
// line break after it. Empty values are dropped together with label and separator, and the last
// value is followed by a separator too.
FX::FXString PartnerDataWindow::getAllData(bool tabbed) {
  FX::FXString all;
  const FX::FXString separator = tabbed ? "\t" : "\n";
  auto add = [&](const char* label, const FX::FXString& value) {
    const FX::FXString shown = trimmed(value);
    if (shown.empty()) return;
    if (!tabbed) all += gettext(label);
    all += shown + separator;
  };
  const Partner& p = *partner;
  add("Név: ", p.name);
  add(p.entrepreneur == 1 ? "Nyilvántartási szám: " : "Cégjegyzékszám: ", p.companyregno);
  add("Adószám: ", p.taxnr);
  add("Közösségi adószám: ", p.eutaxnr);
  add("Bankszámlaszám: ", p.bankaccount);
  add("Székhely: ", getAddress(seat, seatStreet));
  add("Levelezési cím: ", getAddress(mailing, mailingStreet));
  add("Telefonszám: ", p.phone);
  add("Email cím: ", p.email);
  add("Kapcsolattartó személy: ", p.contact);
  add("Megjegyzés: ", p.comment);
  return all;
}

// The window may be gone once close() returns, so callers do nothing afterwards but return.
void PartnerDataWindow::onClose() {
  messages.clear();
  close(TRUE);
}

bool PartnerDataWindow::checkRunning() const {
  return checkThread && checkThread->running();
}

// A click during a running tax number check is swallowed. The partner is stored before the base
// class handles OK, so a failed save leaves the window open with the input intact. If the check
// found problems, the user may leave without saving or stay.
long PartnerDataWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (checkRunning()) return 1;
  if (checkAll() == 0) {
    if (!partner->store(database())) {
      reportFailedSave(this);
      return 0;
    }
    PanelisedWindow::onOkButtonClicked(sender, selector, data);
    onClose();
    return 1;
  }
  if (quitWithoutSaving(this, gettext("Érvénytelen Partneradatok! (figyelmeztetés)"), gettext("\nÍgy a Partner nem menthető!"))) {
    onClose();
    return 1;
  }
  return 0;
}

// Reached from the Cancel button and from closing the window's frame; both are ignored while a
// check is running, because the worker still refers to this window.
long PartnerDataWindow::onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (checkRunning()) return 1;
  PanelisedWindow::onCancelButtonClicked(sender, selector, data);
  onClose();
  return 1;
}

// Checks the number as it stands in the field, saved or not. Only one check runs at a time.
long PartnerDataWindow::onCheckPartnerClicked(FX::FXObject*, FX::FXSelector, void*) {
  if (checkRunning()) return 1;
  const FX::FXString number = taxnumber->getTaxnumber()->getText();
  PartnerCheckThread* started = new PartnerCheckThread(
      getApp(), mainWindow, this, number, CHECK_PREFIX, partner->getId(),
      FX::FXStringFormat(gettext("A partner adószáma (%s) szerepel a következő NAV adatbázisban: \n   "), number.text()),
      FX::FXStringFormat(gettext("Partner adatai: Adószám\n%s"), number.text()));
  // The earlier thread has already finished, as checked above, so the join is short; it comes
  // before the old object is replaced.
  if (checkThread) checkThread->join();
  checkThread.reset(started);
  checkThread->start();
  return 1;
}

// Takes the text from the message or, if that is null, from the input. The new number also goes to
// the first account with a stored id: with ids -1, 7 and 9 only account 7 is touched, and it is
// marked as changed only if the text differs.
long PartnerDataWindow::onBankAccountChanged(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXString text = data ? static_cast<const char*>(data) : bankAccount->getbankaccountInput()->getText().text();
  partner->bankaccount = text;
  BankAccounts& accounts = *partner->bankAccounts;
  for (FX::FXint i = 0; i < accounts.no(); i++) {
    BankAccount* account = accounts[i];
    if (account->t_bankaccount_id < 0) continue;
    if (account->bankaccount != text) {
      account->bankaccount = text;
      account->bankaccountChanged = true;
    }
    break;
  }
  proposeCheckAll();
  return 1;
}

long PartnerDataWindow::onPartnerNameChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

// Compares the composed address before and after a refresh, so a message that changes nothing
// causes no check. The field was already written by its data target when this runs; what is left
// is to derive the country's code and id.
long PartnerDataWindow::onAddressChanged(FX::FXObject*, FX::FXSelector, void*) {
  // The selected country's id leads to its entry in the code list, whose text is the code. With no
  // selection or no id, both outputs keep their values.
  auto countryOf = [](Address1* settlement, FX::FXString& code, FX::FXint& countryId) {
    DBComboBox* countries = static_cast<DBComboBox*>(settlement->getCountry());
    const FX::FXint current = countries->getCurrentItem();
    if (current < 0) return;
    const int* id = static_cast<const int*>(countries->getItemData(current));
    if (!id) return;
    const FX::FXint entry = settlement->getCode()->getItemIndexByDataValue(*id);
    if (entry >= 0) code = settlement->getCode()->getItemText(entry);
    countryId = *id;
  };
  const FX::FXString before = seat->getAddress() + seatStreet->getAddress();
  seat->refresh();
  seatStreet->refresh();
  if (before != seat->getAddress() + seatStreet->getAddress()) {
    countryOf(seat, partner->countrycode, partner->t_country_1);
    // Checked at once, not scheduled as for the other fields.
    checkAll();
  }
  // Only the settlement part is compared, since it holds the country box and nothing else is
  // derived for the mailing address.
  const FX::FXString mailingBefore = mailing->getAddress();
  mailing->refresh();
  if (mailingBefore != mailing->getAddress()) countryOf(mailing, partner->lcountrycode, partner->t_country_2);
  return 1;
}

long PartnerDataWindow::onTaxNumberChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long PartnerDataWindow::onEuTaxNumberChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long PartnerDataWindow::onInputChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

// The data target has stored the flag by now, so the caption can be chosen from the partner
// itself.
long PartnerDataWindow::onEntrepreneurChanged(FX::FXObject*, FX::FXSelector, void*) {
  setEntrepreneurLabel();
  proposeCheckAll();
  return 1;
}

// The copy is made between fields of the partner, so the mailing widgets show it only after
// showPartner().
long PartnerDataWindow::onCopyButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  partner->copyAddressToMailingAddress();
  showPartner();
  return 1;
}

// Hands the text to the clipboard helper, which keeps it for the requests that arrive later in
// onClipboardRequest().
void PartnerDataWindow::offer(const FX::FXString& text) { clipboard.offer(this, text); }

long PartnerDataWindow::onCopyAddressButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  offer(getAddress(seat, seatStreet));
  return 1;
}

// A partner without a mailing address gets its seat address copied instead.
long PartnerDataWindow::onCopylAddressButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString post = getAddress(mailing, mailingStreet);
  offer(post.empty() ? getAddress(seat, seatStreet) : post);
  return 1;
}

long PartnerDataWindow::onCopyAllCSVButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  offer(getAllData(true));
  return 1;
}

long PartnerDataWindow::onCopyAllTextButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  offer(getAllData(false));
  return 1;
}

// Code page 1250 contains the Hungarian letters ő and ű, which Latin-1 lacks.
long PartnerDataWindow::onClipboardRequest(FX::FXObject*, FX::FXSelector, void* data) {
  FX::FXCP1250Codec codec;
  clipboard.answer(this, static_cast<const FX::FXEvent*>(data), codec);
  return 1;
}

// Sent by FOX when another owner takes the clipboard; the kept text has no further use then.
long PartnerDataWindow::onClipboardLost(FX::FXObject*, FX::FXSelector, void*) {
  clipboard.clear();
  return 1;
}

}
