/*
 * Drives the setup wizard through its real windows and checks what it leaves in the database, the
 * settings object and the settings file. The wizard is modal and blocks its caller, so a test
 * first installs an InsideModal whose callback runs while the wizard is open, and a
 * ScriptedAnswers that replies to the message boxes in order. Only then does it call runAtStartUp
 * or execute, and the database checks follow after that call returns. The fixture finds widgets by
 * their Hungarian labels, so a changed label breaks the lookups here.
 */
#include "Address.h"
#include "DBComboBox.h"
#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "InsideModal.h"
#include "OwnerRecord.h"
#include "Partner.h"
#include "StartedProgram.h"
#include "SetupWizard.h"
#include "Taxnumber.h"
#include "TobrelSettings.h"

#include <cstdio>
#include <fxkeys.h>
#include <memory>
#include <unistd.h>
#include <set>

using namespace KorvaneTest;
using Korvane::SetupWizard;

namespace {

// These must match the titles shown in the catalogue combo exactly, because the tests pass them to
// findItem and compare them with the list of items.
const char* const OFFICE = "Irodaszerek és irodai szolgáltatások";
const char* const COMPUTERS = "Számítástechnikai termékek és szolgáltatások";

// Sends the window a command when the event loop first runs.
class LoopQuitter : public FX::FXObject {
public:
  LoopQuitter(FX::FXApp* app, FX::FXObject* to, FX::FXSelector command) : app(app), to(to), command(command) {
    // The delay is zero, so the timeout is due at once, yet it is delivered only when events are
    // processed. The command therefore reaches the window from inside run(), which can then
    // return.
    app->addTimeout(this, 1, 0);
  }
  // Takes back a timeout that has not fired yet; otherwise the application would keep a pointer to
  // a destroyed object.
  ~LoopQuitter() override { app->removeTimeout(this, 1); }
  // Overrides the dispatch itself instead of using a FOX message map, so whatever message arrives
  // sets the flag and forwards the command.
  long handle(FX::FXObject*, FX::FXSelector, void*) override {
    ran = true;
    to->handle(this, FXSEL(FX::SEL_COMMAND, command), nullptr);
    return 1;
  }
  bool ran = false;

private:
  FX::FXApp* app;
  FX::FXObject* to;
  FX::FXSelector command;
};

// Each test calls start() itself, so it can prepare the data folder before the program starts or
// insert rows after it.
class SetupWizardTest : public StartedProgram {
protected:
  // A window of another type is reported as a failure and gives null. Callbacks must test for null
  // and return, because EXPECT does not stop them.
  SetupWizard* wizardOf(FX::FXTopWindow* top) {
    SetupWizard* wizard = dynamic_cast<SetupWizard*>(top);
    EXPECT_TRUE(wizard) << "the modal window is no setup wizard";
    return wizard;
  }
  // Indexes count from 0 while the headings count from 1: page 2 is the one headed "(3/4)
  // Cégadatok".
  FX::FXWindow* page(SetupWizard* wizard, int index) { return wizard->getContainer()->childAtIndex(index); }
  // Sends the command of the forward button and lets the events settle, then returns the page that
  // is current afterwards, not simply the one that follows by index.
  FX::FXWindow* next(SetupWizard* wizard) {
    wizard->handle(wizard, FXSEL(FX::SEL_COMMAND, FX::FXWizard::ID_NEXT), nullptr);
    runEvents(app());
    return page(wizard, wizard->getContainer()->getCurrent());
  }
  FX::FXRadioButton* kindButton(FX::FXWindow* kindPage, bool live) {
    return withText<FX::FXRadioButton>(kindPage, live ? "Éles adatbázis (tényleges számlázás)"
                                                      : "Teszt adatbázis (program kipróbálása)");
  }
  // Jumps straight to the page of kinds, whatever page is open, and leaves the wizard there. A
  // test that needs another page has to set it afterwards.
  void chooseKind(SetupWizard* wizard, bool live) {
    FX::FXWindow* kinds = page(wizard, 1);
    wizard->getContainer()->setCurrent(1);
    runEvents(app());
    press(kindButton(kinds, live));
    runEvents(app());
  }
  FX::FXTextField* field(FX::FXWindow* in, const char* label) { return controlAfter<FX::FXTextField>(in, label); }
  // A missing field gives a marker text, so the comparison in the test fails with a readable
  // message instead of using a null pointer.
  std::string shown(FX::FXWindow* in, const char* label) {
    FX::FXTextField* f = field(in, label);
    return f ? text(f->getText()) : "<no field>";
  }
  Korvane::Address1* town(FX::FXWindow* in) { return controlAfter<Korvane::Address1>(in, "Irányítószám, Város:"); }
  Korvane::Address2* street(FX::FXWindow* in) { return findWidget<Korvane::Address2>(in); }
  // The cast gives access to getDataValue, the value behind the chosen entry, as distinct from the
  // text the user sees.
  Korvane::DBComboBox* countryCombo(FX::FXWindow* in) { return static_cast<Korvane::DBComboBox*>(town(in)->getCountry()); }
  Korvane::DBComboBox* placeTypeCombo(FX::FXWindow* in) {
    return static_cast<Korvane::DBComboBox*>(street(in)->getPlaceType());
  }
  std::string settingsFile() { return readFile(program.settingsFile()); }
  // The argument is pasted in after "from", so it may carry a condition as well: count("t_partner
  // where vendor = 0") is a valid call.
  int count(const std::string& table) { return std::stoi(value("select count(*) from " + table)); }
};

TEST_F(SetupWizardTest, AFirstStartRecordsTheOwnerTheNumberingThePrinterAndATestDatabase) {
  start();
  // An id of 0 means that no owner is recorded yet, which is the starting point the rest of this
  // test relies on.
  ASSERT_EQ(0, program.app().settings->getOwnerId());
  const std::string printer = "file:" + TempEnvironment::work() + "/print.pdf";
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
  // Held by pointer so that it can be removed before the program's own event loop runs further
  // down. The flag true makes the wizard finish after the callback; tests that pass false see it
  // cancelled.
  auto inside = std::make_unique<InsideModal>(app(), true, [&](FX::FXTopWindow* top) {
    SetupWizard* wizard = wizardOf(top);
    if (!wizard) return;
    EXPECT_EQ("Beállítás varázsló", text(wizard->getTitle()));
    FX::FXWindow* first = page(wizard, 0);
    EXPECT_TRUE(withText<FX::FXLabel>(first, "(1/4) Első indítás"));
    saveScreenshot(app(), wizard, "wizard-page-1");

    // A new database is a test one: its kind, the catalogues and the sample company come first.
    FX::FXWindow* kinds = next(wizard);
    EXPECT_TRUE(withText<FX::FXLabel>(kinds, "(2/4) Adatbázis jellege"));
    // The test kind is preselected on a new database, so the pages that follow start from the
    // sample company.
    EXPECT_FALSE(kindButton(kinds, true)->getCheck());
    EXPECT_TRUE(kindButton(kinds, false)->getCheck());
    FX::FXComboBox* catalogues = wizard->getCatalogueCombo();
    EXPECT_TRUE(catalogues->isEnabled());
    std::set<std::string> titles;
    for (FX::FXint i = 0; i < catalogues->getNumItems(); i++) titles.insert(text(catalogues->getItemText(i)));
    // Comparing sets leaves the order of the catalogues in the combo open.
    EXPECT_EQ((std::set<std::string>{OFFICE, COMPUTERS}), titles);
    // The choice is proved after the wizard closes: products numbered SZ- must be there and
    // products numbered IR- must not.
    choose(catalogues, catalogues->findItem(COMPUTERS));
    saveScreenshot(app(), wizard, "wizard-page-2");

    FX::FXWindow* company = next(wizard);
    EXPECT_TRUE(withText<FX::FXLabel>(company, "(3/4) Cégadatok"));
    // The sample company is already filled in here. The fields typed below replace its values.
    EXPECT_EQ("1054", text(town(company)->getZip()->getText()));
    EXPECT_EQ("99999999-1-23", text(controlAfter<Korvane::Taxnumber>(company, "Adószám:")->getTaxnumber()->getText()));
    // The apostrophe would end an SQL string literal if it were not escaped, and FOX treats an
    // ampersand in label text as a hotkey mark. The name must come back unchanged from both the
    // table and the window title.
    typeInto(field(company, "Cégnév:"), "O'Brien & Társa Kft.");
    typeInto(town(company)->getZip(), "6720");
    typeInto(town(company)->getCity(), "Szeged");
    typeInto(street(company)->getPlaceName(), "Dugonics");
    // The index is looked up from the entry's text, so the test does not depend on the order of
    // the place types.
    choose(placeTypeCombo(company), placeTypeCombo(company)->getItemIndexByDataText("tér"));
    typeInto(street(company)->getHouseNumber(), "7");
    typeInto(street(company)->getDoor(), "");
    typeInto(controlAfter<Korvane::Taxnumber>(company, "Adószám:")->getTaxnumber(), "12345676-2-06");
    typeInto(field(company, "Bankszámlaszám:"), "11773009-00000017");
    EXPECT_TRUE(withText<FX::FXLabel>(company, "Cégjegyzékszám:"));
    // Ticking the sole trader box changes the label of the registration field. The field can be
    // found under its new label only after the events have run.
    press(withText<FX::FXCheckButton>(company, "Egyéni vállalkozó"));
    runEvents(app());
    EXPECT_TRUE(withText<FX::FXLabel>(company, "Nyilvántartási szám:"));
    typeInto(field(company, "Nyilvántartási szám:"), "ES-123456");
    saveScreenshot(app(), wizard, "wizard-page-3");

    FX::FXWindow* settings = next(wizard);
    EXPECT_TRUE(withText<FX::FXLabel>(settings, "(4/4) Beállítások"));
    // This suffix ends up behind the year and the number in the reference format, which is checked
    // below as year/.:N:./AB.
    typeInto(field(settings, "Számlaszám utótag:"), "AB");
    typeInto(controlAfter<FXExt::FXPrinterList>(settings, "Alapértelmezett nyomtató:"), printer.c_str());
    setValue(controlAfter<FX::FXSpinner>(settings, "Kezdő számlasorszám:"), 25);
    runEvents(app());
    saveScreenshot(app(), wizard, "wizard-page-4");
  });
  // Returns only after the wizard has closed. The callback above runs during this call, so it has
  // to be installed beforehand.
  SetupWizard::runAtStartUp(window);
  // If the callback never ran, no page was checked and nothing was typed, so the checks below
  // would have no meaning.
  ASSERT_TRUE(inside->ran);
  inside.reset();
  EXPECT_TRUE(answers.allAnswered());
  EXPECT_EQ(std::vector<std::string>{"Tesztadatok létrehozása"}, answers.captions());

  Korvane::TobrelSettings* settings = program.app().settings;
  const int owner = settings->getOwnerId();
  ASSERT_GT(owner, 0);
  // The main window names the owner at once.
  EXPECT_EQ("Korvane - Számlázóprogram [O'Brien & Társa Kft.]", text(window->getTitle()));
  // The columns follow the select below: after the registration number come entrepreneur 1, novat
  // 0, vendor 1 and active 1. The last "1" is the result of the comparison t_country_1 = 1, not a
  // stored value.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"O'Brien & Társa Kft.", "6720", "Szeged", "Dugonics", "7", "",
                                                    "12345676-2-06", "11773009-00000017", "ES-123456", "1", "0", "1",
                                                    "1", "1"}}),
            rows("select name, zip, city, placename, housenumber, door, taxnr, bankaccount, companyregno, "
                 "entrepreneur, novat, vendor, active, t_country_1 = 1 from t_partner where t_partner_id = " +
                 std::to_string(owner)));
  EXPECT_EQ("tér", value("select p.name from t_partner o join t_placetype p on p.t_placetype_id = o.t_placetype_1 "
                         "where o.vendor = 1"));
  // Reads the owner back through its class as well, since the bank account must appear in the
  // partner's list of accounts and not only in the column of t_partner.
  Korvane::Partner partner(owner);
  partner.load(db());
  ASSERT_EQ(1, partner.bankAccounts->no());
  EXPECT_EQ("11773009-00000017", text((*partner.bankAccounts)[0]->bankaccount));

  EXPECT_EQ(std::to_string(currentYear()) + "/.:N:./AB", value("select value from t_settings where name='ReferenceFormat'"));
  EXPECT_EQ("HUF", value("select value from t_settings where name='InvoiceCurrency'"));
  EXPECT_EQ("25", value("select value from t_settings where name='StartInvoiceNumber'"));
  EXPECT_EQ("0", value("select value from t_settings where name='LIVEMODE'"));

  // The owner has vendor = 1, so this counts only the sample partners.
  EXPECT_EQ(4, count("t_partner where vendor = 0"));
  EXPECT_EQ(4, count("t_product where productnr like 'SZ-%'"));
  EXPECT_EQ(0, count("t_product where productnr like 'IR-%'"));
  // The counters held in the settings must agree with the tables straight after the wizard,
  // without a restart. The catalogue count covers products, services and suites together.
  EXPECT_EQ(count("t_product") + count("t_service") + count("t_suite"), settings->catalogueCount);
  EXPECT_EQ(count("t_partner where active = 1"), settings->partnerCount);
  // The file is read while the program is still running, so the wizard's choices must already be
  // on disk at this point.
  const std::string written = settingsFile();
  EXPECT_NE(std::string::npos, written.find("RunWizard=false")) << written;
  EXPECT_NE(std::string::npos, written.find("DefaultPrinter=" + printer)) << written;

  // Then the event loop runs, and the next start goes straight to it.
  {
    // Lives in its own block so that its timeout is gone before the program is started again.
    LoopQuitter quit(app(), window, Korvane::TobrelWindow::ID_QUIT);
    program.app().run();
    EXPECT_TRUE(quit.ran);
  }
  start();
  EXPECT_EQ(owner, program.app().settings->getOwnerId());
  // Acts as a detector: if a modal window opened during the second start, its flag would be set.
  // It needs no callback.
  InsideModal unexpected(app(), false, nullptr);
  SetupWizard::runAtStartUp(window);
  EXPECT_FALSE(unexpected.ran);
}

TEST_F(SetupWizardTest, EachPageOpensOnItsFirstInputAndEnterInAFieldGoesOn) {
  start();
  // getFocus gives only the direct child that has the focus, so the chain is followed down to the
  // innermost widget.
  auto focused = [](FX::FXWindow* window) {
    while (window->getFocus()) window = window->getFocus();
    return window;
  };
  // The key goes to the window it is given, here the wizard, and not to the field, so the wizard's
  // own handling of Enter is tested along with the passing on to the focused child.
  auto enter = [this](FX::FXWindow* window) {
    FX::FXEvent event{};
    event.type = FX::SEL_KEYPRESS;
    event.code = FX::KEY_Return;
    window->handle(window, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    event.type = FX::SEL_KEYRELEASE;
    window->handle(window, FXSEL(FX::SEL_KEYRELEASE, 0), &event);
    runEvents(app());
  };
  // Answering No leaves out the sample data, so this test is only about the owner.
  ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
  InsideModal inside(app(), true, [&](FX::FXTopWindow* top) {
    SetupWizard* wizard = wizardOf(top);
    if (!wizard) return;
    FX::FXWindow* kinds = next(wizard);
    // The focus is on the live button although the test kind is the one that is checked; focus and
    // selection are separate here.
    EXPECT_EQ(kindButton(kinds, true), focused(wizard));
    FX::FXWindow* company = next(wizard);
    EXPECT_EQ(field(company, "Cégnév:"), focused(wizard));
    // What a user sees and types: the name and the tax number.
    typeInto(field(company, "Cégnév:"), "Első Nap Bt.");
    Korvane::Taxnumber* tax = controlAfter<Korvane::Taxnumber>(company, "Adószám:");
    ASSERT_NE(nullptr, tax);
    // The EU tax number sits in a part of the page that is hidden. A sample value left there would
    // be saved unseen, so the field must be empty too; the stored row is checked at the end.
    EXPECT_FALSE(tax->getEUTaxnumber()->getParent()->getParent()->shown());
    EXPECT_EQ("", text(tax->getEUTaxnumber()->getText()));
    // Puts the focus in a field in the middle of the page, so Enter has to go on from there and
    // not from a button.
    tax->getTaxnumber()->setFocus();
    typeInto(tax->getTaxnumber(), "12345676-2-06");
    enter(wizard);
    ASSERT_EQ(3, wizard->getContainer()->getCurrent());
    FX::FXWindow* settings = page(wizard, 3);
    EXPECT_EQ(field(settings, "Számlaszám utótag:"), focused(wizard));
    // Going back must set the focus to the first input again and not to the tax number field that
    // was used last.
    wizard->handle(wizard, FXSEL(FX::SEL_COMMAND, FX::FXWizard::ID_BACK), nullptr);
    runEvents(app());
    EXPECT_EQ(field(company, "Cégnév:"), focused(wizard));
    next(wizard);
    enter(wizard);  // on the last page Enter finishes
  });
  SetupWizard::runAtStartUp(window);
  ASSERT_TRUE(inside.ran);
  EXPECT_EQ(std::vector<std::string>{"Tesztadatok létrehozása"}, answers.captions());
  // No sample value that the user did not see reaches the owner.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Első Nap Bt.", "12345676-2-06", ""}}),
            rows("select name, taxnr, coalesce(eutaxnr, '') from t_partner where t_partner_id = " +
                 std::to_string(program.app().settings->getOwnerId())));
  EXPECT_EQ("Korvane - Számlázóprogram [Első Nap Bt.]", text(window->getTitle()));
}

// Covers both directions at the end of the tab order: Tab from the last button wraps round to the
// page's first input, and Shift-Tab from that input wraps back to the buttons.
TEST_F(SetupWizardTest, TabFromTheForwardButtonGoesRoundToThePagesFirstInput) {
  start();
  auto focused = [](FX::FXWindow* window) {
    while (window->getFocus()) window = window->getFocus();
    return window;
  };
  ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
  InsideModal inside(app(), true, [&](FX::FXTopWindow* top) {
    SetupWizard* wizard = wizardOf(top);
    if (!wizard) return;
    // The first input is given as a function, because it can be looked up only once its page is at
    // hand. Keep the pages in ascending order: the loop below only moves forward.
    const struct {
      int page;
      std::function<FX::FXWindow*(FX::FXWindow*)> first;
    } cases[] = {
      {1, [this](FX::FXWindow* p) { return kindButton(p, true); }},
      {2, [this](FX::FXWindow* p) { return field(p, "Cégnév:"); }},
      {3, [this](FX::FXWindow* p) { return field(p, "Számlaszám utótag:"); }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.page);
      while (wizard->getContainer()->getCurrent() < c.page) next(wizard);
      FX::FXWindow* first = c.first(page(wizard, c.page));
      ASSERT_NE(nullptr, first);
      // The forward button takes the focus as a click on it does; Tab as the keyboard sends it.
      FX::FXButton* forward = c.page == 3 ? wizard->finishButton() : wizard->advanceButton();
      forward->setFocus();
      // Makes sure the starting point is right; otherwise the Tab below could pass or fail for
      // another reason.
      ASSERT_EQ(forward, focused(wizard));
      keyStroke(wizard, KEY_Tab, "\t");
      runEvents(app());
      EXPECT_EQ(first, focused(wizard)) << focused(wizard)->getClassName();
      // Shift-Tab goes back onto the buttons.
      keyStroke(wizard, KEY_Tab, "\t", SHIFTMASK);
      runEvents(app());
      // Accepts any widget beside the forward button, so the test does not fix which of the
      // buttons receives the focus.
      EXPECT_TRUE(focused(wizard)->isChildOf(forward->getParent())) << focused(wizard)->getClassName();
    }
  });
  SetupWizard::runAtStartUp(window);
  ASSERT_TRUE(inside.ran);
}

TEST_F(SetupWizardTest, AfterARefusalCancelReturnsToTheSameWizardWithWhatWasTyped) {
  start();
  // The first answer refuses to leave the wizard, the second agrees to creating the test data once
  // the wizard finishes.
  ScriptedAnswers answers({FX::MBOX_CLICKED_CANCEL, FX::MBOX_CLICKED_YES});
  // Declared outside the callback, because the second hook is made inside the first one and must
  // outlive it until the wizard is shown again.
  std::unique_ptr<InsideModal> again;
  InsideModal first(app(), false, [&](FX::FXTopWindow* top) {
    SetupWizard* wizard = wizardOf(top);
    if (!wizard) return;
    next(wizard);
    FX::FXWindow* company = next(wizard);
    typeInto(field(company, "Cégnév:"), "Visszatérő Kft.");
    // Installed while the wizard is still open, so it is in place when the wizard comes back. The
    // wizard pointer is captured by value because the local variable is gone by then, and
    // comparing it with the new top window proves that no second wizard was built.
    again.reset(new InsideModal(app(), true, [&, wizard](FX::FXTopWindow* top) {
      EXPECT_EQ(wizard, top);
      EXPECT_EQ("Visszatérő Kft.", shown(page(wizard, 2), "Cégnév:"));
    }));
  });
  // Rows that are there before the wizard runs and must be gone after the answer Yes. One partner
  // has no vendor flag at all, which a plain vendor = 0 condition would miss.
  sql("insert into t_partner (name, vendor) values ('Régi partner', 0), ('Importált partner', null);"
      "insert into t_product (name) values ('régi'); insert into t_inventory (count) values (3);");
  SetupWizard::runAtStartUp(window);
  ASSERT_TRUE(first.ran);
  ASSERT_TRUE(again && again->ran);
  EXPECT_EQ((std::vector<std::string>{"Biztosan kilép a Beállítás varázslóból?", "Tesztadatok létrehozása"}),
            answers.captions());
  EXPECT_EQ(FX::MBOX_QUIT_CANCEL, answers.asked[0].buttons);
  EXPECT_EQ("Visszatérő Kft.", value("select group_concat(name) from t_partner where vendor = 1"));
  // Partners without a vendor flag go with the others; no catalogue was chosen.
  EXPECT_EQ(0, count("t_partner where name in ('Régi partner', 'Importált partner')"));
  EXPECT_EQ(4, count("t_partner where vendor = 0"));
  // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
  EXPECT_EQ(0, count("t_product") + count("t_inventory"));
}

TEST_F(SetupWizardTest, TheKindsSwitchTheCompanyPageWhileNoOwnerIsRecorded) {
  start();
  // Built directly, without runAtStartUp, so the test can read the wizard's company data and the
  // return value of execute.
  SetupWizard wizard(window);
  InsideModal inside(app(), false, [&](FX::FXTopWindow*) {
    wizard.getContainer()->setCurrent(1);
    runEvents(app());
    FX::FXWindow* company = page(&wizard, 2);
    // The wizard starts on the test kind, so each of these three choices is a real change: to
    // live, back to test, and to live again.
    for (bool live : {true, false, true}) {
      chooseKind(&wizard, live);
      EXPECT_EQ(!live, wizard.getCatalogueCombo()->isEnabled());
      wizard.getContainer()->setCurrent(2);
      runEvents(app());
      // The live kind clears the sample company and the test kind fills it in again, so sample
      // data does not stay behind in a live company.
      EXPECT_EQ(live ? "" : "Budapest", text(town(company)->getCity()->getText()));
      EXPECT_EQ(live ? "" : "88888888-99999999", shown(company, "Bankszámlaszám:"));
      // Country and place type are 1 under both kinds, in the data and in the combos alike.
      // Clearing the company must not reset them.
      EXPECT_EQ(1, wizard.getCompany().country);
      EXPECT_EQ(1, wizard.getCompany().placetype);
      EXPECT_EQ("1", text(countryCombo(company)->getDataValue()));
      EXPECT_EQ("1", text(placeTypeCombo(company)->getDataValue()));
    }
  });
  // A cancelled wizard returns 0 and records no owner, although the pages were filled in.
  EXPECT_EQ(0u, wizard.execute(FX::PLACEMENT_SCREEN));
  EXPECT_EQ(0, program.app().settings->getOwnerId());
}

// The finish paths on a live or a test database, with either kind and
// either answer.
TEST_F(SetupWizardTest, FinishingFillsEmptiesOrKeepsTheBooksByTheirModeTheKindAndTheAnswer) {
  // One row for each path. For example, a test database with live chosen is emptied and set to
  // mode "1" on Yes, but keeps its books and mode "0" on No.
  struct Case {
    const char* name;
    bool liveDatabase;
    bool liveChosen;
    FX::FXuint answer;
    // Null means that no question may appear; the answer in that row is then not used.
    const char* caption;
    bool emptied;
    bool sampleLoaded;
    const char* mode;
  } cases[] = {
    {"test database, test chosen, Yes", false, false, FX::MBOX_CLICKED_YES, "Tesztadatok létrehozása", true, true, "0"},
    {"test database, test chosen, No", false, false, FX::MBOX_CLICKED_NO, "Tesztadatok létrehozása", false, false, "0"},
    {"test database, live chosen, Yes", false, true, FX::MBOX_CLICKED_YES, "Adatbázis élesítése", true, false, "1"},
    {"test database, live chosen, No", false, true, FX::MBOX_CLICKED_NO, "Adatbázis élesítése", false, false, "0"},
    {"live database, test chosen", true, false, FX::MBOX_CLICKED_OK, "Adatbázis feltöltése", false, false, "1"},
    {"live database, live chosen", true, true, 0, nullptr, false, false, "1"},
  };
  start();
  for (const Case& c : cases) {
    // Every case starts from the same rows, whatever the one before it did. The null check is
    // needed because vendor != 1 is not true for a null vendor. The owner stays, so from the
    // second case on the wizard meets a recorded one.
    sql("delete from t_partner where vendor != 1 or vendor is null; delete from t_product; delete from t_inventory;"
        "insert into t_partner (name, vendor) values ('Régi partner', 0), ('Importált partner', null);"
        "insert into t_product (name) values ('régi'); insert into t_inventory (count) values (3);"
        "update t_settings set value = '" + std::string(c.liveDatabase ? "1" : "0") + "' where name = 'LIVEMODE';");
    ScriptedAnswers answers;
    if (c.caption) answers.then(c.answer);
    {
      SetupWizard wizard(window);
      InsideModal inside(app(), true, [&](FX::FXTopWindow*) {
        chooseKind(&wizard, c.liveChosen);
        // The catalogue combo is disabled for the live kind, so a catalogue is chosen only for the
        // test kind.
        if (!c.liveChosen) choose(wizard.getCatalogueCombo(), wizard.getCatalogueCombo()->findItem(OFFICE));
      });
      EXPECT_EQ(1u, wizard.execute(FX::PLACEMENT_SCREEN)) << c.name;
    }
    EXPECT_EQ(c.caption ? std::vector<std::string>{c.caption} : std::vector<std::string>{}, answers.captions())
        << c.name;
    EXPECT_EQ(c.emptied ? 0 : 2, count("t_partner where name in ('Régi partner', 'Importált partner')")) << c.name;
    EXPECT_EQ(c.emptied ? 0 : 1, count("t_inventory")) << c.name;
    // The old partner also has vendor = 0 and is excluded by name. The imported one has a null
    // vendor and does not match, so kept books give 0 here.
    EXPECT_EQ(c.sampleLoaded ? 4 : 0, count("t_partner where vendor = 0 and name != 'Régi partner'")) << c.name;
    EXPECT_EQ(c.emptied ? 0 : 1, count("t_product where name = 'régi'")) << c.name;
    EXPECT_EQ(c.sampleLoaded ? 4 : 0, count("t_product where productnr like 'IR-%'")) << c.name;
    // With a live database and the test kind chosen, the mode stays "1": the wizard does not turn
    // live books back into test ones.
    EXPECT_EQ(c.mode, value("select value from t_settings where name='LIVEMODE'")) << c.name;
    // The owner is updated in each round, not added again.
    EXPECT_EQ(1, count("t_partner where vendor = 1")) << c.name;
  }
}

TEST_F(SetupWizardTest, AFailedSwitchToLiveRollsEverythingBackAndSays) {
  start();
  // The trigger refuses each delete from t_inventory, which makes the emptying fail partway
  // through.
  sql("insert into t_partner (name, vendor) values ('Régi partner', 0);"
      "insert into t_product (name) values ('régi'); insert into t_inventory (count) values (3);"
      "create trigger keep_stock before delete on t_inventory begin select raise(abort, 'stock is kept'); end;");
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  {
    SetupWizard wizard(window);
    InsideModal inside(app(), true, [&](FX::FXTopWindow*) { chooseKind(&wizard, true); });
    // The wizard still counts as finished; the failure is reported in a message box and not
    // through the return value.
    EXPECT_EQ(1u, wizard.execute(FX::PLACEMENT_SCREEN));
  }
  EXPECT_EQ((std::vector<std::string>{"Adatbázis élesítése", "Adatbázis élesítése"}), answers.captions());
  // Stops here if the error box did not appear, since the next lines read the second entry.
  ASSERT_EQ(2u, answers.asked.size());
  EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[1].kind);
  EXPECT_NE(std::string::npos, answers.asked[1].text.find("stock is kept")) << answers.asked[1].text;
  EXPECT_EQ("0", value("select value from t_settings where name='LIVEMODE'"));
  // Old rows must be present in every table, including those that could have been emptied before
  // the refused delete.
  EXPECT_EQ(1, count("t_partner where name = 'Régi partner'"));
  EXPECT_EQ(1, count("t_product"));
  EXPECT_EQ(1, count("t_inventory"));
  // No owner existed before this run, so this one was recorded by the wizard and survives the
  // failed switch.
  EXPECT_EQ(1, count("t_partner where vendor = 1"));
}

TEST_F(SetupWizardTest, ASecondRunShowsAndUpdatesTheOwnerAndKeepsWhatItDoesNotEdit) {
  start();
  // Fills columns that the wizard does not edit, such as the mailing address, phone and comment,
  // so that any loss on saving shows up. The fixed id 7 lets the test tell an update from a new
  // row.
  sql("insert into t_partner (t_partner_id, active, vendor, contractor, buyer, name, zip, entrepreneur, novat, "
      "lname, lzip, lcity, t_placetype_2, phone, email, t_payment_1, comment, t_country_1, t_placetype_1) values "
      "(7, 1, 1, 1, 0, 'Meglévő Bt.', '9000', 1, 1, 'Levelezési név', '9001', 'Győr', 2, '+36 1', 'a@b.example', 3, "
      "'megjegyzés', 1, 1);");
  ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
  {
    SetupWizard wizard(window);
    InsideModal inside(app(), true, [&](FX::FXTopWindow*) {
      wizard.getContainer()->setCurrent(2);
      runEvents(app());
      FX::FXWindow* company = page(&wizard, 2);
      EXPECT_EQ("Meglévő Bt.", shown(company, "Cégnév:"));
      // A loaded sole trader shows the registration label of sole traders.
      EXPECT_TRUE(withText<FX::FXLabel>(company, "Nyilvántartási szám:"));
      typeInto(field(company, "Cégnév:"), "Meglévő és Társa Bt.");
      // An emptied field has to reach the database as well: the account is expected to be blank
      // afterwards.
      typeInto(field(company, "Bankszámlaszám:"), "");
    });
    EXPECT_EQ(1u, wizard.execute(FX::PLACEMENT_SCREEN));
  }
  EXPECT_EQ(7, program.app().settings->getOwnerId());
  EXPECT_EQ(1, count("t_partner"));
  // Only the name differs from the row inserted above; everything else, down to vendor and
  // contractor, must come back as it was.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Meglévő és Társa Bt.", "9000", "", "1", "1", "1", "0",
                                                    "Levelezési név", "9001", "Győr", "2", "+36 1", "a@b.example", "3",
                                                    "megjegyzés", "1", "1"}}),
            rows("select name, zip, bankaccount, entrepreneur, novat, active, buyer, lname, lzip, lcity, "
                 "t_placetype_2, phone, email, t_payment_1, comment, vendor, contractor from t_partner"));
}

// Test data of the installation's own: a catalogue that fails halfway
// keeps what ran before the failure, and says so; without the folder the
// combo is empty and nothing fails.
TEST_F(SetupWizardTest, TestDataThatFailsHalfwayOrIsMissingLoadsWhatItCan) {
  const std::string folder = program.dataFolder() + "/testdata";
  // unlink removes a symbolic link but not a directory, so this drops the link to the shared test
  // data without touching the files behind it. The test then builds its own folder in that place.
  ASSERT_EQ(0, unlink(folder.c_str()));
  ASSERT_TRUE(makeFolders(folder));
  ASSERT_TRUE(writeFile(folder + "/partner.sql", "INSERT INTO t_partner (name, vendor) VALUES ('Minta partner', 0);\n"));
  // The second statement names a table that does not exist. The first product must stay and the
  // third must not be added, so the script stops at the error. The carriage return after the title
  // must not show in the combo.
  ASSERT_TRUE(writeFile(folder + "/product_half.sql",
                        "-- Title: Félig\r\nINSERT INTO t_product (name) VALUES ('első');\n"
                        "INSERT INTO t_nosuchtable (name) VALUES ('x');\nINSERT INTO t_product (name) VALUES ('harmadik');\n"));
  start();
  std::string warnings;
  {
    // Writes out what is already buffered, so that the log holds only messages from this block.
    fflush(stderr);
    const std::string log = TempEnvironment::work() + "/stderr.log";
    // Keeps a second descriptor for the real error output, which is put back below once the wizard
    // is done.
    const int saved = dup(2);
    FILE* captured = freopen(log.c_str(), "w", stderr);
    ASSERT_TRUE(captured);
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    SetupWizard wizard(window);
    InsideModal inside(app(), true, [&](FX::FXTopWindow*) {
      chooseKind(&wizard, false);
      // Only one entry: partner.sql is loaded with the test data but is not offered as a
      // catalogue.
      ASSERT_EQ(1, wizard.getCatalogueCombo()->getNumItems());
      EXPECT_EQ("Félig", text(wizard.getCatalogueCombo()->getItemText(0)));
      choose(wizard.getCatalogueCombo(), 0);
    });
    EXPECT_EQ(1u, wizard.execute(FX::PLACEMENT_SCREEN));
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    warnings = readFile(log);
  }
  EXPECT_NE(std::string::npos, warnings.find("SQL error: ")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("t_nosuchtable")) << warnings;
  EXPECT_EQ("első", value("select group_concat(name) from t_product"));
  EXPECT_EQ(1, count("t_partner where name = 'Minta partner'"));

  // The second half runs with no folder at all. The books from the first half are still there, so
  // the answer Yes has rows to remove.
  removeTree(folder);
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
  SetupWizard wizard(window);
  InsideModal inside(app(), true, [&](FX::FXTopWindow*) {
    chooseKind(&wizard, false);
    EXPECT_EQ(0, wizard.getCatalogueCombo()->getNumItems());
  });
  EXPECT_EQ(1u, wizard.execute(FX::PLACEMENT_SCREEN));
  EXPECT_EQ(std::vector<std::string>{"Tesztadatok létrehozása"}, answers.captions());
  // Emptying still happens when there is nothing to load, so the product from the first half is
  // gone too.
  EXPECT_EQ(0, count("t_product"));
  EXPECT_EQ(0, count("t_partner where vendor = 0"));
}

}
