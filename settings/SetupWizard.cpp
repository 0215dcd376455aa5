/*
 * Guides the user through four pages that collect the company's data, the kind of database and a
 * few basic settings. The controls write through data targets straight into the company record,
 * the settings object and the wizard's own fields, so moving between pages copies nothing. When
 * the wizard is finished, execute stores the company and the settings first and only then applies
 * the chosen database kind, which may empty and refill the tables. runAtStartUp repeats the wizard
 * until it is finished or the user quits the program.
 */
#include "SetupWizard.h"

#include "Address.h"
#include "DBComboBox.h"
#include "DBTransaction.h"
#include "FXComboBox.h"
#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "FXPrompt.h"
#include "FXWindowHeader.h"
#include "FileIterator.h"
#include "LookupTables.h"
#include "PairLoader.h"
#include "Taxnumber.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <fxkeys.h>
#include <libintl.h>
#include <memory>

namespace Korvane {

// Next and Back are taken over from FXWizard so that the focus can be placed after the page has
// changed; key presses are caught before the base class hands them to the focused widget.
FXDEFMAP(SetupWizard) SetupWizardMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, SetupWizard::ID_REGNO_TITLE, SetupWizard::flipRegNoTitle),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWizard::ID_NEXT, SetupWizard::onCmdNext),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWizard::ID_BACK, SetupWizard::onCmdBack),
  FXMAPFUNC(FX::SEL_KEYPRESS, 0, SetupWizard::onKeyPress),
};

FXIMPLEMENT(SetupWizard, FX::FXWizard, SetupWizardMap, ARRAYNUMBER(SetupWizardMap))

FXDEFMAP(SetupWizard::TestModeTarget) TestModeTargetMap[] = {
  FXMAPFUNCS(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, FX::FXDataTarget::ID_LAST,
             SetupWizard::TestModeTarget::onCmdFromWidget),
  FXMAPFUNCS(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, FX::FXDataTarget::ID_LAST,
             SetupWizard::TestModeTarget::onUpdToWidget),
};

// The mapped range from ID_VALUE to ID_LAST includes ID_OPTION plus a number, which is what the
// radio buttons on the database page send.
FXIMPLEMENT(SetupWizard::TestModeTarget, FX::FXDataTarget, TestModeTargetMap, ARRAYNUMBER(TestModeTargetMap))

namespace {

// Used only for the "(2/4)" part of the page headings, so it has to be changed together with the
// pages made in createGUI.
const int PAGE_COUNT = 4;
const FX::FXuint FIELD = FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN;
const FX::FXuint WIZARD_DECOR = FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE;

// Lists the catalogues of the test data folder in the combo and the map.
class SQLProcessor : public FileIterator {
public:
  // The combo and the map are only referred to, so both must outlive the run.
  SQLProcessor(const FX::FXString& folder, FX::FXComboBox* combo, std::map<FX::FXString, FX::FXString>& files)
      : FileIterator(folder, "product_*.sql"), combo(combo), files(files) {}

  // The title is both the combo item and the key that leads back to the file in fillTestData. Two
  // files with the same title share one map entry, and the later path replaces the earlier one.
  int processFile(FX::FXString folder, FX::FXString name) override {
    const FX::FXString path = folder + name;
    const FX::FXString title = SetupWizard::getFileTitle(path);
    combo->appendItem(title);
    files[title] = path;
    return 1;
  }

private:
  FX::FXComboBox* combo;
  std::map<FX::FXString, FX::FXString>& files;
};

// With two fixed columns the children fill the matrix row by row, so callers must add a label and
// then its field each time.
FX::FXMatrix* labelledRows(FX::FXComposite* parent) {
  return new FX::FXMatrix(parent, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
}

// A label that breaks its text into lines to fit the page's width.
FX::FXText* wrappedLabel(FX::FXComposite* parent, const FX::FXString& text, int lines) {
  FX::FXApp* app = parent->getApp();
  // The height is fixed from the number of lines: two lines at a font height of 15 give 32 pixels.
  // The scroll bars are off, so a translation that needs more lines than the caller allowed is cut
  // off.
  FX::FXText* label = new FX::FXText(parent, nullptr, 0,
                                     FX::TEXT_READONLY | FX::TEXT_WORDWRAP | FX::VSCROLLER_NEVER | FX::HSCROLLER_NEVER |
                                         FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT,
                                     0, 0, 0, lines * app->getNormalFont()->getFontHeight() + 2, 0, 0, 0, 0);
  label->setText(text);
  label->setBackColor(app->getBaseColor());
  return label;
}

FX::FXLabel* rowLabel(FX::FXComposite* parent, const FX::FXString& text) {
  return new FX::FXLabel(parent, text, nullptr, FX::LABEL_NORMAL | FX::LAYOUT_CENTER_Y);
}

// The first widget under `window`, in tab order, that takes typed input.
FX::FXWindow* firstInput(FX::FXWindow* window) {
  // Searches depth first in child order, so the text field inside a combo box or an address row is
  // found too. A hidden child is skipped with everything under it, which leaves out the pages not
  // on view. A disabled input is passed over, and the result is null when nothing is left.
  for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
    if (!child->shown()) continue;
    if (child->isMemberOf(FXMETACLASS(FX::FXTextField)) || child->isMemberOf(FXMETACLASS(FX::FXCheckButton)) ||
        child->isMemberOf(FXMETACLASS(FX::FXRadioButton))) {
      if (child->isEnabled()) return child;
      continue;
    }
    if (FX::FXWindow* inside = firstInput(child)) return inside;
  }
  return nullptr;
}

}

SetupWizard::SetupWizard(FX::FXWindow* owner)
    : FX::FXWizard(owner, "", nullptr, WIZARD_DECOR, 0, 0, 650, 500, 10, 10, 10, 10, 10, 10) {
  createGUI();
}

SetupWizard::SetupWizard(FX::FXApp* app)
    : FX::FXWizard(app, "", nullptr, WIZARD_DECOR, 0, 0, 650, 500, 10, 10, 10, 10, 10, 10) {
  createGUI();
}

SetupWizard::~SetupWizard() {}

Tobrel* SetupWizard::application() const {
  // The cast is unchecked: the wizard can only run under a Tobrel application.
  return static_cast<Tobrel*>(getApp());
}

void SetupWizard::bind(FX::FXWindow* widget, FX::FXDataTarget* target) {
  // FOX widgets do not delete their targets, so the target is also registered with the wizard.
  targets.add(target);
  widget->setTarget(target);
  widget->setSelector(FX::FXDataTarget::ID_VALUE);
}

// Pages appear in the order in which they are made, because each becomes the next child of the
// wizard's container. The caller passes the untranslated format, which must keep its two %d
// places: page number first, then page count.
FX::FXVerticalFrame* SetupWizard::page(int number, const char* format) {
  FX::FXVerticalFrame* made = new FX::FXVerticalFrame(getContainer(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                      0, 0, 0, 0, 0, 0, 0, 0, 8, 8);
  new FXExt::FXWindowHeader(made, FX::FXStringFormat(gettext(format), number, PAGE_COUNT), nullptr);
  return made;
}

void SetupWizard::createGUI() {
  Tobrel* app = application();
  setTitle(gettext("Beállítás varázsló"));
  setIcon(app->icon_settings);
  setImage(app->wizardImage);
  retreatButton()->setText(gettext("< &Vissza"));
  advanceButton()->setText(gettext("&Tovább >"));
  finishButton()->setText(gettext("&Befejezés"));
  cancelButton()->setText(gettext("&Mégsem"));

  FX::FXVerticalFrame* first = page(1, "(%d/%d) Első indítás");
  new FX::FXLabel(first, gettext("Üdvözöljük a Zentrik Korvane számlázó programban!"), nullptr, FX::LABEL_NORMAL);
  FX::FXText* welcome = new FX::FXText(first, nullptr, 0,
                                       FX::TEXT_READONLY | FX::TEXT_WORDWRAP | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  welcome->setText(gettext("A következő képernyőkön olyan alapvető adatokat fogunk bekérni Öntől, amelyek a "
                           "program használatához nélkülözhetetlenek."));
  welcome->setBackColor(getApp()->getBaseColor());

  createKindPage(page(2, "(%d/%d) Adatbázis jellege"));
  createCompanyPage(page(3, "(%d/%d) Cégadatok"));
  createSettingsPage(page(4, "(%d/%d) Beállítások"));

  // The controls are already bound to the fields of this record, so the loaded values reach them
  // at the next GUI update without being set one by one.
  company.id = app->settings->getOwnerId();
  company.load(app->getDB());
  // No command comes from the check box when the record is loaded, so the label is set by hand.
  // This must follow both the making of the company page, which sets registrationLabel, and the
  // load.
  handle(this, FXSEL(FX::SEL_COMMAND, ID_REGNO_TITLE), &company.entrepreneur);
}

void SetupWizard::createKindPage(FX::FXComposite* page) {
  Tobrel* app = application();
  new FX::FXLabel(page, gettext("Válassza ki, hogy milyen adatbázist szeretne!"), nullptr, FX::LABEL_NORMAL);
  // Both radio buttons share this target and carry their kind in the selector, which is why they
  // are not connected through bind, as that would set ID_VALUE.
  TestModeTarget* kind = new TestModeTarget(databaseKind, this);
  targets.add(kind);
  new FX::FXRadioButton(page, gettext("Éles adatbázis (tényleges számlázás)"), kind,
                        FX::FXDataTarget::ID_OPTION + LIVE_DATABASE);
  new FX::FXRadioButton(page, gettext("Teszt adatbázis (program kipróbálása)"), kind,
                        FX::FXDataTarget::ID_OPTION + TEST_DATABASE);
  FX::FXGroupBox* group = new FX::FXGroupBox(page, gettext("Tesztadatok kiválasztása"),
                                             FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  new FX::FXLabel(group, gettext("Termék-, szolgáltatás-, szettkatalógus:"), nullptr, FX::LABEL_NORMAL);
  FXExt::FXComboBox* combo = new FXExt::FXComboBox(group, 30, nullptr, 0,
                                                   FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                       FX::LAYOUT_FILL_X);
  catalogueCombo = combo;
  // Running the iterator fills the combo and catalogueFiles together.
  SQLProcessor(app->dataFolder + "testdata/", combo, catalogueFiles).run();
  // Three catalogues make a list of three rows, twenty-five a list of ten that scrolls.
  combo->setNumVisible(combo->getNumItems() < 10 ? combo->getNumItems() : 10);
  bind(combo, new FX::FXDataTarget(chosenCatalogue));
  // The target refers to this field, so setting it after the buttons were made still selects the
  // right one. onUpdToWidget also sees the change and runs doAction if the kind differs from the
  // last one handled.
  databaseKind = app->settings->isLiveDB() ? LIVE_DATABASE : TEST_DATABASE;
}

void SetupWizard::createCompanyPage(FX::FXComposite* page) {
  Tobrel* app = application();
  FX::FXMatrix* rows = labelledRows(page);
  rowLabel(rows, gettext("Cégnév:"));
  bind(new FX::FXTextField(rows, 30, nullptr, 0, FIELD), new FX::FXDataTarget(company.name));
  new FX::FXLabel(page,
                  gettext("Figyeljen arra, hogy a mező tartalmazza:\n- a cég nevét,\n- vállalkozási formáját (Kft, Bt, "
                          "egyéni vállakozó, stb)!"),
                  app->icon_warning, FX::LABEL_NORMAL | FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT);
  FX::FXHorizontalFrame* flags = new FX::FXHorizontalFrame(page, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0);
  // After storing the tick, the target sends ID_REGNO_TITLE to the wizard, so the registration
  // label changes at once.
  bind(new FX::FXCheckButton(flags, gettext("Egyéni vállalkozó")),
       new FX::FXDataTarget(company.entrepreneur, this, ID_REGNO_TITLE));
  bind(new FX::FXCheckButton(flags, gettext("Alanyi adómentes")), new FX::FXDataTarget(company.novat));

  FX::FXGroupBox* seat = new FX::FXGroupBox(page, gettext("Székhely"), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE |
                                                                           FX::LAYOUT_FILL_X);
  new FX::FXLabel(seat, gettext("Irányítószám, Város:"), nullptr, FX::LABEL_NORMAL);
  Address1* town = new Address1(seat);
  bind(town->getZip(), new FX::FXDataTarget(company.zip));
  bind(town->getCity(), new FX::FXDataTarget(company.city));
  // The cast is unchecked, so Address1 must hand out a DBComboBox here; the same holds for the
  // place type of Address2 below.
  DBComboBox* country = static_cast<DBComboBox*>(town->getCountry());
  PairLoader countries;
  Country::loadCountryList(app->getDB(), &countries);
  country->setItems(countries.pairs);
  country->setDataText("");
  bind(country, new FX::FXDataTarget(company.country));

  wrappedLabel(seat, gettext("Közterület név, típus, házszám, (épület, lépcsőház, emelet, ajtó ):"), 2);
  Address2* street = new Address2(seat);
  bind(street->getPlaceName(), new FX::FXDataTarget(company.placename));
  DBComboBox* placeType = static_cast<DBComboBox*>(street->getPlaceType());
  PairLoader placeTypes;
  PlaceType::getMap(app->getDB(), &placeTypes);
  placeType->setItems(placeTypes.pairs);
  placeType->setDataText("");
  bind(placeType, new FX::FXDataTarget(company.placetype));
  bind(street->getHouseNumber(), new FX::FXDataTarget(company.housenumber));
  bind(street->getBuilding(), new FX::FXDataTarget(company.building));
  bind(street->getStairway(), new FX::FXDataTarget(company.stairway));
  bind(street->getFloor(), new FX::FXDataTarget(company.floor));
  bind(street->getDoor(), new FX::FXDataTarget(company.door));

  rows = labelledRows(page);
  rowLabel(rows, gettext("Adószám:"));
  Taxnumber* tax = new Taxnumber(rows);
  tax->setLayoutHints(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  bind(tax->getTaxnumber(), new FX::FXDataTarget(company.taxnr));
  bind(tax->getEUTaxnumber(), new FX::FXDataTarget(company.eutaxnr));
  rowLabel(rows, gettext("Bankszámlaszám:"));
  bind(new FX::FXTextField(rows, 30, nullptr, 0, FIELD), new FX::FXDataTarget(company.bankaccount));
  // Kept in a member because flipRegNoTitle swaps its text between the sole trader's and the
  // company's wording.
  registrationLabel = rowLabel(rows, gettext("Cégjegyzékszám:"));
  bind(new FX::FXTextField(rows, 30, nullptr, 0, FIELD), new FX::FXDataTarget(company.companyregno));
}

// These controls change the shared settings object while the user types; the settings are saved
// only when execute sees the wizard finished.
void SetupWizard::createSettingsPage(FX::FXComposite* page) {
  Tobrel* app = application();
  TobrelSettings* settings = app->settings;
  FX::FXMatrix* rows = labelledRows(page);
  rowLabel(rows, gettext("Számlaszám utótag:"));
  bind(new FX::FXTextField(rows, 4, nullptr, 0, FX::TEXTFIELD_NORMAL), new FX::FXDataTarget(settings->referenceSuffix));
  rowLabel(rows, gettext("Alapértelmezett nyomtató:"));
  FXExt::FXPrinterList* printers = new FXExt::FXPrinterList(rows, 25, nullptr, 0,
                                                            FX::COMBOBOX_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                                FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  bind(printers, settings->DefaultPrinter->getDataTarget());
  rowLabel(rows, gettext("Kezdő számlasorszám:"));
  FX::FXSpinner* first = new FX::FXSpinner(rows, 4, nullptr, 0, FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  first->setRange(1, 10000);
  bind(first, new FX::FXDataTarget(settings->startInvoiceNumber));
  new FX::FXLabel(page,
                  gettext("A program készítője a rosszul megadott kezdő sorszámból\nadódó hibáért nem tud "
                          "felelősséget vállalni!"),
                  app->icon_warning, FX::LABEL_NORMAL | FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT);
}

// Returns 0 on Cancel without storing anything. Otherwise the result is 1 even if the user
// declines the database change or it fails, since the company and the settings have been stored by
// then.
FX::FXuint SetupWizard::execute(FX::FXuint placement) {
  if (!FX::FXWizard::execute(placement)) return 0;
  Tobrel* app = application();
  company.save(app->getDB());
  app->settings->RunWizard->setValue(false);
  app->settings->save();
  applyDatabaseKind();
  return 1;
}

void SetupWizard::applyDatabaseKind() {
  Tobrel* app = application();
  // A live database is never touched here: asking for test data only brings a warning, and asking
  // for live needs no work. On a test database either choice needs a confirmation, because both
  // delete existing records; answering no leaves the data and the mode alone.
  if (app->settings->isLiveDB()) {
    if (databaseKind & TEST_DATABASE) {
      FXExt::FXPrompt::warning(this, FX::MBOX_OK, gettext("Adatbázis feltöltése"), "%s",
                               gettext("A tesztadatokat nem töltöttem be, mivel éles rendszer adataira nem lehet "
                                       "rátölteni!"));
    }
    return;
  }
  if (databaseKind & TEST_DATABASE) {
    if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Tesztadatok létrehozása"), "%s",
                                  gettext("Biztosan létre akarja hozni a tesztadatbázist?\nA tesztadatbázis "
                                          "létrehozásakor a régi adatok törlődnek!")) == FX::MBOX_CLICKED_YES) {
      fillTestData();
    }
  } else if (databaseKind & LIVE_DATABASE) {
    if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Adatbázis élesítése"), "%s",
                                  gettext("Biztosan élesíteni akarja a rendszert?\nA tesztadatokat töröljük a "
                                          "rendszerből.")) == FX::MBOX_CLICKED_YES) {
      switchToLive();
    }
  }
}

void SetupWizard::fillTestData() {
  Tobrel* app = application();
  TobrelSettings* settings = app->settings;
  TobrelDatabase* db = app->getDB();
  app->beginWaitCursor();
  {
    // Errors of the scripts are warnings: what ran is kept.
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // The old records have to go before the scripts run, or the deletes would take the new test
    // data with them.
    resetData(db);
    settings->setDBModeTest();
    const FX::FXString folder = app->dataFolder + "testdata/";
    app->executeSQLFromFile(folder + "partner.sql");
    // The combo gives a title, and the map turns it back into a path. If no catalogue matches,
    // only the partners are loaded.
    auto chosen = catalogueFiles.find(chosenCatalogue);
    if (chosen != catalogueFiles.end() && !chosen->second.empty()) app->executeSQLFromFile(chosen->second);
    // Both counts are set after the scripts, when the new records are in place.
    settings->setPSSCount();
    settings->setPartnerCount();
    transaction->commit();
  }
  app->endWaitCursor();
}

// Empties the test data and sets live mode as one unit. Each step runs only if the one before it
// succeeded, and `done` becomes true only after the commit; any other way out rolls back and ends
// in the error message.
void SetupWizard::switchToLive() {
  Tobrel* app = application();
  TobrelSettings* settings = app->settings;
  TobrelDatabase* db = app->getDB();
  app->beginWaitCursor();
  FX::FXString error;
  bool done = false;
  {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    if (!transaction->isStarted()) {
      error = gettext("az adatbázis nem kezdett tranzakciót");
    } else if (resetData(db, &error)) {
      settings->setDBModeLive();
      // setDBModeLive gives no result here, so the mode is read back to find out whether the
      // change was taken.
      if (!settings->isLiveDB()) error = gettext("az adatbázis nem fogadta el az éles mód beállítását");
      else if (!transaction->commit()) error = gettext("az adatbázis nem fogadta el a módosításokat");
      else done = true;
    }
    if (!done) transaction->rollback();
  }
  // Needed after a rollback as well as after a commit, so that the counts are set from the state
  // the database ended up in.
  settings->setPSSCount();
  settings->setPartnerCount();
  app->endWaitCursor();
  if (!done) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Adatbázis élesítése"),
                           gettext("Az adatbázis élesítése nem sikerült, az adatbázis teszt adatbázis maradt.\n"
                                   "Az adatbázis hibaüzenete: %s"),
                           error.text());
  }
}

// Deletes the catalogue, the invoices, the inventory and every partner whose vendor flag is not 1;
// a missing flag counts as 0. It opens no transaction of its own, so the caller must hold one if
// the deletes are to be undone together.
bool SetupWizard::resetData(TobrelDatabase* db, FX::FXString* error) {
  // Partners made by scripts or imports may have no vendor flag at all.
  static const char* const statements[] = {
    "delete from t_partner where coalesce(vendor, 0)!=1", "delete from t_product;", "delete from t_suite;",
    "delete from t_suiteitem;", "delete from t_service;", "delete from t_invoice;", "delete from t_invoiceitem;",
    "delete from t_inventory;",
  };
  bool done = true;
  for (const char* statement : statements) {
    FX::FXString failure;
    // runScript stands before the test of `done`, so the remaining statements still run after a
    // failure while only the first message is kept. If t_suite and t_invoice both fail, the caller
    // gets the message for t_suite.
    if (db->runScript(statement, true, failure) != 0 && done) {
      done = false;
      if (error) *error = failure;
    }
  }
  return done;
}

// Takes the title from the first line of the file, looking at no more than its first 1000 bytes.
// "-- Title: Books" gives "Books". The result is empty when the file cannot be opened or that line
// has no marker.
FX::FXString SetupWizard::getFileTitle(const FX::FXString& path) {
  static const char marker[] = "Title: ";
  FX::FXString head;
  FX::FXFile file;
  if (file.open(path, FX::FXIO::Reading)) {
    char buffer[1000];
    const FX::FXival read = file.readBlock(buffer, sizeof buffer);
    // The buffer has no terminating zero, so the text is taken by the number of bytes read.
    if (read > 0) head.assign(buffer, FX::FXint(read));
  }
  const FX::FXint end = head.find('\n');
  const FX::FXString line = end < 0 ? head : head.left(end);
  const FX::FXint at = line.find(marker);
  if (at < 0) return FX::FXString();
  // sizeof counts the marker's terminating zero, hence the minus one: with the marker at 3, the
  // title starts at 3 + 8 - 1 = 10. The length asked for is more than what remains, and mid cuts
  // it to fit.
  FX::FXString title = line.mid(at + FX::FXint(sizeof marker) - 1, line.length());
  // Files with Windows line ends leave a carriage return behind, because the line was cut at the
  // newline only.
  title.substitute("\r", "");
  return title.trim();
}

void SetupWizard::runAtStartUp(FX::FXWindow* owner) {
  TobrelSettings* settings = static_cast<Tobrel*>(owner->getApp())->settings;
  // The wizard runs when no owner is recorded yet or when the setting asks for it; execute clears
  // that setting once the wizard was finished.
  if (settings->getOwnerId() != 0 && !settings->RunWizard->getValue()) return;
  SetupWizard* wizard = new SetupWizard(owner);
  // The same wizard object is shown again after a Cancel, so what the user has entered is still
  // there.
  while (!wizard->execute(FX::PLACEMENT_SCREEN)) {
    const FX::FXuint answer = FXExt::FXPrompt::error(
        owner, FX::MBOX_QUIT_CANCEL, gettext("Biztosan kilép a Beállítás varázslóból?"), "%s",
        gettext("A program helyes működéséhez szükséges a Varázsló minden lépését végigkövetni!\n\n"
                "Ha a \"Kilépés\"-t választja, a program futása megszakad, de a következő alkalommal "
                "elvégezheti a program beállítását. \nA \"Mégsem\" gombbal visszatérhet a Varázslóhoz."));
    if (answer == FX::MBOX_CLICKED_QUIT) {
      // fxerror ends the process, so nothing below runs after Quit. Execute had stored nothing by
      // then.
      FX::fxerror("%s", gettext("A felhasználó kilépett a beállítás varázslóból a figyelmeztetés ellenére is.\n"));
    }
  }
  delete wizard;
  // The owner the wizard recorded names the program at once.
  if (TobrelWindow* window = dynamic_cast<TobrelWindow*>(owner)) window->setTitleFromOwner();
}

// Enter presses Next, and on the last page Finish.
long SetupWizard::onCmdNext(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base class changes the page first, so getCurrent below already means the new page.
  FX::FXWizard::onCmdNext(sender, selector, data);
  if (getContainer()->getCurrent() == getContainer()->numChildren() - 1) {
    finishButton()->show();
    finishButton()->setFocus();
    finishButton()->setDefault(TRUE);
  }
  // Comes last so that an input on the page takes the focus from the button. On a page without one
  // the button keeps it.
  focusFirstInput();
  return 1;
}

long SetupWizard::onCmdBack(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXWizard::onCmdBack(sender, selector, data);
  // Coming back from the last page, Finish was the default button, so Next has to be made the
  // default again.
  advanceButton()->setFocus();
  advanceButton()->setDefault(TRUE);
  focusFirstInput();
  return 1;
}

// Leaves the focus where it is when the page has no usable input, as on the welcome page, which
// holds only labels and a read-only text.
void SetupWizard::focusFirstInput() {
  FX::FXWindow* page = getContainer()->childAtIndex(getContainer()->getCurrent());
  if (FX::FXWindow* input = page ? firstInput(page) : nullptr) input->setFocus();
}

// Enter in a text field still moves on as the default button does, once the
// field has taken its text.
long SetupWizard::onKeyPress(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<FX::FXEvent*>(data);
  // Each window knows only which of its children has the focus, so the chain is followed down to
  // the innermost widget. With nothing focused, the result is the wizard itself.
  FX::FXWindow* focused = this;
  while (focused->getFocus()) focused = focused->getFocus();
  // Tab from the forward button goes round to the page's first input, and
  // Shift-Tab from that input back to the button.
  if (event->code == FX::KEY_Tab) {
    // Finish is the forward button when it is on view, otherwise Next.
    FX::FXButton* forward = finishButton()->shown() ? finishButton() : advanceButton();
    FX::FXWindow* page = getContainer()->childAtIndex(getContainer()->getCurrent());
    const bool back = (event->state & FX::SHIFTMASK) != 0;
    if (!back && (focused == advanceButton() || focused == finishButton())) {
      focusFirstInput();
      return 1;
    }
    if (back && page && focused == firstInput(page)) {
      forward->setFocus();
      return 1;
    }
  }
  const bool enter = event->code == FX::KEY_Return || event->code == FX::KEY_KP_Enter;
  if (enter && focused->isMemberOf(FXMETACLASS(FX::FXTextField)) && focused->isChildOf(getContainer())) {
    // The field gets the key first so that it sends its command and its target stores the text.
    // Without this, the page would change or the wizard close with the last typed value not yet in
    // the record.
    focused->handle(this, selector, data);
    // On the last page Enter accepts the dialog, on the others it sends the same command as Next.
    // With four pages the last index is 3.
    if (getContainer()->getCurrent() == getContainer()->numChildren() - 1) {
      return handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
    }
    return handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWizard::ID_NEXT), nullptr);
  }
  return FX::FXWizard::onKeyPress(sender, selector, data);
}

// Reached from the check box's target and directly from createGUI; in both cases data points to
// the one-byte entrepreneur flag. A null pointer counts as not a sole trader.
long SetupWizard::flipRegNoTitle(FX::FXObject*, FX::FXSelector, void* data) {
  const bool soleTrader = data && *static_cast<FX::FXuchar*>(data);
  if (registrationLabel) {
    registrationLabel->setText(soleTrader ? gettext("Nyilvántartási szám:") : gettext("Cégjegyzékszám:"));
  }
  return 1;
}

SetupWizard::TestModeTarget::TestModeTarget(FX::FXint& kind, SetupWizard* wizard)
    : FX::FXDataTarget(kind), wizard(wizard) {}

// Brings the rest of the wizard in line with the chosen kind. The catalogue combo is usable only
// for a test database, and the company record is switched with reset or test, so this must not run
// more often than the kind changes. Recording the kind in lastKind at the end ensures that for the
// update handler.
void SetupWizard::TestModeTarget::doAction() {
  const int kind = *static_cast<FX::FXint*>(data);
  if (kind == LIVE_DATABASE) {
    wizard->catalogueCombo->disable();
    wizard->company.reset();
  } else if (kind == TEST_DATABASE) {
    wizard->catalogueCombo->enable();
    wizard->company.test();
  }
  lastKind = kind;
}

long SetupWizard::TestModeTarget::onCmdFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base call stores the kind from the selector, so it must come before doAction, which reads
  // the stored value.
  FX::FXDataTarget::onCmdOption(sender, selector, data);
  doAction();
  return 1;
}

long SetupWizard::TestModeTarget::onUpdToWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // FOX sends updates again and again, so doAction runs only when the value differs from the last
  // one handled. This catches a kind set by code, such as the initial one from createKindPage. The
  // member needs `this->` because the parameter of the same name hides it.
  if (*static_cast<FX::FXint*>(this->data) != lastKind) doAction();
  FX::FXDataTarget::onUpdOption(sender, selector, data);
  return 1;
}

}
