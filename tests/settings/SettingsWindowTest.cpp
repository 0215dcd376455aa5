/*
 * Drives the settings dialog from the main window of a started program and checks what its edits
 * leave in the live settings, the settings file and the database. The fixture's dialog() opens the
 * modal window, runs the test's actions inside it and leaves it by OK or Cancel, so most tests
 * open it several times to see what was kept. Edits are sent to the widgets' targets as a user's
 * would be. start() has to come before the first dialog(), and test plug-ins have to be added
 * before start().
 */
#include "ErrorLevelTable.h"
#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "InsideModal.h"
#include "Invoice.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "MessageList.h"
#include "PluginContainer.h"
#include "PluginSettingsDialogBox.h"
#include "PrintTestSupport.h"
#include "PrintableInvoiceDialog.h"
#include "StartedProgram.h"
#include "SettingsWindow.h"
#include "SetupWizard.h"
#include "TobrelSettings.h"

#include <memory>

using namespace KorvaneTest;
using Korvane::SettingsWindow;

namespace {

// Kept at file scope because givenPrinters takes no arguments and has to reach it. Tests may
// change the list between two dialogs.
std::vector<FX::FXString> printers;
std::vector<FX::FXString> givenPrinters() { return printers; }

class SettingsWindowTest : public StartedProgram {
protected:
  void SetUp() override {
    StartedProgram::SetUp();
    printers.clear();
    FXExt::FXPrinterList::readDestinations = givenPrinters;
  }
  void TearDown() override {
    StartedProgram::TearDown();
    // The reader is a static member shared by the whole process; left as it is, later tests would
    // get this file's printer list.
    FXExt::FXPrinterList::readDestinations = FXExt::FXPrinterList::cupsDestinations;
  }

  // Opens the dialog by the main window's settings command, acts in it and
  // leaves it by OK or Cancel.
  void dialog(bool accept, const std::function<void(SettingsWindow*)>& act) {
    // Has to exist before the command below is sent, because that call does not return until the
    // modal dialog is closed. An ASSERT inside the callback leaves only the callback, not the
    // test.
    InsideModal inside(app(), accept, [&](FX::FXTopWindow* top) {
      SettingsWindow* shown = dynamic_cast<SettingsWindow*>(top);
      ASSERT_TRUE(shown) << "the modal window is no settings dialog";
      act(shown);
    });
    window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_SETTINGS), nullptr);
    runEvents(app());
    // Without this check a command that opens no dialog would pass unnoticed, with none of the
    // expectations in act ever run.
    EXPECT_TRUE(inside.ran);
  }
  void open(SettingsWindow* shown, const char* page, const char* subPage = nullptr) {
    // The caption has to match exactly: withText returns null when no button has it, and press
    // uses the pointer without a check.
    press(withText<FX::FXButton>(shown, page));
    if (subPage) press(withText<FX::FXButton>(shown, subPage));
    settle(shown);
  }
  // The layout that the idle loop would do, and what is pending.
  void settle(SettingsWindow* shown) {
    shown->layout();
    runEvents(app());
  }
  // Shown, with every window around it.
  static bool visible(FX::FXWindow* widget) {
    // shown() tells only about the widget itself, so a label on a hidden page would still count as
    // shown. Hence the walk up to the top window.
    for (FX::FXWindow* w = widget; w && !w->isMemberOf(FXMETACLASS(FX::FXTopWindow)); w = w->getParent()) {
      if (!w->shown()) return false;
    }
    // A null widget gives false, so a label that was not found fails an EXPECT_TRUE but passes an
    // EXPECT_FALSE. Check the pointer first where hidden and missing must differ.
    return widget != nullptr;
  }
  Korvane::TobrelSettings* settings() { return program.app().settings; }
};

TEST_F(SettingsWindowTest, EveryPageOpensByItsButtonAndTheWizardByItsOwn) {
  start();
  printers = {"irodai", "raktari"};
  std::vector<std::string> wizardTitles;
  dialog(false, [&](SettingsWindow* shown) {
    EXPECT_EQ("Beállítások", text(shown->getTitle()));
    const struct {
      const char* page;
      const char* subPage;
      const char* caption;
      const char* screenshot;
    } pages[] = {
      {"Számla", "Számla adatok", "Számla adatok", "settings-invoice-data"},
      {"Számla", "Számlakép", "Számlakép", "settings-invoice-look"},
      {"Számla", "Nyomtatás", "Nyomtatás", "settings-printing"},
      {"Készlet", nullptr, "Készlet beállításai", "settings-stock"},
      {"Program", "Program beállításai", "Program beállításai", "settings-program"},
      {"Program", "Üzenetek", "Üzenetek", "settings-messages"},
      {"Kiegészítők", nullptr, "Kiegészítők kezelése", "settings-plugins"},
    };
    for (const auto& p : pages) {
      open(shown, p.page, p.subPage);
      EXPECT_TRUE(visible(withText<FX::FXLabel>(shown, p.caption))) << p.caption;
      saveScreenshot(app(), shown, p.screenshot);
    }
    // A second modal window inside the first: it is prepared before the press that opens the
    // wizard and leaves it by Cancel, after which the settings dialog goes on.
    InsideModal wizard(app(), false, [&](FX::FXTopWindow* top) {
      wizardTitles.push_back(text(top->getTitle()));
      EXPECT_TRUE(dynamic_cast<Korvane::SetupWizard*>(top));
    });
    press(withText<FX::FXButton>(shown, "Beállítás varázsló"));
    EXPECT_TRUE(wizard.ran);
  });
  EXPECT_EQ(std::vector<std::string>{"Beállítás varázsló"}, wizardTitles);
}

TEST_F(SettingsWindowTest, OKStoresTheSettingsAndCancelDropsTheEdits) {
  start();
  dialog(true, [&](SettingsWindow* shown) {
    open(shown, "Számla", "Számla adatok");
    typeInto(controlAfter<FX::FXTextField>(shown, "Számlasorszám utótag:"), "XY");
    open(shown, "Számla", "Számlakép");
    setValue(controlAfter<FX::FXSpinner>(shown, "Felső:"), 25);
  });
  const std::string year = std::to_string(currentYear());
  // The two edits are stored in different places, the margin in the settings file and the suffix
  // as the last part of the number format in t_settings.
  EXPECT_NE(std::string::npos, readFile(program.settingsFile()).find("Top=25"));
  EXPECT_EQ(year + "/.:N:./XY", value("select value from t_settings where name='ReferenceFormat'"));

  dialog(false, [&](SettingsWindow* shown) {
    open(shown, "Számla", "Számlakép");
    EXPECT_EQ(25, controlAfter<FX::FXSpinner>(shown, "Felső:")->getValue());
    setValue(controlAfter<FX::FXSpinner>(shown, "Felső:"), 40);
    open(shown, "Számla", "Számla adatok");
    typeInto(controlAfter<FX::FXTextField>(shown, "Számlasorszám utótag:"), "ZZ");
    // An edit changes the live setting at once, before OK. Cancel therefore has to put the old
    // value back: 40 here, 25 again after the dialog.
    EXPECT_EQ(40, settings()->Top->getValue());
  });
  EXPECT_EQ(25, settings()->Top->getValue());
  EXPECT_EQ("XY", text(settings()->referenceSuffix));
  const std::string written = readFile(program.settingsFile());
  EXPECT_NE(std::string::npos, written.find("Top=25")) << written;
  EXPECT_EQ(std::string::npos, written.find("Top=40")) << written;
  EXPECT_EQ(year + "/.:N:./XY", value("select value from t_settings where name='ReferenceFormat'"));
}

TEST_F(SettingsWindowTest, TheExpertSectionsStartHiddenAndTheFirstSerialGoesOnceAnInvoiceIsIssued) {
  start();
  dialog(false, [&](SettingsWindow* shown) {
    open(shown, "Számla", "Számla adatok");
    FX::FXLabel* first = withText<FX::FXLabel>(shown, "Kezdő sorszám:");
    ASSERT_TRUE(first);
    EXPECT_FALSE(visible(first));
    // The search is limited to the first invoice page, because the printing page, child 2, has a
    // check box with the same caption.
    press(withText<FX::FXCheckButton>(shown->getInvoicePages()->childAtIndex(0), "Szakértő beállítások"));
    settle(shown);
    EXPECT_TRUE(visible(first));

    open(shown, "Számla", "Nyomtatás");
    FX::FXTextField* command = controlAfter<FX::FXTextField>(shown, "Nyomtatás parancsa:");
    EXPECT_FALSE(visible(command));
    typeInto(command, "cat > /dev/null");
    EXPECT_EQ("cat > /dev/null", text(settings()->command->getValue()));
    // The button works although its section is still hidden, since press talks to the target
    // directly. The default has to reach both the setting and, as checked below, the text field.
    press(withText<FX::FXButton>(shown, "Visszaállítás alapértelmezettre"));
    runEvents(app());
    EXPECT_EQ("lpr -P%PRINTERNAME -C%DOCUMENTTITLE", text(settings()->command->getValue()));
    press(withText<FX::FXCheckButton>(shown->getInvoicePages()->childAtIndex(2), "Szakértő beállítások"));
    settle(shown);
    EXPECT_TRUE(visible(command));
    EXPECT_EQ("lpr -P%PRINTERNAME -C%DOCUMENTTITLE", text(command->getText()));
  });
  sql("insert into t_invoice (t_invoicestatus_1, reference) values (151, 'K-1');");
  // withText finds hidden widgets too, so this says that the label is not in the dialog at all
  // once the invoice row exists.
  dialog(false, [&](SettingsWindow* shown) { EXPECT_FALSE(withText<FX::FXLabel>(shown, "Kezdő sorszám:")); });
}

TEST_F(SettingsWindowTest, ACommandPrinterJoinsTheHistoryAndTheComboShowsTenRowsAtMost) {
  start();
  // Twelve names, nyomtato01 to nyomtato12, are more than the ten rows the combo may show.
  for (int i = 1; i <= 12; i++) printers.push_back(FX::FXStringFormat("nyomtato%02d", i));
  dialog(true, [&](SettingsWindow* shown) {
    EXPECT_EQ(10, shown->getPrinterCombo()->getNumVisible());
    typeInto(shown->getPrinterCombo(), "cmd:lpr -Pmasik");
  });
  dialog(true, [&](SettingsWindow* shown) {
    FXExt::FXPrinterList* combo = shown->getPrinterCombo();
    // The typed command is now the first item and adds one to the twelve printers, which makes 13.
    EXPECT_EQ(0, combo->findItem("cmd:lpr -Pmasik"));
    EXPECT_EQ(13, combo->getNumItems());
  });
  const FX::FXObjectListOf<FXExt::FXPair<FX::FXString, int>> history = settings()->printerHistory->getList();
  ASSERT_EQ(1, history.no());
  EXPECT_EQ("cmd:lpr -Pmasik", text(history[0]->key));
  // Two dialogs accepted with the same printer leave one entry with the value 2, not two entries.
  EXPECT_EQ(2, history[0]->value);

  // Without printers and currencies nothing fails.
  printers.clear();
  sql("delete from t_currency;");
  // With the twelve printers gone, one of the 13 items is left.
  dialog(true, [&](SettingsWindow* shown) { EXPECT_EQ(1, shown->getPrinterCombo()->getNumItems()); });
}

TEST_F(SettingsWindowTest, PluginsAreListedInHungarianOrderAndTheToggleDisablesOneForTheNextStart) {
  program.plugin("KorvanePluginTestAlpha", "");
  program.plugin("KorvanePluginTestBeta", "[LoadInfo]\nDepends=KorvanePluginTestAlpha\n");
  program.plugin("KorvanePluginTestGamma", "");
  program.plugin("KorvanePluginTestMenus", "");
  program.plugin("KorvanePluginTestReport", "");
  start(true);
  dialog(true, [&](SettingsWindow* shown) {
    open(shown, "Kiegészítők");
    FX::FXWindow* list = findWidget<FX::FXScrollWindow>(shown->getPages()->childAtIndex(3))->contentWindow();
    std::vector<std::string> titles;
    for (FX::FXWindow* entry = list->getFirst(); entry; entry = entry->getNext()) {
      // Relies on how an entry is built: the first child of its first child is the title label.
      // The static_cast does not check this, so a changed layout has to be followed here.
      titles.push_back(text(static_cast<FX::FXLabel*>(entry->getFirst()->getFirst())->getText()));
      EXPECT_FALSE(withText<FX::FXButton>(entry, "Beállítás")->shown()) << titles.back();
    }
    // The order ignores case: "lekérdezés" comes before "Menük", although a bytewise sort would
    // put the capital M first.
    EXPECT_EQ((std::vector<std::string>{"Teszt Alfa", "Teszt Béta", "Teszt Gamma", "Teszt lekérdezés", "Teszt Menük"}),
              titles);
    saveScreenshot(app(), shown, "settings-plugins-listed");
    FX::FXToggleButton* toggle = nullptr;
    for (FX::FXWindow* entry = list->getFirst(); entry; entry = entry->getNext()) {
      if (withText<FX::FXLabel>(entry, "Teszt Gamma")) toggle = findWidget<FX::FXToggleButton>(entry);
    }
    ASSERT_TRUE(toggle);
    // The toggle works in reverse: up means enabled, and pressing it down writes false for the
    // plug-in.
    EXPECT_FALSE(toggle->getState());
    press(toggle);
  });
  EXPECT_NE(std::string::npos, readFile(program.settingsFile()).find("KorvanePluginTestGamma=false"));

  // The new start reads the changed setting. The disabled plug-in stays in the list of plug-ins
  // but has no modules, which is how the dialog can still offer it.
  start(true);
  Korvane::Plugin::PluginContainer* gamma = nullptr;
  for (FX::FXint i = 0; i < program.app().plugins.no(); i++) {
    if (program.app().plugins[i]->name == "KorvanePluginTestGamma") gamma = program.app().plugins[i];
  }
  ASSERT_TRUE(gamma);
  EXPECT_FALSE(gamma->isEnabled());
  EXPECT_EQ(0, gamma->modules.no());
  // Still listed, its toggle down.
  dialog(false, [&](SettingsWindow* shown) {
    FX::FXWindow* list = findWidget<FX::FXScrollWindow>(shown->getPages()->childAtIndex(3))->contentWindow();
    int entries = 0;
    for (FX::FXWindow* entry = list->getFirst(); entry; entry = entry->getNext(), entries++) {
      const bool isGamma = withText<FX::FXLabel>(entry, "Teszt Gamma") != nullptr;
      // Compares both ways at once: the toggle of Gamma has to be down and the other four up.
      EXPECT_EQ(isGamma, findWidget<FX::FXToggleButton>(entry)->getState() == TRUE);
    }
    EXPECT_EQ(5, entries);
  });
}

TEST_F(SettingsWindowTest, APluginWithSettingsShowsItsButtonAndItsDialogStoresOnlyWhenAccepted) {
  program.plugin("KorvanePluginTestAlpha", "");
  program.plugin("KorvanePluginTestSettings", "");
  start(true);
  const struct {
    bool accept;
    const char* shown;
    const char* typed;
    const char* stored;
  } cases[] = {
    {false, "Jó napot", "Szia", nullptr},
    {true, "Jó napot", "Üdvözlöm", "Üdvözlöm"},
    {false, "Üdvözlöm", "Szervusz", "Üdvözlöm"},
  };
  // The cases build on each other: the first finds nothing stored and cancels, the second stores
  // its text, the third sees that text and cancels again. The outer dialog is accepted each time,
  // so only the answer to the inner one decides.
  for (const auto& c : cases) {
    dialog(true, [&](SettingsWindow* shown) {
      open(shown, "Kiegészítők");
      FX::FXWindow* list = findWidget<FX::FXScrollWindow>(shown->getPages()->childAtIndex(3))->contentWindow();
      FX::FXButton* own = nullptr;
      for (FX::FXWindow* entry = list->getFirst(); entry; entry = entry->getNext()) {
        FX::FXButton* button = withText<FX::FXButton>(entry, "Beállítás");
        const bool hasSettings = withText<FX::FXLabel>(entry, "Teszt Beállítások") != nullptr;
        // The button exists in every entry; what differs is whether it is visible.
        EXPECT_EQ(hasSettings, visible(button));
        if (hasSettings) own = button;
      }
      ASSERT_TRUE(own);
      if (!c.stored) saveScreenshot(app(), shown, "settings-plugin-with-settings");
      InsideModal inside(app(), c.accept, [&](FX::FXTopWindow* top) {
        auto* box = dynamic_cast<Korvane::Plugin::UI::PluginSettingsDialogBox*>(top);
        ASSERT_TRUE(box) << "the modal window is no plug-in settings dialog";
        EXPECT_EQ("Beállítások: Teszt Beállítások", text(top->getTitle()));
        runEvents(app());
        // The plug-in's widgets above, the buttons below.
        EXPECT_GE(box->buttonFrame->getY(), box->contentFrame->getY() + box->contentFrame->getHeight());
        FX::FXTextField* field = findWidget<FX::FXTextField>(box->contentFrame);
        ASSERT_TRUE(field);
        EXPECT_EQ(c.shown, text(field->getText()));
        typeInto(field, c.typed);
        if (!c.stored) saveScreenshot(app(), top, "plugin-settings-dialog");
      });
      press(own);
      EXPECT_TRUE(inside.ran);
    });
    // The settings file as the toolkit reads it back.
    FX::FXSettings file;
    ASSERT_TRUE(file.parseFile(program.settingsFile().c_str(), true));
    const char* greeting = file.readStringEntry("KorvanePluginTestSettings", "Greeting", nullptr);
    // The greeting is null when the file has no such entry, and a std::string must not be built
    // from null, so both sides use "(none)" for it.
    EXPECT_EQ(std::string(c.stored ? c.stored : "(none)"), std::string(greeting ? greeting : "(none)")) << c.typed;
  }
}

// A document whose total is negative: its check finds NEGATIVE_ERROR.
struct NegativeDocument {
  Korvane::Invoice invoice{0};
  NegativeDocument() {
    invoice.vatRates.insert("25%", FXExt::FXDecimal("0.25", 4));
    Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&invoice);
    line->setName("Visszáru");
    line->setQuantity(FXExt::FXDecimal("1", 4));
    line->setVATName("25%");
    line->setItemPrice(FXExt::FXDecimal("-1000", 4));
    invoice.addInvoiceItem(line);
    // Runs last because the totals come from the items and rates added above: 1 * -1000 plus 25%
    // is -1250.
    invoice.calculate();
  }
  // The level the user's settings give the finding; -1 when it is dropped.
  int reportedLevel(Korvane::Tobrel* app) {
    Korvane::RewritingMessageList messages(app);
    invoice.checkSum(messages, "T_");
    // Any number of messages other than one gives -1, so an unexpected second finding would look
    // like a dropped one. The level is read before the loop below deletes the messages.
    const int level = messages.no() == 1 ? int(messages[0]->level) : -1;
    for (FX::FXint i = 0; i < messages.no(); i++) delete messages[i];
    return level;
  }
};

TEST_F(SettingsWindowTest, AConfirmedLevelChangesWhatADocumentCheckReports) {
  start();
  NegativeDocument document;
  ASSERT_EQ(int(Korvane::Message::LEVEL_ERROR), document.reportedLevel(&program.app()));
  const struct {
    const char* choice;
    int reported;
    const char* shownNextTime;
  } cases[] = {
    {"Figyelmeztetés", Korvane::Message::LEVEL_WARNING, "Figyelmeztetés"},
    {"Hagyja figyelmen kívül", -1, "Hagyja figyelmen kívül"},
    {"Hiba", Korvane::Message::LEVEL_ERROR, "Hiba"},
    {"Információ", Korvane::Message::LEVEL_ERROR, "Erdeti működés"},
  };
  // Each case starts from the settings the one before it left. Information is kept in no list, so
  // the check reports its own level, an error, and the table shows the default treatment next
  // time.
  for (const auto& c : cases) {
    dialog(true, [&](SettingsWindow* shown) {
      open(shown, "Program", "Üzenetek");
      Korvane::ErrorLevelTable* table = shown->getLevelTable();
      const FX::FXint row = 6;
      ASSERT_EQ("NEGATIVE_ERROR", text(shown->getLevels()[row]->code));
      table->setCurrentItem(row, 1);
      // The combo box is looked up as a child of the table only after startInput has opened the
      // cell for editing and the pending events have run.
      table->startInput(row, 1);
      runEvents(app());
      FX::FXComboBox* editor = findWidget<FX::FXComboBox>(table);
      ASSERT_TRUE(editor) << c.choice;
      choose(editor, editor->findItem(c.choice));
      runEvents(app());
      EXPECT_EQ(c.choice, text(table->getItemText(row, 1)));
    });
    EXPECT_EQ(c.reported, document.reportedLevel(&program.app())) << c.choice;
    dialog(false, [&](SettingsWindow* shown) {
      EXPECT_EQ(c.shownNextTime, text(shown->getLevelTable()->getItemText(6, 1))) << c.choice;
      // Row 0 is never edited, so it shows that changing one row leaves another alone.
      EXPECT_EQ("Erdeti működés", text(shown->getLevelTable()->getItemText(0, 1))) << c.choice;
    });
  }
}

// Counts its repairs.
struct CountedRepair : Korvane::MessageEvent {
  int repaired = 0;
  CountedRepair() : MessageEvent(REPAIR) {}
  void execute(Korvane::Message*, int) override { repaired++; }
};

TEST_F(SettingsWindowTest, AnAutoRepairTickMakesThePanelRepairThatWarningAtOnce) {
  start();
  dialog(true, [&](SettingsWindow* shown) {
    open(shown, "Program", "Üzenetek");
    FX::FXCheckButton* deadline = withText<FX::FXCheckButton>(shown, text(shown->getAutoRepairTexts()[0].second));
    ASSERT_TRUE(deadline);
    EXPECT_FALSE(deadline->getCheck());
    // Ticked, unticked and ticked again: the list has to end with the code once, not twice.
    press(deadline);
    press(deadline);
    press(deadline);
  });
  EXPECT_EQ("DEADLINE_WARNING,", text(settings()->AutoRepairWarnings->getValue()));
  EXPECT_NE(std::string::npos, readFile(program.settingsFile()).find("AutoRepairWarnings=DEADLINE_WARNING,"));

  CountedRepair deadlineRepair, createDateRepair;
  FX::FXObject source;
  // The message carries the prefix T_ while the stored list has the bare code, so the match must
  // not depend on the prefix.
  window->sendMessage(&source, new Korvane::Message("T_DEADLINE_WARNING", Korvane::Message::LEVEL_WARNING, "határidő",
                                                    "", nullptr, &deadlineRepair));
  window->sendMessage(&source, new Korvane::Message("T_CREATEDATE_WARNING", Korvane::Message::LEVEL_WARNING, "kelte",
                                                    "", nullptr, &createDateRepair));
  EXPECT_EQ(1, deadlineRepair.repaired);
  EXPECT_EQ(0, createDateRepair.repaired);
  // Two messages were sent, but one row is left for this source.
  const FX::FXObjectListOf<Korvane::MessageRow>* rows = window->getMessageList()->rowsOf(&source);
  ASSERT_TRUE(rows);
  EXPECT_EQ(1, rows->no());
  // The messages point to the repairs and the source, which are locals of this test, so they have
  // to leave the panel before these go out of scope.
  window->getMessageList()->removeMessages(&source, "T_");
  window->getMessageList()->removeMessages(&source, "T_");

  // Cancel drops the ticks made in the dialog.
  dialog(false, [&](SettingsWindow* shown) {
    FX::FXCheckButton* deadline = withText<FX::FXCheckButton>(shown, text(shown->getAutoRepairTexts()[0].second));
    EXPECT_TRUE(deadline->getCheck());
    press(deadline);
    // As with the other settings, the untick is live at once, and Cancel has to bring the entry
    // back.
    EXPECT_EQ("", text(settings()->AutoRepairWarnings->getValue()));
  });
  EXPECT_EQ("DEADLINE_WARNING,", text(settings()->AutoRepairWarnings->getValue()));
}

TEST_F(SettingsWindowTest, TheTestInvoicePreviewPrintsTheLookBeingEdited) {
  start();
  const std::string pdf = TempEnvironment::work() + "/test.pdf";
  ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
  bool previewed = false;
  dialog(false, [&](SettingsWindow* shown) {
    open(shown, "Számla", "Számla adatok");
    press(withText<FX::FXCheckButton>(shown, "A tétellista összegezzen csoportonként"));
    open(shown, "Számla", "Nyomtatás");
    // With the prefix file: the output goes to the given path, from which the text is read back
    // below.
    typeInto(shown->getPrinterCombo(), ("file:" + pdf).c_str());
    press(withText<FX::FXCheckButton>(shown, "Rákérdezés nyomtatás előtt"));
    open(shown, "Számla", "Számlakép");
    FX::FXText* footer = controlAfter<FX::FXText>(shown, "Szöveg tartalma:");
    ASSERT_TRUE(footer);
    footer->setText("Lábléc még jóváhagyás nélkül");
    // setText alone does not tell the target about the change, so the command is sent by hand.
    // Without it the setting would keep the old footer.
    footer->getTarget()->handle(footer, FXSEL(FX::SEL_COMMAND, footer->getSelector()), nullptr);
    ASSERT_EQ("Lábléc még jóváhagyás nélkül", text(settings()->FooterText->getValue()));

    // Opened from within the settings dialog, so the preview runs while the edits are live but not
    // yet accepted.
    InsideModal preview(app(), false, [&](FX::FXTopWindow* top) {
      Korvane::PrintableInvoiceDialog* dialog = dynamic_cast<Korvane::PrintableInvoiceDialog*>(top);
      ASSERT_TRUE(dialog);
      previewed = true;
      EXPECT_FALSE(dialog->getOKButton()->shown());
      EXPECT_TRUE(dialog->getPrintButton()->shown());
      saveScreenshot(app(), dialog, "test-invoice-preview");
      press(dialog->getPrintButton());
    });
    press(withText<FX::FXButton>(shown, "Tesztszámla megtekintése"));
  });
  EXPECT_TRUE(previewed);
  EXPECT_EQ(std::vector<std::string>{"Nyomtatás"}, answers.captions());
  const std::string printed = pdfText(pdf);
  // The footer proves that the unaccepted edit was printed, and the group title belongs to the
  // option ticked at the start.
  for (const char* expected : {"TESZTSZÁMLA", "Tesztszámla-09876543210", "Lábléc még jóváhagyás nélkül",
                               "Tételcsoport teszt", "Első teszttermék", "Tesztfordítás"}) {
    EXPECT_NE(std::string::npos, printed.find(expected)) << expected << "\n" << printed;
  }
  // Nothing of it was stored: the dialog was cancelled.
  EXPECT_EQ("", text(settings()->FooterText->getValue()));
  EXPECT_EQ(0, std::stoi(value("select count(*) from t_invoice")));
}

// The home currency changed in the dialog, confirmed with OK: the question's
// answer decides whether the catalogue is converted or the old currency
// stays; every other change is stored either way.
TEST_F(SettingsWindowTest, AChangedHomeCurrencyConvertsTheCatalogueOrStaysAsTheAnswerSays) {
  start();
  // The rate of 400 gives round results: 10000 becomes 25 and 1000 becomes 2.5.
  sql("update t_currency set rate = 400 where name = 'EUR';"
      "insert into t_product (t_product_id, name, price, t_currency_1) values (1, 'forintos', 10000, 1);"
      "insert into t_service (t_service_id, name, price, cost, t_currency_1) values (1, 'szolgáltatás', 1000, null, 1);");
  const struct {
    const char* name;
    const char* typed;
    std::vector<const char*> typedBefore;
    FX::FXuint answer;
    const char* trigger;
    std::vector<std::string> boxes;
    const char* currency;
    const char* product;
    int margin;
  } cases[] = {
    {"back before OK", "HUF", {"EUR"}, 0, nullptr, {}, "HUF", "10000.0", 11},
    {"Cancel", "EUR", {}, FX::MBOX_CLICKED_CANCEL, nullptr, {"Alapértelmezett pénznem megváltoztatása"}, "HUF",
     "10000.0", 12},
    {"no such currency", "XYZ", {}, 0, nullptr, {"Alapértelmezett pénznem megváltoztatása"}, "HUF", "10000.0", 13},
    {"refused update", "EUR", {}, FX::MBOX_CLICKED_OK,
     "create trigger keep_services before update on t_service begin select raise(abort, 'kept'); end;",
     {"Alapértelmezett pénznem megváltoztatása", "Alapértelmezett pénznem megváltoztatása"}, "HUF", "10000.0", 14},
    {"OK", "EUR", {}, FX::MBOX_CLICKED_OK, "drop trigger keep_services;", {"Alapértelmezett pénznem megváltoztatása"},
     "EUR", "25.0", 15},
  };
  // The order of the cases matters. The trigger made for the refused update is dropped by the last
  // case, and the only successful conversion comes last because the others expect HUF and 10000.
  // The refused update shows two boxes, the question and then a second one with the same title.
  for (const auto& c : cases) {
    if (c.trigger) sql(c.trigger);
    ScriptedAnswers answers;
    // An answer of 0 means that none is scripted for the case.
    if (c.answer) answers.then(c.answer);
    dialog(true, [&](SettingsWindow* shown) {
      open(shown, "Számla", "Számla adatok");
      FX::FXComboBox* currency = controlAfter<FX::FXComboBox>(shown, "Alapértelmezett pénznem:");
      // Typing EUR and then HUF again must ask nothing, so what counts is the currency at OK and
      // not the steps on the way.
      for (const char* before : c.typedBefore) typeInto(currency, before);
      typeInto(currency, c.typed);
      open(shown, "Számla", "Számlakép");
      // Each case has its own margin, so finding it in the file shows that this very OK stored the
      // other settings, even where the currency was kept.
      setValue(controlAfter<FX::FXSpinner>(shown, "Bal:"), c.margin);
    });
    EXPECT_EQ(c.boxes, answers.captions()) << c.name;
    EXPECT_EQ(c.currency, text(settings()->Currency->getValue())) << c.name;
    // The live setting and the database row have to agree, also when the change was refused.
    EXPECT_EQ(c.currency, value("select value from t_settings where name = 'InvoiceCurrency'")) << c.name;
    EXPECT_EQ(c.product, value("select price from t_product")) << c.name;
    EXPECT_NE(std::string::npos, readFile(program.settingsFile()).find("Left=" + std::to_string(c.margin))) << c.name;
  }
  // The null cost has become 0.0; had it stayed null, the whole joined text would be null.
  EXPECT_EQ("2.5 0.0 2", value("select price || ' ' || cost || ' ' || t_currency_1 from t_service"));
}

}
