/*
 * Exercises a multi-line text prompt while its modal loop runs. A helper set up before the call
 * gets the dialog once it is shown, runs a callback that types into it or checks it, and then
 * accepts or cancels it. The caller's string serves as both preset and result, and it changes only
 * when the dialog is accepted.
 */
#include "FXTextInputDialog.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"

#include <fxkeys.h>
#include <gtest/gtest.h>


#include <string>

namespace {

std::string text(const FX::FXString& value) { return std::string(value.text(), size_t(value.length())); }

// Sends one key press per byte, so a two-byte letter such as ú takes two events, each with one
// byte as its text; a newline goes as the Return key.
void typeInto(FX::FXWindow* to, const std::string& typed) {
  for (char c : typed) {
    FX::FXEvent event{};
    event.type = FX::SEL_KEYPRESS;
    event.code = c == '\n' ? FX::FXint(FX::KEY_Return) : FX::fxucs2keysym(FX::FXwchar(c));
    event.text = FX::FXString(c, 1);
    event.state = 0;
    to->handle(to, FXSEL(FX::SEL_KEYPRESS, 0), &event);
  }
}

class FXTextInputDialogTest : public KorvaneTest::GuiTest {
protected:
  FX::FXWindow* owner = nullptr;
  void SetUp() override {
    GuiTest::SetUp();
    owner = window;
  }
};

TEST_F(FXTextInputDialogTest, OkGivesTheEditedTextAndCancelLeavesTheCallersText) {
  // The preset starts out selected, so typing replaces all of it; with nothing typed, OK hands it
  // back unchanged.
  struct Case {
    bool accept;
    std::string typed;
    bool answer;
    std::string result;
  } cases[] = {
      {true, "", true, "régi megjegyzés"},
      {true, "új\nsor", true, "új\nsor"},
      {false, "eldobott", false, "régi megjegyzés"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FX::FXString comment = "régi megjegyzés";
    KorvaneTest::InsideModal inside(&app, c.accept, [&](FX::FXTopWindow* shown) {
      typeInto(static_cast<FX::FXTextInputDialog*>(shown)->getEditor(), c.typed);
    });
    EXPECT_EQ(c.answer, bool(FX::FXTextInputDialog::getString(comment, owner, "Megjegyzés", "A tétel megjegyzése:")));
    // Without this, a callback that never ran could pass the case with nothing typed.
    EXPECT_TRUE(inside.ran);
    EXPECT_EQ(c.result, text(comment));
  }
}

TEST_F(FXTextInputDialogTest, APresetOfSeveralLinesShowsWholeAndSelectedWithTheButtonsInOrder) {
  FX::FXString comment = "első sor\nmásodik sor\nharmadik sor";
  // Set as the callback's last step: an ASSERT that fails there leaves only the lambda, and the
  // flag shows it did not finish.
  bool checked = false;
  KorvaneTest::InsideModal inside(&app, true, [&](FX::FXTopWindow* shown) {
    FX::FXTextInputDialog* dialog = static_cast<FX::FXTextInputDialog*>(shown);
    FX::FXText* editor = dialog->getEditor();
    // The focus chain of the dialog ends in the editor.
    FX::FXWindow* focused = dialog;
    while (focused->getFocus()) focused = focused->getFocus();
    EXPECT_EQ(editor, focused);
    EXPECT_EQ(0, editor->getSelStartPos());
    EXPECT_EQ(editor->getLength(), editor->getSelEndPos());
    EXPECT_EQ(comment, editor->getText());
    EXPECT_TRUE(editor->isPosVisible(0));
    EXPECT_TRUE(editor->isPosVisible(editor->getLength()));
    EXPECT_TRUE(dialog->getDecorations() & FX::DECOR_RESIZE);
    FX::FXButton* ok = KorvaneTest::findButton(dialog, FX::FXDialogBox::ID_ACCEPT);
    FX::FXButton* cancel = KorvaneTest::findButton(dialog, FX::FXDialogBox::ID_CANCEL);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ("OK", text(ok->getText()));
    EXPECT_EQ("Mégsem", text(cancel->getText()));
    EXPECT_GT(ok->getX(), cancel->getX());
    EXPECT_TRUE(ok->getButtonStyle() & FX::BUTTON_INITIAL);
    saveScreenshot(dialog, "FXTextInputDialog");
    checked = true;
  });
  EXPECT_TRUE(FX::FXTextInputDialog::getString(comment, &app, "Megjegyzés", "A tétel megjegyzése:"));
  EXPECT_TRUE(checked);
  EXPECT_EQ("első sor\nmásodik sor\nharmadik sor", text(comment));
}

TEST_F(FXTextInputDialogTest, AnEmptyLabelAndNoIconLeaveAnEmptyLabelRowAboveTheEditor) {
  FX::FXTextInputDialog dialog(owner, "Cím", "");
  // Climbs two parents from the editor, so the lookup depends on how the dialog nests its frames.
  FX::FXLabel* label = dynamic_cast<FX::FXLabel*>(dialog.getEditor()->getParent()->getParent()->getFirst());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("", text(label->getText()));
  EXPECT_EQ(nullptr, label->getIcon());
  KorvaneTest::InsideModal inside(&app, false, nullptr);
  // Cancelling gives 0 and hides the dialog without destroying it, as it lives on the stack.
  EXPECT_EQ(0u, dialog.execute(FX::PLACEMENT_OWNER));
  EXPECT_FALSE(dialog.shown());
}

}
