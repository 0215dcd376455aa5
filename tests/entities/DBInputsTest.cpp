#include "DBChkInput.h"
#include "DBChoiceInput.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBLabel.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using KorvaneTest::text;

// Counts what a widget tells its target.
class Notified : public FX::FXObject {
public:
  int changes = 0;
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) == FX::SEL_COMMAND || FXSELTYPE(selector) == FX::SEL_CHANGED) changes++;
    return 1;
  }
};

class DBInputsTest : public KorvaneTest::WidgetTest {
protected:
  Notified target;
  template <class T>
  T* made(T* widget) {
    widget->create();
    return widget;
  }
};

TEST_F(DBInputsTest, ACheckInputIsOnForOneOnlyAndGivesOneForAnyStateButOff) {
  Korvane::DBChkInput* box = made(new Korvane::DBChkInput(window, "active", "aktív", &target, 1));
  struct Case {
    const char* given;
    FX::FXuchar state;
    const char* back;
  } cases[] = {{"1", TRUE, "1"}, {"0", FALSE, "0"}, {"", FALSE, "0"}, {"2", FALSE, "0"}, {"1.0", FALSE, "0"},
               {" 1", FALSE, "0"}, {"igen", FALSE, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    box->setCheck(MAYBE);
    const int before = target.changes;
    box->setDataValue(c.given);
    EXPECT_EQ(c.state, box->getCheck());
    EXPECT_EQ(c.back, text(box->getDataValue()));
    EXPECT_EQ(before + 1, target.changes);
  }
  box->setCheck(MAYBE);
  EXPECT_EQ("1", text(box->getDataValue()));
}

TEST_F(DBInputsTest, TextInputsGiveBackWhatTheyWereGivenAndTellTheirTarget) {
  Korvane::DBInput* field = made(new Korvane::DBInput(window, "name", 10, &target, 1));
  Korvane::DBBankAccount* account = made(new Korvane::DBBankAccount(window, "bankaccount", 10, &target, 1));
  Korvane::DBInputBox* box = made(new Korvane::DBInputBox(window, "description", &target, 1));
  Korvane::DBLabel* label = made(new Korvane::DBLabel(window, "count", "kezdő"));
  const char* values[] = {"", "Kiss & Fia Kft.", "O'Brien \"100%\"", "első\nmásodik", "árvíztűrő tükörfúrógép"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    for (Korvane::DBAbstractInput* input :
         std::vector<Korvane::DBAbstractInput*>{field, account, box, label}) {
      input->setDataValue(value);
      EXPECT_EQ(value, text(input->getDataValue()));
    }
  }
  // An ampersand is shown as written, not as a hot key.
  label->setDataValue("A & B");
  EXPECT_EQ("A & B", text(label->getText()));
  EXPECT_EQ("kezdő", text(made(new Korvane::DBLabel(window, "", "kezdő"))->getText()));

  target.changes = 0;
  field->setDataValue("más");
  account->setDataValue("11111111-22222222");
  box->setDataValue("új szöveg");
  EXPECT_EQ(3, target.changes);
  // The same text again is no change.
  field->setDataValue("más");
  EXPECT_EQ(3, target.changes);
}

TEST_F(DBInputsTest, ANumberShownInATextInputIsRememberedWhateverTheTextBecomes) {
  Korvane::DBInput* field = made(new Korvane::DBInput(window, "t_partner_1", 10));
  EXPECT_EQ(0, field->getDataIntValue());
  field->setDataIntValue(-42);
  EXPECT_EQ("-42", text(field->getDataValue()));
  field->setDataValue("mégsem szám");
  EXPECT_EQ(-42, field->getDataIntValue());
}

TEST_F(DBInputsTest, AChoiceInputKeepsItsValueAndCarriesItsNameAsCaption) {
  Korvane::DBChoiceInput* choice = new Korvane::DBChoiceInput(window, "valasztas", "", nullptr, "");
  EXPECT_EQ("valasztas", text(choice->getTitle()));
  EXPECT_EQ("", text(choice->getDataValue()));
  choice->setDataValue("1");
  EXPECT_EQ("1", text(choice->getDataValue()));
  delete choice;
}

}
