/*
 * Runs the printer prompt and the copies prompt as real modal dialogs and checks what they leave
 * in the settings. Each test builds a prompt over the fixture's window, then creates an
 * InsideModal holding a callback, and then calls execute. The callback works on the widgets while
 * execute is blocked, so the InsideModal has to exist before that call. Results reach the test
 * through variables captured by reference, through the settings object, and in two tests through
 * the settings file read back from disk.
 */
#include "FXPrinterList.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"
#include "NrOfCopyConfirmation.h"
#include "PrinterConfirmation.h"
#include "PrintingTestSupport.h"
#include "TempEnvironment.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvane::NrOfCopyConfirmation;
using Korvane::PrinterConfirmation;

using KorvaneTest::findChild;

// Types `text` into a combo box as the user does: its target hears the command.
void type(FX::FXComboBox* combo, const char* text) {
  // In FOX, setText alone changes the text without telling the target, so the command message is
  // sent by hand with the text as its data.
  combo->setText(text);
  combo->getTarget()->handle(combo, FXSEL(FX::SEL_COMMAND, combo->getSelector()), (void*)text);
}

// The second TRUE asks FOX to notify the target. Without it the box would look ticked but no
// setting would follow.
void tick(FX::FXCheckButton* check) { check->setCheck(TRUE, TRUE); }

// Keeps a shortcut to the application's settings, which the tests prepare before a prompt opens
// and inspect after it closes.
class PrintPromptsTest : public KorvaneTest::GuiTest {
protected:
  Korvane::TobrelSettings* settings = nullptr;

  void SetUp() override {
    GuiTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so it has to be tested again here
    // before the application is used.
    if (IsSkipped()) return;
    settings = app.settings;
  }

  // Reads the file afresh at each call, so a check sees what is on disk at that moment and not
  // what is held in memory.
  std::string settingsFile() const { return KorvaneTest::readFile(settings->getPortableFile().text()); }
};

TEST_F(PrintPromptsTest, ThePrinterPromptListsTheCommandHistoryAndStoresWhatIsTyped) {
  // "egyes" is added twice and "kettes" once, in the opposite order to the expected list, so a
  // list sorted by age would fail.
  settings->printerHistory->append("cmd:lpr -Pkettes");
  settings->printerHistory->append("cmd:lpr -Pegyes");
  settings->printerHistory->append("cmd:lpr -Pegyes");
  settings->DefaultPrinter->setValue("hp");
  PrinterConfirmation prompt(window, settings->DefaultPrinter);
  std::vector<std::string> listed;
  // The false closes the dialog without OK once the callback has finished.
  KorvaneTest::InsideModal answer(&app, false, [&](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Nyomtatás", std::string(dialog->getTitle().text()));
    FX::FXComboBox* printers = findChild<FXExt::FXPrinterList>(dialog);
    // A failed ASSERT leaves only this lambda. The test body goes on after execute returns.
    ASSERT_NE(nullptr, printers);
    listed = KorvaneTest::itemsOf(printers);
    EXPECT_EQ("hp", std::string(printers->getText().text()));
    type(printers, "cmd:lpr -Pharmas");
    // The setting already has the new value while the dialog is still open, so storing does not
    // wait for it to close.
    EXPECT_EQ("cmd:lpr -Pharmas", std::string(settings->DefaultPrinter->getValue().text()));
    saveScreenshot(dialog, "printer-prompt");
  });
  // Closed without OK: the typed value stays and joins the history.
  EXPECT_EQ(1u, prompt.execute(FX::PLACEMENT_OWNER));
  // Shows that the callback was reached. Without this check, expectations inside it could be
  // skipped unnoticed.
  EXPECT_TRUE(answer.ran);
  // No print server here: only the history, most used first.
  EXPECT_EQ((std::vector<std::string>{"cmd:lpr -Pegyes", "cmd:lpr -Pkettes"}), listed);
  EXPECT_EQ("cmd:lpr -Pharmas", std::string(settings->DefaultPrinter->getValue().text()));
  bool recorded = false;
  // Each entry pairs a command with its use count. The typed command must be there with a count of
  // exactly 1.
  const auto entries = settings->printerHistory->getList();
  for (FX::FXint i = 0; i < entries.no(); i++)
    if (entries[i]->key == "cmd:lpr -Pharmas") recorded = entries[i]->value == 1;
  EXPECT_TRUE(recorded);
  EXPECT_TRUE(settings->ConfirmPrinter->getValue());

  // Used again: one entry counted twice. A printer name is not a command.
  {
    // DefaultPrinter still holds "cmd:lpr -Pharmas", so accepting without typing uses the same
    // command a second time and its count goes from 1 to 2.
    PrinterConfirmation again(window, settings->DefaultPrinter);
    KorvaneTest::InsideModal accept(&app, true, nullptr);
    again.execute(FX::PLACEMENT_OWNER);
  }
  const auto counted = settings->printerHistory->getList();
  int harmas = 0;
  for (FX::FXint i = 0; i < counted.no(); i++)
    if (counted[i]->key == "cmd:lpr -Pharmas") harmas = counted[i]->value;
  EXPECT_EQ(2, harmas);
  // The three are egyes, kettes and harmas. "hp" was the setting's value too, but it has no entry.
  EXPECT_EQ(3, counted.no());
}

TEST_F(PrintPromptsTest, PrintingToAFolderStoresItsPdfTargetAndDontAskIsSavedAtOnce) {
  const std::string folder = KorvaneTest::TempEnvironment::work() + "/szamlak";
  KorvaneTest::makeFolders(folder);
  settings->DefaultPrinter->setValue("hp");
  PrinterConfirmation prompt(window, settings->DefaultPrinter);
  // Set inside the callback and checked after the prompt has closed, because it describes the
  // state between the two folder choices.
  bool cancelledFirst = false;
  KorvaneTest::InsideModal answer(&app, true, [&](FX::FXTopWindow* dialog) {
    tick(findChild<FX::FXCheckButton>(dialog));
    FX::FXButton* toFile = KorvaneTest::findButton(dialog, PrinterConfirmation::ID_PRINT_TO_FILE);
    ASSERT_NE(nullptr, toFile);
    EXPECT_EQ("Nyomtatás fájlba", std::string(toFile->getText().text()));
    // A cancelled folder choice changes nothing and keeps the prompt open.
    {
      // A second modal loop inside the first. The handle call below returns only when the folder
      // dialog is closed, so its answer must be in place beforehand.
      KorvaneTest::InsideModal cancel(&app, false, [&](FX::FXTopWindow* folders) {
        EXPECT_EQ("PDF számla könyvtára", std::string(folders->getTitle().text()));
        EXPECT_EQ(KorvaneTest::TempEnvironment::home(),
                  std::string(static_cast<FX::FXDirDialog*>(folders)->getDirectory().text()));
      });
      dialog->handle(toFile, FXSEL(FX::SEL_COMMAND, PrinterConfirmation::ID_PRINT_TO_FILE), nullptr);
      EXPECT_TRUE(cancel.ran);
    }
    // Being the modal window again shows that the prompt is still running, and "hp" that the
    // cancelled choice stored nothing.
    cancelledFirst = app.getModalWindow() == dialog && settings->DefaultPrinter->getValue() == "hp";
    KorvaneTest::InsideModal choose(&app, true, [&](FX::FXTopWindow* folders) {
      static_cast<FX::FXDirDialog*>(folders)->setDirectory(folder.c_str());
    });
    dialog->handle(toFile, FXSEL(FX::SEL_COMMAND, PrinterConfirmation::ID_PRINT_TO_FILE), nullptr);
    EXPECT_TRUE(choose.ran);
  });
  prompt.execute(FX::PLACEMENT_OWNER);
  EXPECT_TRUE(cancelledFirst);
  // The chosen folder becomes a "file:" target ending in "/%ID.pdf", with the placeholder stored
  // as it is.
  EXPECT_EQ("file:" + folder + "/%ID.pdf", std::string(settings->DefaultPrinter->getValue().text()));
  // The tick is stored inverted: a checked "don't ask" box means ConfirmPrinter is false.
  EXPECT_FALSE(settings->ConfirmPrinter->getValue());
  const std::string stored = settingsFile();
  EXPECT_NE(std::string::npos, stored.find("ConfirmPrinter=false")) << stored;
  EXPECT_NE(std::string::npos, stored.find("DefaultPrinter=file:" + folder + "/%ID.pdf")) << stored;
}

TEST_F(PrintPromptsTest, TheCopiesPromptEditsTheCountInPlaceFromOneToTen) {
  settings->NrOfCopies->setValue(2);
  NrOfCopyConfirmation prompt(window);
  // Ties the prompt to the setting itself, so each step of the spinner changes NrOfCopies
  // directly.
  prompt.setNumberOfCopiesDataTarget(settings->NrOfCopies->getDataTarget());
  prompt.create();
  KorvaneTest::InsideModal answer(&app, true, [&](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Nyomtatás", std::string(dialog->getTitle().text()));
    FX::FXSpinner* spinner = findChild<FX::FXSpinner>(dialog);
    ASSERT_NE(nullptr, spinner);
    // Lets the pending events run so that the spinner takes its starting value of 2 from the data
    // target before it is read.
    runEvents();
    EXPECT_EQ(2, spinner->getValue());
    // Twelve steps up from 2 would give 14. The spinner stops at 10, and the setting follows it.
    for (int i = 0; i < 12; i++) spinner->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXSpinner::ID_INCREMENT), nullptr);
    EXPECT_EQ(10, spinner->getValue());
    EXPECT_EQ(10, settings->NrOfCopies->getValue());
    // Twelve steps down from 10 would give -2, but the count stops at 1.
    for (int i = 0; i < 12; i++) spinner->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXSpinner::ID_DECREMENT), nullptr);
    EXPECT_EQ(1, settings->NrOfCopies->getValue());
    // One step up from 1 gives the 2 that is expected in the settings and in the file below.
    spinner->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXSpinner::ID_INCREMENT), nullptr);
    FX::FXCheckButton* dontAsk = findChild<FX::FXCheckButton>(dialog);
    ASSERT_NE(nullptr, dontAsk);
    EXPECT_EQ("Többször ne kérdezze meg", std::string(dontAsk->getText().text()));
    saveScreenshot(dialog, "copies-prompt");
    tick(dontAsk);
  });
  EXPECT_EQ(1u, prompt.execute(FX::PLACEMENT_OWNER));
  EXPECT_TRUE(answer.ran);
  EXPECT_EQ(2, settings->NrOfCopies->getValue());
  EXPECT_FALSE(settings->ConfirmNrOfCopies->getValue());
  const std::string stored = settingsFile();
  EXPECT_NE(std::string::npos, stored.find("ConfirmNrOfCopies=false")) << stored;
  EXPECT_NE(std::string::npos, stored.find("NrOfCopies=2")) << stored;
}

TEST_F(PrintPromptsTest, WithoutTheOfferThereIsNoDontAskCheck) {
  // The data target refers to this variable, so it is declared before the prompt and outlives it.
  FX::FXint copies = 1;
  NrOfCopyConfirmation prompt(window);
  prompt.setNumberOfCopiesDataTarget(new FX::FXDataTarget(copies));
  // Called before create, so that the dialog is built without the check box.
  prompt.showSaveSelection(false);
  prompt.create();
  KorvaneTest::InsideModal answer(&app, true, [&](FX::FXTopWindow* dialog) {
    // findChild walks the whole widget tree, so a null result means there is no check button at
    // any depth.
    EXPECT_EQ(nullptr, findChild<FX::FXCheckButton>(dialog));
    findChild<FX::FXSpinner>(dialog)->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXSpinner::ID_INCREMENT), nullptr);
  });
  prompt.execute(FX::PLACEMENT_OWNER);
  EXPECT_EQ(2, copies);
  // With no box to tick, accepting the prompt leaves the question switched on.
  EXPECT_TRUE(settings->ConfirmNrOfCopies->getValue());
}

}
