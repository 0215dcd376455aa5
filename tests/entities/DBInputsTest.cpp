/*
 * Checks the form inputs, which exchange their content as text through setDataValue and
 * getDataValue and tell a target when it changes. Tests create a widget in the fixture's window,
 * give it values from a table and compare the shown state, the text given back and the number of
 * notifications. The combo box tests add id-text pairs, where the id is the data value and the
 * text is what the user sees. One of them binds a combo box to an integer and follows the value in
 * both directions.
 */
#include "DBChkInput.h"
#include "DBChoiceInput.h"
#include "DBComboBox.h"
#include "DBDateInput.h"
#include "DBSmartCombo.h"
#include "PSSItemLoader.h"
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
  // One counter for all widgets of a test, so tests compare it with an earlier reading or reset it
  // first.
  int changes = 0;
  // Commands and changes count alike, so an expected rise of one also means that a widget does not
  // send both. Update messages are left unhandled.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) != FX::SEL_COMMAND && FXSELTYPE(selector) != FX::SEL_CHANGED) return 0;
    changes++;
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
    // MAYBE differs from both results, so every value in the table is a real change. The counter
    // is read only after this call.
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
    // All four are used through their common base, so the same values must survive in each,
    // quotes, line breaks and accents included.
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

  // The loop above has raised the counter. The label has no target, so three inputs make three
  // notifications.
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
  // The number is kept apart from the text: a new text leaves -42 in place, and only
  // setDataIntValue sets it here.
  field->setDataValue("mégsem szám");
  EXPECT_EQ(-42, field->getDataIntValue());
}

TEST_F(DBInputsTest, DateAndSearchInputsExchangeTheTextOfTheirField) {
  Korvane::DBDateInput* date = made(new Korvane::DBDateInput(window, "created", nullptr, &target, 1));
  struct Case {
    const char* given;
    const char* back;
  } cases[] = {{"2024-03-15", "2024.03.15"}, {"2024.02.30", "2024.02.30"}, {"nem dátum", "nem dátum"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const int before = target.changes;
    date->setDataValue(c.given);
    EXPECT_EQ(c.back, text(date->getDataValue()));
    EXPECT_EQ(before + 1, target.changes);
  }
  Korvane::PSSItemLoader loader(db, -1);
  Korvane::DBSmartCombo* search = made(new Korvane::DBSmartCombo(window, "name", &loader, &target, 1));
  for (const char* value : {"Kiss & Fia Kft.", "O'Brien \"100%\"", ""}) {
    search->setDataValue(value);
    EXPECT_EQ(value, text(search->getDataValue()));
  }
}

// Id-text pairs as the pair loader makes them; a negative id stands for none.
struct Pairs {
  // Holds the ids by raw pointer and frees them in the destructor, so a Pairs must not be copied.
  Korvane::IdTextPairs pairs;
  Pairs(std::initializer_list<std::pair<int, const char*>> items) {
    for (const auto& item : items) pairs.emplace_back(item.first < 0 ? nullptr : new int(item.first), item.second);
  }
  ~Pairs() {
    for (auto& pair : pairs) delete pair.first;
  }
};

TEST_F(DBInputsTest, AComboBoxSelectsByTheNumberAtTheStartOfTheValue) {
  // Id 3 occurs twice to show that the first match wins, and id 0 is a real entry, distinct from
  // "[nincs]", which has no id.
  Pairs pairs{{-1, "[nincs]"}, {3, "kg"}, {0, "nulla"}, {12, "O'Brien \"100%\""}, {3, "másik kg"}};
  struct Case {
    const char* given;
    const char* current;  // the text shown afterwards
    const char* back;
    // Whether the target is told depends on the row before: "" moves from id 12 to "nulla" and
    // tells, while the next five leave "nulla" current and stay silent. Only the leading number
    // counts, so " 12abc" is 12 and "3.7" is 3.
    bool told;
  } cases[] = {
      {"3", "kg", "3", true},       {" 12abc", "O'Brien \"100%\"", "12", true}, {"", "nulla", "0", true},
      {"kg", "nulla", "0", false},  {"   ", "nulla", "0", false},           {"99", "nulla", "0", false},
      {"-5", "nulla", "0", false},  {"3.7", "kg", "3", true},
  };
  Korvane::DBComboBox* combo = made(new Korvane::DBComboBox(window, "t_measure_1", 10, &target, 1));
  combo->setItems(&pairs.pairs);
  // Filling the box makes the "[nincs]" entry current without telling the target.
  EXPECT_EQ(0, target.changes);
  EXPECT_EQ(0, combo->getCurrentItem());
  EXPECT_EQ("", text(combo->getDataValue()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const int before = target.changes;
    combo->setDataValue(c.given);
    EXPECT_EQ(c.current, text(combo->getText()));
    EXPECT_EQ(c.back, text(combo->getDataValue()));
    EXPECT_EQ(before + (c.told ? 1 : 0), target.changes);
  }
  EXPECT_EQ(1, combo->getItemIndexByDataValue(3));
  EXPECT_EQ(-1, combo->getItemIndexByDataValue(7));
  EXPECT_EQ(4, combo->getItemIndexByDataText("másik kg"));
  EXPECT_EQ(-1, combo->getItemIndexByDataText("KG"));
  // Selecting by text reaches the second entry with id 3, which a value cannot. An unknown text
  // leaves the selection alone.
  combo->setDataText("másik kg");
  EXPECT_EQ(4, combo->getCurrentItem());
  combo->setDataText("nincs ilyen");
  EXPECT_EQ(4, combo->getCurrentItem());
  // The "[nincs]" entry carries no id.
  combo->setCurrentItem(0);
  EXPECT_EQ("", text(combo->getDataValue()));
  // Typing picks by prefix, as in every combo box of the program.
  combo->setFocus();
  typeKey(combo, KEY_m, "m");
  EXPECT_EQ("3", text(combo->getDataValue()));
  EXPECT_EQ("másik kg", text(combo->getText()));
}

TEST_F(DBInputsTest, AComboBoxShowsAtMostTenRowsAndWithoutANoneEntryNoCurrentItem) {
  // Empty braces call the initializer_list constructor with no items, as Pairs has no default
  // constructor.
  Pairs many{};
  for (int i = 1; i <= 25; i++) many.pairs.emplace_back(new int(i), "tétel " + std::to_string(i));
  Korvane::DBComboBox* combo = made(new Korvane::DBComboBox(window, "x", 10));
  combo->setItems(&many.pairs);
  EXPECT_EQ(25, combo->getNumItems());
  EXPECT_EQ(10, combo->getNumVisible());
  EXPECT_EQ(-1, combo->getCurrentItem());
  EXPECT_EQ("", text(combo->getDataValue()));

  Pairs none{};
  Korvane::DBComboBox* empty = made(new Korvane::DBComboBox(window, "y", 10));
  empty->setItems(&none.pairs);
  // A null list is accepted like an empty one, and the box stays without a current item.
  empty->setItems(nullptr);
  EXPECT_EQ(-1, empty->getCurrentItem());
  empty->setDataValue("1");
  EXPECT_EQ("", text(empty->getDataValue()));
}

TEST_F(DBInputsTest, AComboBoxFollowsAToolkitDataTargetOnAnInteger) {
  Pairs pairs{{-1, "[nincs]"}, {9, "db"}, {26, "kg"}};
  FX::FXint unit = 26;
  // The data target works on unit itself: on update it sends the value to the combo box, on a
  // command it asks the box for its integer.
  FX::FXDataTarget binding(unit);
  Korvane::DBComboBox* combo = made(new Korvane::DBComboBox(window, "t_measure_1", 10, &binding, FX::FXDataTarget::ID_VALUE));
  combo->setItems(&pairs.pairs);
  // The update cycle shows the variable's id.
  app.refresh();
  runEvents();
  EXPECT_EQ("kg", text(combo->getText()));
  // The user picks "db": the combo tells its target, which reads the id.
  combo->setCurrentItem(1, TRUE);
  // The id 9 arrives, not the index 1. The entry without an id is read as 0.
  EXPECT_EQ(9, unit);
  combo->setCurrentItem(0, TRUE);
  EXPECT_EQ(0, unit);
  // Starts at -1 so that the 0 below is known to have been written.
  FX::FXint read = -1;
  EXPECT_EQ(1, combo->handle(combo, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE), &read));
  EXPECT_EQ(0, read);
  EXPECT_EQ(1, combo->handle(combo, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), nullptr));
}

TEST_F(DBInputsTest, AChoiceInputKeepsItsValueAndCarriesItsNameAsCaption) {
  Korvane::DBChoiceInput* choice = new Korvane::DBChoiceInput(window, "valasztas", "", nullptr, "");
  EXPECT_EQ("valasztas", text(choice->getTitle()));
  EXPECT_EQ("", text(choice->getDataValue()));
  choice->setDataValue("1");
  EXPECT_EQ("1", text(choice->getDataValue()));
  // This input is not passed through made, and the test deletes it itself.
  delete choice;
}

}
