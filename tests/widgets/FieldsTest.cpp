/*
 * Exercises the file, folder and font fields, the printer list and the dual list on a shown
 * window. The three fields open a modal dialog that holds up the caller, so an `InsideModal` is
 * set up first and the button pressed after it; its callback then inspects and fills the dialog
 * before that is accepted or cancelled. Setting, text and button are compared once `press` has
 * returned. The printer list reads its destinations when it is created, so their source has to be
 * in place by then.
 */
#include "FXDualList.h"
#include "FXFileField.h"
#include "FXFontField.h"
#include "FXPrinterList.h"
#include "InsideModal.h"
#include "Notes.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using KorvaneTest::InsideModal;
using KorvaneTest::TempEnvironment;
using KorvaneTest::text;

class FieldsTest : public KorvaneTest::WidgetTest {
protected:
  FX::FXVerticalFrame* frame = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    frame = new FX::FXVerticalFrame(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  }

  // Sends the button's command straight to its target. For a field's button the call comes back
  // only when the dialog has been left.
  void press(FX::FXButton* button) { button->getTarget()->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), nullptr); }
};

TEST_F(FieldsTest, TheFileFieldPutsTheChosenNameIntoItsStringAndACancelChangesNothing) {
  const std::string folder = TempEnvironment::work() + "/Számlák és levelek";
  ASSERT_TRUE(KorvaneTest::makeFolders(folder));
  const std::string chosen = folder + "/április számla.pdf";
  // The file to open exists on disk, while "új fájl.xml" for SAVE is never created: a name to save
  // need not exist.
  ASSERT_TRUE(KorvaneTest::writeFile(chosen, "%PDF"));
  struct Case { FXExt::FXFileField::Modes mode; bool accept; const char* answer; const char* title; bool changes; } cases[] = {
    {FXExt::FXFileField::OPEN, true, "április számla.pdf", "Kérem válasszon ki egy fájlt!", true},
    {FXExt::FXFileField::SAVE, true, "új fájl.xml", "Kérem adja meg a file nevét!", true},
    {FXExt::FXFileField::OPEN, false, "április számla.pdf", "Kérem válasszon ki egy fájlt!", false},
  };
  for (const Case& c : cases) {
    // The folder of this name is where the dialog has to start, although régi.pdf itself is not
    // there.
    FX::FXString setting((folder + "/régi.pdf").c_str());
    // Ties the string to the field in both directions: the field shows it once the window is up,
    // and a chosen name is written back into it.
    FX::FXDataTarget target(setting);
    FXExt::FXFileField* field = new FXExt::FXFileField(frame, "PDF (*.pdf)\nMinden (*)", &target,
                                                       FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X, c.mode);
    show(500, 200);
    EXPECT_EQ(text(setting), text(field->getTextField()->getText()));
    EXPECT_EQ("...", text(field->getButton()->getText()));
    EXPECT_EQ("Fájl kiválasztása", text(field->getButton()->getTipText()));
    std::string title, startedIn, patterns;
    // The callback fills the locals above by reference while `press` is running. A fatal assertion
    // in it leaves only the callback, not the test.
    InsideModal answer(&app, c.accept, [&](FX::FXTopWindow* dialog) {
      title = text(dialog->getTitle());
      FX::FXFileDialog* files = dynamic_cast<FX::FXFileDialog*>(dialog);
      ASSERT_NE(nullptr, files);
      startedIn = text(files->getDirectory());
      patterns = text(files->getPatternList());
      // Set in the cancelled case too, where the name must get lost with the dialog.
      files->setFilename((folder + "/" + c.answer).c_str());
    });
    press(field->getButton());
    EXPECT_TRUE(answer.ran);
    EXPECT_EQ(c.title, title);
    EXPECT_EQ(folder, startedIn);
    EXPECT_EQ("PDF (*.pdf)\nMinden (*)", patterns);
    const std::string expected = c.changes ? folder + "/" + c.answer : folder + "/régi.pdf";
    EXPECT_EQ(expected, text(setting)) << c.answer;
    EXPECT_EQ(expected, text(field->getTextField()->getText()));
    if (c.mode == FXExt::FXFileField::OPEN && c.accept) saveScreenshot(window, "filefield");
    // The field refers to `target`, which ends with this pass of the loop, so the field has to go
    // first.
    delete field;
  }
}

TEST_F(FieldsTest, TheFolderFieldStartsWithoutTheTrailingSlashAndKeepsItsTextOnCancel) {
  const std::string folder = TempEnvironment::work() + "/Mentések 2024";
  ASSERT_TRUE(KorvaneTest::makeFolders(folder + "/ősz"));
  FX::FXString setting((folder + "/").c_str());
  FX::FXDataTarget target(setting);
  FXExt::FXPathField* field = new FXExt::FXPathField(frame, &target, FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X);
  show(500, 200);
  EXPECT_EQ("Könyvtár kiválasztása", text(field->getButton()->getTipText()));
  // Cancel comes first: it has to leave the string exactly as it was, trailing slash included, and
  // so gives the accepting pass the same start.
  for (bool accept : {false, true}) {
    std::string title, startedIn;
    InsideModal answer(&app, accept, [&](FX::FXTopWindow* dialog) {
      title = text(dialog->getTitle());
      FX::FXDirDialog* folders = dynamic_cast<FX::FXDirDialog*>(dialog);
      ASSERT_NE(nullptr, folders);
      startedIn = text(folders->getDirectory());
      // Both passes choose the subfolder; only the accepted one may bring it into the string.
      folders->setDirectory((folder + "/ősz").c_str());
    });
    press(field->getButton());
    EXPECT_TRUE(answer.ran);
    EXPECT_EQ("Kérem válasszon ki egy könyvtárat!", title);
    EXPECT_EQ(accept ? folder + "/ősz" : folder + "/", text(setting));
    if (!accept) {
      EXPECT_EQ(folder, startedIn);
    }
  }
}

TEST_F(FieldsTest, TheFontFieldChangesTheEditedFontAndItsSampleOnlyWhenAccepted) {
  FX::FXFontDesc normal;
  app.getNormalFont()->getFontDesc(normal);
  // Font sizes are in tenths of a point, so this is 10 points. The fixed value keeps the checks
  // independent of the size of the application's normal font.
  normal.size = 100;
  FX::FXFont edited(&app, normal);
  edited.create();
  FXExt::FXFontField* field = new FXExt::FXFontField(frame, &edited, FX::LAYOUT_FILL_X);
  show(500, 200);
  EXPECT_EQ("Árvíztűrő tükörfúrógép", text(field->getButton()->getText()));
  EXPECT_EQ("Betűtípus kiválasztása", text(field->getButton()->getTipText()));
  FX::FXFont* firstSample = field->getButton()->getFont();
  // The button shows a font object of its own, not the edited one, though of the same size.
  EXPECT_NE(&edited, firstSample);
  EXPECT_EQ(edited.getSize(), firstSample->getSize());
  // Cancel runs first and changes nothing, so the dialog opens with size 100 in both passes.
  for (bool accept : {false, true}) {
    std::string title;
    FX::FXint width = 0, height = 0;
    // What the dialog holds when it is left: the toolkit's dialog settles a
    // wish on the faces and sizes the display has.
    FX::FXFontDesc answered;
    InsideModal answer(&app, accept, [&](FX::FXTopWindow* dialog) {
      title = text(dialog->getTitle());
      width = dialog->getWidth();
      height = dialog->getHeight();
      FX::FXFontDialog* fonts = dynamic_cast<FX::FXFontDialog*>(dialog);
      ASSERT_NE(nullptr, fonts);
      FX::FXFontDesc chosen;
      fonts->getFontSelection(chosen);
      EXPECT_EQ(100u, chosen.size);
      // 24 points. The outcome is compared with `answered`, read back from the dialog, and not
      // with this wish.
      chosen.size = 240;
      fonts->setFontSelection(chosen);
      fonts->getFontSelection(answered);
    });
    press(field->getButton());
    EXPECT_TRUE(answer.ran);
    EXPECT_EQ("Kérem, válasszon ki egy betűt!", title);
    EXPECT_EQ(600, width);
    EXPECT_EQ(380, height);
    FX::FXFontDesc now;
    edited.getFontDesc(now);
    EXPECT_EQ(accept ? answered.size : 100u, now.size);
    EXPECT_EQ(accept ? std::string(answered.face) : std::string(normal.face), std::string(now.face));
    EXPECT_EQ(accept ? answered.weight : normal.weight, now.weight);
    FX::FXFont* sample = field->getButton()->getFont();
    // Accepting gives the button a new sample object, cancelling keeps the old one; in both passes
    // the sample must match the edited font.
    EXPECT_EQ(accept, sample != firstSample);
    EXPECT_EQ(edited.getFont(), sample->getFont());
  }
  runEvents();
  saveScreenshot(window, "fontfield");
  // `edited` is a local that ends with the test, so the field working on it is deleted before.
  delete field;
}

std::vector<FX::FXString> someDestinations() {
  // A printer with an instance repeats its name; CUPS can also give an empty one.
  return {"Iroda_Laser", "Iroda_Laser", "", "Raktar", "Szamlazo", "Raktar"};
}

TEST_F(FieldsTest, ThePrinterListHoldsTheOwnersItemsFirstAndEachDestinationOnce) {
  // Without a print server CUPS knows no destination.
  setenv("CUPS_SERVER", (TempEnvironment::root() + "/no-cups.sock").c_str(), 1);
  FXExt::FXPrinterList* alone = new FXExt::FXPrinterList(frame, 20);
  alone->appendItem("file:számlák/%ID.pdf");
  show(400, 300);
  // `show` has created the first list and with it read the destinations, so the variable has done
  // its work and must not affect later lists.
  unsetenv("CUPS_SERVER");
  FXExt::FXPrinterList* list = new FXExt::FXPrinterList(frame, 20, nullptr, 0, FX::COMBOBOX_NORMAL | FX::FRAME_SUNKEN);
  list->appendItem("Szamlazo");
  // The reader is a static shared by all printer lists. It is swapped just around create() and put
  // back at once, so later lists ask CUPS again.
  FXExt::FXPrinterList::readDestinations = someDestinations;
  // The window is up already, so a child added now has to be created by hand.
  list->create();
  FXExt::FXPrinterList::readDestinations = FXExt::FXPrinterList::cupsDestinations;
  frame->layout();
  runEvents();
  ASSERT_EQ(1, alone->getNumItems());
  EXPECT_EQ("file:számlák/%ID.pdf", text(alone->getItem(0)));

  // Six names come in. The empty one is dropped, as are the repeats of Iroda_Laser and Raktar, and
  // Szamlazo is in the list already; that leaves the owner's item and two more.
  ASSERT_EQ(3, list->getNumItems());
  EXPECT_EQ("Szamlazo", text(list->getItem(0)));
  // Compared as a set, so the order of these two is left open.
  EXPECT_EQ((std::set<std::string>{"Iroda_Laser", "Raktar"}),
            (std::set<std::string>{text(list->getItem(1)), text(list->getItem(2))}));
  // Adding the destinations leaves the owner's item as the shown text.
  EXPECT_EQ("Szamlazo", text(list->getText()));
  list->setNumVisible(3);
  FX::FXWindow* button = list->getFirst()->getNext();
  ASSERT_TRUE(button->isMemberOf(FXMETACLASS(FX::FXMenuButton)));
  button->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), nullptr);
  runEvents();
  saveScreenshot(window, "printerlist-open");
  button->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
}

TEST_F(FieldsTest, TheDualListMovesMarkedItemsAcrossInOrderAndSwapsThemWithNeighbours) {
  FXExt::FXDualList* dual = new FXExt::FXDualList(frame, "Elérhető oszlopok", "Nyomtatott oszlopok",
                                                  FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  int data[4] = {1, 2, 3, 4};
  // Makes items A to D, each with a pointer to its own number; the index given back counts from 0.
  for (int i = 0; i < 4; i++) EXPECT_EQ(i, dual->appendFromListItem(std::string(1, char('A' + i)).c_str(), nullptr, &data[i]));
  show(500, 300);
  FX::FXList* from = dual->getFromList();
  FX::FXList* to = dual->getToList();
  // Writes a list as one string with a star after each selected item: "B*D*" is B and D, both
  // selected.
  auto items = [](FX::FXList* list) {
    std::string all;
    for (FX::FXint i = 0; i < list->getNumItems(); i++) all += text(list->getItemText(i)) + (list->isItemSelected(i) ? "*" : "");
    return all;
  };
  // Replaces the selection, so that marks left by an earlier step do not take part in the next.
  auto mark = [](FX::FXList* list, std::vector<FX::FXint> marked) {
    list->killSelection();
    for (FX::FXint i : marked) list->selectItem(i);
  };

  mark(from, {1, 3});
  // B and D go over in their order, stay marked on the other side and take their data pointers
  // along.
  dual->handle(nullptr, FXSEL(FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED), nullptr);
  EXPECT_EQ("AC", items(from));
  EXPECT_EQ("B*D*", items(to));
  EXPECT_EQ(&data[3], to->getItemData(1));
  // A double click on the available list moves its marked items after them.
  mark(from, {0});
  dual->handle(from, FXSEL(FX::SEL_DOUBLECLICKED, FXExt::FXDualList::ID_FROM_LIST), nullptr);
  EXPECT_EQ("C", items(from));
  EXPECT_EQ("B*D*A*", items(to));
  saveScreenshot(window, "duallist");

  struct Case { std::vector<FX::FXint> marked; FX::FXSelector command; const char* after; } cases[] = {
    {{0, 1}, FXExt::FXDualList::ID_MOVE_UP, "D*B*A"},   {{1}, FXExt::FXDualList::ID_MOVE_UP, "B*DA"},
    {{0}, FXExt::FXDualList::ID_MOVE_UP, "B*DA"},       {{2}, FXExt::FXDualList::ID_MOVE_DOWN, "BDA*"},
    {{0}, FXExt::FXDualList::ID_MOVE_DOWN, "DB*A"},     {{1, 2}, FXExt::FXDualList::ID_MOVE_DOWN, "DA*B*"},
  };
  // Each case starts from the order the one before left, beginning with BDA. {0, 1} up: B has
  // nothing above it and stays, then D swaps with it although B is marked too, giving DBA. {1} up
  // restores BDA; {0} up and {2} down find no neighbour and change nothing. {0} down gives DBA,
  // and {1, 2} down leaves A at the end and swaps B with it: DAB.
  for (const Case& c : cases) {
    mark(to, c.marked);
    dual->handle(nullptr, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
    EXPECT_EQ(c.after, items(to)) << c.after;
  }
  // Back again, after the available list's own item.
  mark(to, {0, 2});
  // From DAB the marked D and B go back, and A stays behind without a mark.
  dual->handle(to, FXSEL(FX::SEL_DOUBLECLICKED, FXExt::FXDualList::ID_TO_LIST), nullptr);
  EXPECT_EQ("CD*B*", items(from));
  EXPECT_EQ("A", items(to));
  // A is not marked, so the command moves nothing, and the marks in the available list stay as
  // they are.
  dual->handle(nullptr, FXSEL(FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_UNSELECTED), nullptr);
  EXPECT_EQ("CD*B*", items(from));
  EXPECT_EQ("A", items(to));
}

}
