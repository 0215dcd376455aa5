/*
 * Tests the exchange of one VAT rate for another in the product, service and suite catalogues. The
 * first half calls the model functions directly on a prepared database; the second half works the
 * plug-in's dialogs in the started program and reads the same tables afterwards. Answers to
 * message boxes and actions for modal dialogs are queued before the call that opens them, because
 * that call comes back only when the dialogs are closed. Outcomes are compared as short strings of
 * rate ids and row counts.
 */
#include "ChangeVATRateContainer.h"
#include "ChangeVATRateDialog.h"
#include "DatabaseTestSupport.h"
#include "FaultSweep.h"
#include "GuiTestSupport.h"
#include "ModalSteps.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "VATReplacement.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
namespace Model = Korvane::Plugin::ChangeVATRate::Model;
using Korvane::Plugin::ChangeVATRate::ChangeVATRateContainer;
using Korvane::Plugin::ChangeVATRate::UI::ChangeVATRateDialog;

namespace {

// Products 1 to 3 and services 1 and 2 and suite 1 carry 25% (rate 8),
// product 4 carries 27% (rate 15).
const char* const CATALOGUE =
    "insert into t_product (t_product_id, name, t_vatrate_1) values (1, 'a', 8), (2, 'b', 8), (3, 'c', 8), (4, 'd', 15);"
    "insert into t_service (t_service_id, name, t_vatrate_1) values (1, 'e', 8), (2, 'f', 8);"
    "insert into t_suite (t_suite_id, name, t_vatrate_1) values (1, 'g', 8);";
// Lists the rate ids of products, services and suites, parted by spaces: the untouched catalogue
// reads "8,8,8,15 8,8 8". Products and services are ordered by id so the string is stable; the one
// suite needs no order.
const char* const RATES =
    "select (select group_concat(t_vatrate_1, ',') from (select t_vatrate_1 from t_product order by t_product_id)) || ' ' "
    "|| (select group_concat(t_vatrate_1, ',') from (select t_vatrate_1 from t_service order by t_service_id)) || ' ' || "
    "(select group_concat(t_vatrate_1, ',') from t_suite)";

// Puts the counts in one string, products first, so "3/2/1" means three products, two services and
// one suite.
std::string counted(const Model::Counts& counts) {
  return std::to_string(counts.products) + "/" + std::to_string(counts.services) + "/" + std::to_string(counts.suites);
}

class VATReplacementTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase();
  // Has to return void for the ASSERT to compile. A failure ends this helper, not the test that
  // called it.
  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }
  std::string query(const std::string& select) { return text(db->query(select.c_str(), true)); }
};

// Counts are the rows that carried the old rate: product 4 already has 27%, so moving all products
// counts 3 and not 4. A source that no row carries is still a success with zero counts, while an
// unknown target is refused before a row changes. Keys with quote signs must be treated as plain
// names: as a target such a key ends in NO_TARGET, as a source in REPLACED with nothing found.
TEST_F(VATReplacementTest, TheChosenCataloguesMoveAndTheCountsAreTheRowsFound) {
  struct Case {
    const char* from;
    const char* to;
    // Which catalogues the user ticked; those left out must keep their rates and count 0.
    bool products, services, suites;
    Model::Outcome outcome;
    const char* counts;
    const char* rates;
  } cases[] = {
    {"25%", "27%", true, false, false, Model::Outcome::REPLACED, "3/0/0", "15,15,15,15 8,8 8"},
    {"25%", "27%", true, true, true, Model::Outcome::REPLACED, "3/2/1", "15,15,15,15 15,15 15"},
    {"25%", "27%", false, true, false, Model::Outcome::REPLACED, "0/2/0", "8,8,8,15 15,15 8"},
    {"5%", "27%", true, true, true, Model::Outcome::REPLACED, "0/0/0", "8,8,8,15 8,8 8"},
    // No target: an empty key or one that names no rate leaves every row its rate.
    {"25%", "", true, true, true, Model::Outcome::NO_TARGET, "0/0/0", "8,8,8,15 8,8 8"},
    {"25%", "30%", true, true, true, Model::Outcome::NO_TARGET, "0/0/0", "8,8,8,15 8,8 8"},
    {"25%", "2'7%\"", true, true, true, Model::Outcome::NO_TARGET, "0/0/0", "8,8,8,15 8,8 8"},
    {"2'5%\"", "27%", true, true, true, Model::Outcome::REPLACED, "0/0/0", "8,8,8,15 8,8 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    // Starts each case from the same rows, since a replacement moves them away from rate 8.
    sql("delete from t_product; delete from t_service; delete from t_suite;");
    sql(CATALOGUE);
    Model::Catalogues catalogues;
    catalogues.products = c.products;
    catalogues.services = c.services;
    catalogues.suites = c.suites;
    Model::Counts counts;
    EXPECT_EQ(c.outcome, Model::replaceVATRate(db.get(), c.from, c.to, "anna", catalogues, counts));
    EXPECT_EQ(c.counts, counted(counts));
    EXPECT_EQ(c.rates, query(RATES));
  }
  // Works on the rows of the last case above, which found nothing to replace, so service 1 still
  // has rate 8 here. A case added at the end that does move services would leave this part nothing
  // to do.
  Model::Catalogues services;
  services.services = true;
  Model::Counts counts;
  ASSERT_EQ(Model::Outcome::REPLACED, Model::replaceVATRate(db.get(), "25%", "27%", "anna", services, counts));
  // The name passed to the replacement is written to the user column of the row it changes.
  EXPECT_EQ("anna|15", query("select user || '|' || t_vatrate_1 from t_service where t_service_id=1"));
}

TEST_F(VATReplacementTest, ARefusedUpdateChangesNoCatalogueAndEachStatementFailedInTurnLeavesNoTrace) {
  sql(CATALOGUE);
  // Refuses the suites alone, so products and services could be updated by themselves. The
  // unchanged rates below show that the three catalogues move together or not at all.
  sql("create trigger refuse before update on t_suite begin select raise(abort, 'refused'); end;");
  Model::Catalogues all;
  all.products = all.services = all.suites = true;
  Model::Counts counts;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Model::Outcome::FAILED, Model::replaceVATRate(db.get(), "25%", "27%", "anna", all, counts));
  ::testing::internal::GetCapturedStderr();
  // The counts must not report rows whose change was undone.
  EXPECT_EQ("0/0/0", counted(counts));
  EXPECT_EQ("8,8,8,15 8,8 8", query(RATES));
  sql("drop trigger refuse");

  // The rates are still the original ones after the refused call, so the sweep has rows of all
  // three catalogues to move.
  FaultSweep sweep(db.get());
  // The counts live outside the three steps, so the first step clears them; otherwise figures of
  // an earlier call could pass for those of the current one. The second step reports success, the
  // third gives the text by which the sweep compares states.
  const FaultSweep::Result result = sweep.run({[&] { counts = Model::Counts(); },
                                               [&] {
                                                 return Model::replaceVATRate(db.get(), "25%", "27%", "anna", all, counts) ==
                                                        Model::Outcome::REPLACED;
                                               },
                                               [&] { return counted(counts); }});
  // Guards against a sweep that ends before it has failed the statements of the replacement.
  EXPECT_GE(result.fired, 7u);
}

// Takes one key through its whole way: present and therefore not offered, deleted and offered,
// added, and then not offered again.
TEST_F(VATReplacementTest, OnlyMissingKeysAreOfferedAndAddedWithTheirRate) {
  FXExt::FXMap<FX::FXString, double> offered;
  offered.set("27%", 27);
  EXPECT_TRUE(Model::missingRates(db.get(), offered).empty());
  sql("delete from t_vatrate where name='27%'");
  const auto missing = Model::missingRates(db.get(), offered);
  ASSERT_EQ(1u, missing.size());
  ASSERT_TRUE(Model::addRates(db.get(), missing));
  // The stored value comes from the map given to missingRates, not from the digits in the key's
  // name.
  EXPECT_EQ("27%|27.0", query("select name || '|' || value from t_vatrate where name='27%'"));
  EXPECT_TRUE(Model::missingRates(db.get(), offered).empty());
}

// The plug-in in the started program: its tools-menu dialog and its offer at start.
class ChangeVATRateProgramTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    // A skip in the base set-up returns from that function only, so it is checked again here.
    if (IsSkipped()) return;
    program.deliveredPlugin("KorvanePluginChangeVATRate");
  }
  // Looks the plug-in up in the running program and gives null when it is not loaded. Call it
  // again after a stop and start instead of keeping the pointer, as the program is set up anew.
  ChangeVATRateContainer* container() {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
      if (auto* found = dynamic_cast<ChangeVATRateContainer*>(program.app().plugins[i])) return found;
    return nullptr;
  }

  // Fills the dialog as the user does: both keys picked, the boxes set.
  static void fill(FX::FXTopWindow* shown, const char* from, const char* to, bool products, bool services, bool suites) {
    ChangeVATRateDialog* dialog = dynamic_cast<ChangeVATRateDialog*>(shown);
    ASSERT_NE(nullptr, dialog);
    // The inputs show their values, as the first idle pass makes them.
    dialog->forceRefresh();
    for (auto pick : {std::make_pair(dialog->getFromInput(), from), std::make_pair(dialog->getToInput(), to)}) {
      // A key found in the list is picked; one that is not gives a negative index and is typed in,
      // which is how a target outside the list gets into the dialog.
      const FX::FXint index = pick.first->findItem(pick.second);
      if (index >= 0)
        choose(pick.first, index);
      else
        typeInto(pick.first, pick.second);
    }
    // The order must match the dialog's catalogue indexes, because the loop below pairs them by
    // position.
    const bool wanted[] = {products, services, suites};
    // TRUE makes the box send its message, as a user's click would; without it the box would
    // change silently.
    for (int which = 0; which < ChangeVATRateDialog::CATALOGUES; which++)
      dialog->getCatalogueInput(which)->setCheck(wanted[which], TRUE);
  }
  // Runs the tool as its menu entry does. The call stays inside until the last dialog is closed,
  // so both the dialog steps and the box answers must exist before it.
  void openTool() {
    auto* tool = dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(container()->modules[0]);
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ("ÁFA-kulcs csere", text(tool->getMenuName()));
    tool->onMenuCommand(nullptr, 0, nullptr);
    events();
  }
};

// Two rounds in one opening of the tool. The first moves the three products, the second offers the
// same keys and boxes again and moves the two services and the suite.
TEST_F(ChangeVATRateProgramTest, AReplacementAsksReportsAndOffersAnotherWithTheLastChoices) {
  start(true);
  sql(CATALOGUE);
  // One more key than delivered, so that the list is longer than the seven rows it opens to.
  sql("insert into t_vatrate (name, value) values ('8%', 8.0)");
  const int keys = db()->queryInt("select count(*) from t_vatrate", true, -1);
  // With seven keys or fewer, the check on visible rows could not tell the limit from the full
  // list.
  ASSERT_GT(keys, 7);
  // The answers follow the questions of two rounds: sure, report, another one; then sure, report,
  // and no further round. The last No is what ends the tool.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES,
                         FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_NO});
  ModalSteps steps(&program.app(),
                   {{true,
                     [&](FX::FXTopWindow* shown) {
                       ChangeVATRateDialog* dialog = dynamic_cast<ChangeVATRateDialog*>(shown);
                       ASSERT_NE(nullptr, dialog);
                       // Every key of the table, seven rows open at most.
                       EXPECT_EQ(keys, dialog->getFromInput()->getNumItems());
                       EXPECT_EQ(7, dialog->getFromInput()->getNumVisible());
                       EXPECT_EQ("", text(dialog->getToInput()->getText()));
                       fill(shown, "25%", "27%", true, false, false);
                       saveScreenshot(&program.app(), shown, "ChangeVATRateDialog");
                     }},
                    {true,
                     [&](FX::FXTopWindow* shown) {
                       ChangeVATRateDialog* dialog = dynamic_cast<ChangeVATRateDialog*>(shown);
                       ASSERT_NE(nullptr, dialog);
                       // Shows the values in the inputs before they are read, as fill() does for
                       // the first dialog.
                       dialog->forceRefresh();
                       EXPECT_EQ("25%", text(dialog->getFromInput()->getText()));
                       EXPECT_EQ("27%", text(dialog->getToInput()->getText()));
                       EXPECT_TRUE(dialog->getCatalogueInput(ChangeVATRateDialog::PRODUCTS)->getCheck());
                       EXPECT_FALSE(dialog->getCatalogueInput(ChangeVATRateDialog::SERVICES)->getCheck());
                       // Products are left out this time, so the second report must say 0
                       // products, 2 services and 1 suite.
                       fill(shown, "25%", "27%", false, true, true);
                     }}});
  openTool();
  EXPECT_TRUE(steps.allRan());
  // Has to stop the test here, since the lines below index the asked boxes up to the fifth.
  ASSERT_TRUE(boxes.allAnswered()) << boxes.asked.size();
  EXPECT_EQ("Biztos, hogy le akarja cserélni 25% ÁFA kulcsot 27% ÁFA kulcsra?", boxes.asked[0].text);
  EXPECT_EQ("A cserélés végrehajtva:\n» 3 db terméken,\n» 0 db szolgáltatáson,\n» 0 db szetten.", boxes.asked[1].text);
  EXPECT_EQ("Kíván további cserét végrehajtani?", boxes.asked[2].text);
  // Box 3 is the second round's question and box 4 its report.
  EXPECT_EQ("A cserélés végrehajtva:\n» 0 db terméken,\n» 2 db szolgáltatáson,\n» 1 db szetten.", boxes.asked[4].text);
  for (const AskedBox& box : boxes.asked) EXPECT_EQ("ÁFA kulcsok cseréje", box.caption);
  EXPECT_EQ("15,15,15,15 15,15 15", query(RATES));
}

// Three ways out that leave the catalogue alone: choosing the same key twice, answering No to the
// question, and giving no target. All three boxes are ticked each time, so an unwanted replacement
// would show in any catalogue.
TEST_F(ChangeVATRateProgramTest, TheSameKeyANoAnswerAndAMissingTargetChangeNothing) {
  start(true);
  sql(CATALOGUE);
  struct Case {
    const char* to;
    std::vector<FX::FXuint> answers;
    std::vector<std::string> captions;
    // How often the dialog comes up. After the message about an empty target it is shown again and
    // has to be dismissed, or the tool would not return.
    int showings;
  } cases[] = {
    // The same key closes the dialog without a question.
    {"25%", {}, {}, 1},
    {"27%", {FX::MBOX_CLICKED_NO}, {"ÁFA kulcsok cseréje"}, 1},
    // An empty target says so and shows the dialog again.
    {"", {FX::MBOX_CLICKED_OK}, {"ÁFA kulcsok cseréje"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    ScriptedAnswers boxes(c.answers);
    std::vector<ModalSteps::Step> shown = {{true, [&](FX::FXTopWindow* dialog) { fill(dialog, "25%", c.to, true, true, true); }}};
    // The second showing is cancelled without touching its inputs.
    if (c.showings > 1) shown.push_back({false, nullptr});
    ModalSteps steps(&program.app(), shown);
    openTool();
    EXPECT_TRUE(steps.allRan());
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(c.captions, boxes.captions());
    // Also the reason the loop needs no reset: a case that passes leaves the rows as the next one
    // expects them.
    EXPECT_EQ("8,8,8,15 8,8 8", query(RATES));
  }
}

TEST_F(ChangeVATRateProgramTest, TheStartOffersAMissing27PercentKeyWhileTheSettingAsks) {
  struct Case {
    const char* what;
    bool asking;  // the plug-in's setting
    bool missing;
    std::vector<FX::FXuint> answers;
    const char* stored;
  } cases[] = {
    {"present: nothing asked", true, false, {}, "27%|27.0"},
    {"missing, refused", true, true, {FX::MBOX_CLICKED_NO}, ""},
    {"missing, accepted", true, true, {FX::MBOX_CLICKED_YES}, "27%|27.0"},
    {"setting off", false, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own start and ends with its own stop.
    start(true);
    // The entry is written after the program has started, and askAtStart() below must already go
    // by it.
    program.app().reg().writeBoolEntry("KorvanePluginChangeVATRate", "addTaxRate27OnStart", c.asking);
    // Puts the key back if an earlier case left it deleted. The "not exists" keeps a present key
    // from being added twice, which would upset the comparison of the stored row.
    sql("insert into t_vatrate (name, value) select '27%', 27.0 where not exists (select 1 from t_vatrate where name='27%')");
    if (c.missing) sql("delete from t_vatrate where name='27%'");
    ScriptedAnswers boxes(c.answers);
    // Asks for the start-up question directly, at a point where the setting, the table and the
    // answers are ready.
    container()->askAtStart();
    EXPECT_TRUE(boxes.allAnswered());
    if (!c.answers.empty()) {
      EXPECT_EQ("ÁFA-kulcs csere: ÁFA-kulcsok változása", boxes.asked[0].caption);
      EXPECT_EQ("2012 január 1-től új, 27%-os ÁFA-kulcs lép érvénybe.\nLétrehozzam?", boxes.asked[0].text);
      // The question belongs to the main window.
      EXPECT_EQ(window, boxes.asked[0].owner);
    }
    // An empty string stands for no such row: after No, and with the setting off, the key stays
    // away.
    EXPECT_EQ(c.stored, query("select name || '|' || value from t_vatrate where name='27%'"));
    stop();
  }
}

TEST_F(ChangeVATRateProgramTest, TheSettingsDialogStoresTheQuestionsSwitchOnlyWhenAccepted) {
  start(true);
  ChangeVATRateContainer* plugin = container();
  EXPECT_EQ(1, plugin->onHasSettings(nullptr, 0, nullptr));
  // Cancelling comes first, while the setting is still on. The other way round the setting would
  // already be off, and a cancel that stored it could not be noticed.
  for (bool accept : {false, true}) {
    ModalSteps steps(&program.app(), {{accept, [&](FX::FXTopWindow* dialog) {
                                         auto* box = findWidget<FX::FXCheckButton>(dialog);
                                         ASSERT_NE(nullptr, box);
                                         EXPECT_EQ("Rákérdezés a nem létező ÁFA-kulcsok létrehozására a program indulásakor",
                                                   text(box->getText()));
                                         dialog->forceRefresh();
                                         // Cleared in both rounds, so the way the dialog is closed
                                         // is the only difference between them.
                                         box->setCheck(FALSE, TRUE);
                                         if (accept) saveScreenshot(&program.app(), dialog, "ChangeVATRateSettings");
                                       }}});
    plugin->onSettings(nullptr, 0, nullptr);
    EXPECT_TRUE(steps.allRan());
    // Cancelled, the setting stays 1; accepted, it becomes 0.
    EXPECT_EQ(accept ? 0 : 1, plugin->addTaxRate27OnStart);
  }
  // A restart shows that the switch was stored and not just held by the plug-in object. The
  // pointer taken above is not used after this.
  stop();
  start(true);
  ScriptedAnswers none;
  sql("delete from t_vatrate where name='27%'");
  container()->askAtStart();
  // The key is gone and would be offered, so silence here comes from the stored setting.
  EXPECT_TRUE(none.asked.empty());
}

}
