/*
 * Tests database forms through a small editor for the t_service table. Named inputs register with
 * the form around them, a loader fills them by column name, and saving collects their values by
 * name and passes them to a persister, which inserts while the form's id is 0 and updates
 * afterwards. Edits only ask for a check, which a timeout runs later. The tests follow this path
 * through new, stored, failing and cancelled forms, and then the registration of inputs itself.
 */
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBDateInput.h"
#include "DBTable.h"
#include "DBForm.h"
#include "DBFormPersister.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "FormTestSupport.h"
#include "LookupTables.h"
#include "PairLoader.h"
#include "ScriptedAnswers.h"
#include "Statement.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <memory>

namespace {

using KorvaneTest::text;
using Korvane::ValueMap;

class ServicePersister : public Korvane::SimpleFormPersister {
public:
  explicit ServicePersister(TobrelDatabase* db) : SimpleFormPersister(db, "t_service") {}
  void setFields(Statement* statement, ValueMap values) override {
    // With no values there is nothing to bind; going on would make operator[] add empty entries
    // and bind those.
    if (values.empty()) return;
    // Each name has to match both a column of the table and the name an input was created with; a
    // misspelt one would bind an empty text.
    statement->setString("name", values["name"]);
    statement->setDouble("price", values["price"]);
    statement->setString("description", values["description"]);
    statement->setInt("active", values["active"]);
    statement->setInt("t_vatrate_1", values["t_vatrate_1"]);
    statement->setInt("t_measure_1", values["t_measure_1"]);
  }
};

// A service editor as the catalogue builds one: its inputs ask for the
// delayed check on every change.
class ServiceForm : public Korvane::DBForm {
  // FOX needs this macro, together with the map and FXIMPLEMENT below, to route messages to the
  // class.
  FXDECLARE(ServiceForm)
public:
  // Starts at the base form's last id, so that its own messages, such as the delayed check, are
  // not taken over.
  enum { ID_EDITED = Korvane::DBForm::ID_LAST, ID_LAST };
  int checks = 0;
  Korvane::DBInput* name = nullptr;
  Korvane::DBInput* price = nullptr;
  Korvane::DBInputBox* description = nullptr;
  Korvane::DBChkInput* active = nullptr;
  Korvane::DBComboBox* vat = nullptr;
  Korvane::DBComboBox* unit = nullptr;

  ServiceForm(FX::FXMDIClient* client, TobrelDatabase* db)
      : DBForm(client, "Szolgáltatás", nullptr, nullptr, FX::MDI_TRACKING, 0, 0, 600, 400) {
    FX::FXMatrix* grid = new FX::FXMatrix(getContentFrame(), 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
    new FX::FXLabel(grid, "Név:");
    name = new Korvane::DBInput(grid, "name", 30, this, ID_EDITED, FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_COLUMN);
    new FX::FXLabel(grid, "Egységár:");
    price = new Korvane::DBInput(grid, "price", 12, this, ID_EDITED);
    new FX::FXLabel(grid, "ÁFA-kulcs:");
    // The static style allows only picking an entry, not typing one, so the value always comes
    // from the filled list.
    vat = new Korvane::DBComboBox(grid, "t_vatrate_1", 10, this, ID_EDITED, FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN);
    fill(vat, db, Korvane::VATRate::getMap);
    new FX::FXLabel(grid, "Mennyiségi egység:");
    unit = new Korvane::DBComboBox(grid, "t_measure_1", 10, this, ID_EDITED, FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN);
    fill(unit, db, Korvane::Measure::getMap);
    new FX::FXLabel(grid, "Aktív:");
    active = new Korvane::DBChkInput(grid, "active", "aktív szolgáltatás", this, ID_EDITED);
    new FX::FXLabel(getContentFrame(), "Leírás:");
    description = new Korvane::DBInputBox(getContentFrame(), "description", this, ID_EDITED,
                                          FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  }
  int checkAll() override {
    // Only counts, so that a test can tell how often the delayed check really ran.
    checks++;
    return 0;
  }
  // The lookup rows after the "none" entry, as the editors fill their combos.
  static void fill(Korvane::DBComboBox* combo, TobrelDatabase* db, void (*rows)(TobrelDatabase*, DataBaseValueLoader*)) {
    Korvane::PairLoader pairs;
    // The pair has no id, so choosing this entry gives an empty data value, which is saved as
    // NULL. It is added before the rows and so stands at index 0.
    pairs.pairs->emplace_back(nullptr, gettext("[nincs]"));
    rows(db, &pairs);
    combo->setItems(pairs.pairs);
  }
  long onEdited(FX::FXObject*, FX::FXSelector, void*) {
    // Asks for a check instead of running one, so a burst of edits ends in a single checkAll.
    proposeCheckAll();
    return 1;
  }

protected:
  // FXIMPLEMENT generates code that creates an object without arguments, so this constructor has
  // to exist.
  ServiceForm() {}
};

// Text inputs report each change while typing, and ticks or picks arrive as commands, so both lead
// to the same handler.
FXDEFMAP(ServiceForm) ServiceFormMap[] = {
  FXMAPFUNC(FX::SEL_CHANGED, ServiceForm::ID_EDITED, ServiceForm::onEdited),
  FXMAPFUNC(FX::SEL_COMMAND, ServiceForm::ID_EDITED, ServiceForm::onEdited),
};
FXIMPLEMENT(ServiceForm, Korvane::DBForm, ServiceFormMap, ARRAYNUMBER(ServiceFormMap))

class DBFormTest : public KorvaneTest::FormTest {
protected:
  ServiceForm* makeForm(int id = 0, bool persister = true) {
    ServiceForm* form = new ServiceForm(client, db);
    // The id decides between insert and update on saving, so it is set before the form is used; 0
    // stands for a row not stored yet.
    form->id = id;
    if (persister) form->setPersister(new ServicePersister(db));
    open(form);
    return form;
  }
  void load(ServiceForm* form, const std::string& sql) {
    // getLoader hands over an object that the caller has to free, and the query must run while it
    // is alive.
    std::unique_ptr<DataBaseValueLoader> loader(form->getLoader());
    db->execute(loader.get(), sql.c_str(), true);
  }
  void typeInto(FX::FXWindow* input, const FX::FXString& typed) {
    input->setFocus();
    typeText(input, typed);
  }
  std::vector<std::vector<std::string>> services() {
    return rows("select t_service_id, name, price, description, active, ifnull(t_vatrate_1, '-'), "
                "ifnull(t_measure_1, '-') from t_service order by t_service_id");
  }
  int nextServiceId() { return db->getSeqValue("t_service") + 1; }
};

TEST_F(DBFormTest, ANewFormInsertsWithTheNextSequenceValueKeepsTheIdAndThenUpdates) {
  // The sequence value can be negative before the first insert; the maximum keeps the expected id
  // at 1 or above.
  const int expected = std::max(1, nextServiceId());
  ServiceForm* form = makeForm();
  typeInto(form->name, "Szerelés");
  typeInto(form->price, "1200.5");
  typeInto(form->description, "óránként");
  form->active->setCheck(TRUE);
  // The "none" entries stand first; the user picks 27% and hours.
  EXPECT_EQ("[nincs]", text(form->vat->getText()));
  EXPECT_EQ("", text(form->vat->getDataValue()));
  // TRUE makes the combo notify its target as a pick by the user would.
  form->vat->setCurrentItem(form->vat->getItemIndexByDataText("27%"), TRUE);
  form->unit->setCurrentItem(form->unit->getItemIndexByDataText("óra"), TRUE);
  saveScreenshot(form, "DBForm");
  ASSERT_TRUE(form->saveChanges());
  EXPECT_EQ(expected, form->id);
  // The combos store the ids behind their texts: 15 for "27%" and 3 for "óra".
  EXPECT_EQ((std::vector<std::vector<std::string>>{
                {std::to_string(expected), "Szerelés", "1200.5", "óránként", "1", "15", "3"}}),
            services());

  // The form kept its id after the insert, so this second save has to change the same row instead
  // of adding one.
  form->name->setDataValue("Szerelés és javítás");
  form->active->setCheck(FALSE);
  form->vat->setCurrentItem(0, TRUE);
  // No answer is queued, so an error prompt during the save would show up in `asked`.
  KorvaneTest::ScriptedAnswers answers;
  click(form->getOkButton());
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_EQ((std::vector<std::vector<std::string>>{
                {std::to_string(expected), "Szerelés és javítás", "1200.5", "óránként", "0", "-", "3"}}),
            services());
  // Closed, and its tab went with it.
  EXPECT_EQ(0, childCount());
  EXPECT_FALSE(hasTab(form));
}

TEST_F(DBFormTest, OpeningAStoredRowFillsEveryInputByColumnNameAndTheTextComesBackWhole) {
  // Quotes, a line break and accents test the escaping, and the percent sign matters because
  // statements mark their own parameters with one.
  const std::string awkward = "O'Brien \"100%\"\nárvíztűrő tükörfúrógép";
  Statement insert(db, "insert into t_service (t_service_id, name, price, description, active, szj, t_vatrate_1, "
                       "t_measure_1) values (7, %name, 10, %name, 1, 'x', 8, 26);");
  insert.setString("name", awkward.c_str());
  ASSERT_EQ(0, insert.execute(nullptr, true));
  ServiceForm* form = makeForm(7);
  load(form, "select * from t_service where t_service_id=7");
  EXPECT_EQ(awkward, text(form->name->getDataValue()));
  EXPECT_EQ(awkward, text(form->description->getDataValue()));
  // The price comes back in the database's text form for a real number, so the inserted 10 reads
  // "10.0".
  EXPECT_EQ("10.0", text(form->price->getDataValue()));
  EXPECT_EQ("1", text(form->active->getDataValue()));
  EXPECT_EQ("25%", text(form->vat->getText()));
  EXPECT_EQ("kg", text(form->unit->getText()));
  // Only the registered names: szj has no input.
  ValueMap values = form->getValues();
  // The lambda is called on the spot and collects the names in the map's own order, which is why
  // the expected list is alphabetical.
  EXPECT_EQ((std::vector<std::string>{"active", "description", "name", "price", "t_measure_1", "t_vatrate_1"}), [&] {
    std::vector<std::string> names;
    for (const auto& entry : values) names.push_back(text(entry.first));
    return names;
  }());
  ASSERT_TRUE(form->saveChanges());
  EXPECT_EQ(awkward, services()[0][1]);
  EXPECT_EQ(awkward, services()[0][3]);

  // NULL cells give empty texts; of several rows the last wins.
  load(form, "select null as name, null as description, 0 as active union all select 'második', 'b', 1");
  EXPECT_EQ("második", text(form->name->getDataValue()));
  // A text that is no number and an id that no entry has both leave the combos as they were, while
  // NULL empties the text inputs and clears the check box.
  load(form, "select null as name, null as price, null as active, 'nem szám' as t_vatrate_1, 99 as t_measure_1");
  EXPECT_EQ("25%", text(form->vat->getText()));
  EXPECT_EQ("kg", text(form->unit->getText()));
  EXPECT_EQ("", text(form->name->getDataValue()));
  EXPECT_EQ("", text(form->price->getDataValue()));
  EXPECT_EQ("0", text(form->active->getDataValue()));
}

TEST_F(DBFormTest, QuickEditsGiveOneCheckAfterTheDelayAndCancelWritesNothing) {
  app.settings->DelayedCheckTimeout->setValue(500);
  ServiceForm* form = makeForm();
  typeInto(form->name, "a");
  typeInto(form->price, "1");
  EXPECT_EQ(0, form->checks);
  // Two edits leave one pending timeout. The range allows for the time that passed since the last
  // one.
  const FX::FXuint left = app.remainingTimeout(form, Korvane::DBForm::ID_CHECK);
  EXPECT_GT(left, 400u);
  EXPECT_LE(left, 500u);
  // Runs the timeout at once, so the test does not have to wait for it.
  ASSERT_TRUE(fireTimeout(form, Korvane::DBForm::ID_CHECK));
  EXPECT_FALSE(app.hasTimeout(form, Korvane::DBForm::ID_CHECK));
  EXPECT_EQ(1, form->checks);

  app.settings->DelayedCheckTimeout->setValue(1500);
  // The delay is read from the settings at each request, and a value set from code asks for a
  // check just as typing does.
  form->active->setDataValue("1");
  EXPECT_GT(app.remainingTimeout(form, Korvane::DBForm::ID_CHECK), 1400u);

  const int sequence = db->getSeqValue("t_service");
  click(form->getCancelButton());
  EXPECT_TRUE(services().empty());
  // Cancelling must not use up a sequence number either.
  EXPECT_EQ(sequence, db->getSeqValue("t_service"));
  EXPECT_EQ(0, childCount());
  EXPECT_FALSE(hasTab(form));
}

// The persister's failure keeps the window, its inputs and its id.
TEST_F(DBFormTest, AFailedInsertOrUpdateShowsAnErrorAndKeepsTheWindow) {
  // The trigger makes the database itself refuse the insert, so the failure takes the same way as
  // a real one.
  ASSERT_EQ(0, db->execute(nullptr,
                           "create trigger refuse_insert before insert on t_service begin "
                           "select raise(abort, 'refused'); end;",
                           true));
  ServiceForm* form = makeForm();
  typeInto(form->name, "Fuvar");
  {
    // The error prompt waits for an answer, so the OK has to be queued before the click.
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    click(form->getOkButton());
    EXPECT_TRUE(answers.allAnswered());
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[0].kind);
  }
  ASSERT_EQ(1, childCount());
  // The id must stay 0 after a failed insert; otherwise the next save would try to update a row
  // that does not exist.
  EXPECT_EQ(0, form->id);
  EXPECT_EQ("Fuvar", text(form->name->getText()));
  EXPECT_TRUE(services().empty());

  // Inserts work again and updates now fail, so the same form can first be stored and then
  // refused.
  ASSERT_EQ(0, db->execute(nullptr,
                           "drop trigger refuse_insert; create trigger refuse_update before update on t_service "
                           "begin select raise(abort, 'refused'); end;",
                           true));
  ASSERT_TRUE(form->saveChanges());
  const int stored = form->id;
  form->name->setDataValue("Fuvar 2");
  {
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    click(form->getOkButton());
    EXPECT_TRUE(answers.allAnswered());
  }
  ASSERT_EQ(1, childCount());
  EXPECT_EQ(stored, form->id);
  EXPECT_EQ("Fuvar 2", text(form->name->getText()));
  EXPECT_EQ("Fuvar", services()[0][1]);
}

TEST_F(DBFormTest, AFormWithoutAPersisterSavesNothingAndCloses) {
  ServiceForm* form = makeForm(0, false);
  typeInto(form->name, "semmi");
  // Without a persister saving still reports success, which is what lets the OK button close the
  // form.
  EXPECT_TRUE(form->saveChanges());
  EXPECT_EQ(0, form->id);
  click(form->getOkButton());
  EXPECT_TRUE(services().empty());
  EXPECT_EQ(0, childCount());
}

TEST_F(DBFormTest, InputsRegisterWithTheNearestFormAndLeaveItWhenDestroyed) {
  ServiceForm* form = makeForm();
  // Deep inside the form, a repeated name replaces the earlier input.
  FX::FXHorizontalFrame* deep = new FX::FXHorizontalFrame(new FX::FXVerticalFrame(form->getContentFrame()));
  Korvane::DBInput* second = new Korvane::DBInput(deep, "name", 10);
  EXPECT_EQ(second, form->getInput("name"));
  load(form, "select 'csak a második' as name");
  // The replaced input still exists but no longer gets loaded values.
  EXPECT_EQ("", text(form->name->getText()));
  EXPECT_EQ("csak a második", text(second->getText()));

  // The replaced input's end leaves the entry of the one that replaced it.
  delete form->name;
  EXPECT_EQ(second, form->getInput("name"));
  delete second;
  EXPECT_EQ(nullptr, form->getInput("name"));
  // The name is gone from the values too, so a save would not read a destroyed input.
  EXPECT_EQ(0u, form->getValues().count("name"));

  // Without a form: a plain widget. An unnamed check box registers nowhere.
  Korvane::DBInput* plain = new Korvane::DBInput(window, "name", 10);
  plain->create();
  plain->setDataValue("x");
  EXPECT_EQ("x", text(plain->getDataValue()));
  new Korvane::DBChkInput(form->getContentFrame(), "", "névtelen");
  EXPECT_EQ(0u, form->getValues().count(""));
  // Inputs outlive nothing: the form goes with its inputs, in either order.
  form->close(TRUE);
  delete plain;
}

// A table's date editor enters its form only while it is open.
TEST_F(DBFormTest, ATablesDateEditorIsInTheFormWhileOpenAndGoneAfter) {
  ServiceForm* form = makeForm();
  Korvane::DBTable* settlements = new Korvane::DBTable(form->getContentFrame(), nullptr, 0, FX::LAYOUT_FILL_X);
  settlements->setTableSize(0, 1);
  // This column type is what makes startInput open a date editor.
  settlements->setColumnType(0, Korvane::DBTable::DATE);
  settlements->create();
  std::unique_ptr<DataBaseValueLoader> loader(settlements->getLoader());
  // The first value is the row's id and not a cell, so the date lands in column 0 of this
  // one-column table.
  db->execute(loader.get(), "select 1, '2024-03-15'", true);
  runEvents();
  // Accepting and cancelling close the editor in different ways, and both have to take it out of
  // the form.
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    settlements->setCurrentItem(0, 0);
    settlements->startInput(0, 0);
    Korvane::DBDateInput* editor = dynamic_cast<Korvane::DBDateInput*>(settlements->getFocus());
    ASSERT_NE(nullptr, editor);
    // The editor registers as "date"; if it stayed after closing, that name would turn up among
    // the form's values on saving.
    EXPECT_EQ(editor, form->getInput("date"));
    EXPECT_EQ("2024.03.15", text(editor->getDataValue()));
    if (accept)
      settlements->acceptInput(TRUE);
    else
      settlements->cancelInput();
    EXPECT_EQ(nullptr, form->getInput("date"));
    EXPECT_EQ(0u, form->getValues().count("date"));
  }
}

}
