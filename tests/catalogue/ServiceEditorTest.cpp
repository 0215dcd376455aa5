/*
 * Checks the service editor as the user meets it: opening, typing, converting currencies, copying,
 * saving and being refused. A service has a cost beside net and gross, and the three change
 * currency together, so amounts() joins them all in one string. New services draw the number in
 * their message key from the product sequence, which gives two unsaved ones different keys.
 */
#include "CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"

using namespace KorvaneTest;
using Korvane::ServiceDataWindow;
using Korvane::TobrelWindow;

namespace {

class ServiceEditorTest : public CatalogueWindowTest {
protected:
  ServiceDataWindow* openService(int id) {
    return openEditor<ServiceDataWindow>(id < 0 ? TobrelWindow::ID_NEW_SERVICE : TobrelWindow::ID_SHOW_SERVICE, id);
  }
  static std::string amounts(ServiceDataWindow* editor) {
    const Korvane::PriceWidgets& p = editor->getPriceWidgets();
    return text(p.net->getText()) + " " + currentText(p.netCurrency) + " / " + text(p.cost->getText()) + " " +
           currentText(p.costCurrency) + " / " + text(p.gross->getText()) + " " + currentText(p.grossCurrency);
  }
};

TEST_F(ServiceEditorTest, NewServicesOpenWithDefaultsAndKeysDrawnFromTheProductSequence) {
  // Product 10 holds the highest number in use, so the first new service draws 11 and the second
  // 12.
  run("insert into t_product (t_product_id, name) values (10, 'Alma');");
  ServiceDataWindow* first = openService(-1);
  EXPECT_EQ("Szolgáltatás adatai", text(first->getTitle()));
  EXPECT_TRUE(first->getActiveInput()->getCheck());
  EXPECT_FALSE(first->getVat46Input()->getCheck());
  // The cost starts empty, not at 0, hence the two blanks before its HUF.
  EXPECT_EQ("0 HUF /  HUF / 0 HUF", amounts(first));
  EXPECT_FALSE(first->getCopyButton()->shown());
  const std::string key = "SVC-11-";
  EXPECT_EQ(key, text(first->getKey()));
  EXPECT_EQ((std::vector<std::string>{key + "SERVICE_NAME", key + "SERVICE_MEASURE", key + "SERVICE_VATRATE"}), codes(first));
  EXPECT_EQ("Név\n   Szolgáltatás adatai", text(messageOf(first, "SERVICE_NAME")->location));
  screenshot(first, "ServiceDataWindowNew");

  ServiceDataWindow* second = openService(-1);
  EXPECT_EQ("SVC-12-", text(second->getKey()));
  press(first->getCancelButton());
  press(second->getCancelButton());
  // Cancelled, they keep the numbers they drew.
  EXPECT_EQ(13, db->getNextSeqValue("t_product"));
}

TEST_F(ServiceEditorTest, AServiceIsSavedWithItsCostAndFlagAndACostCurrencyConvertsCostAndPrices) {
  ServiceDataWindow* editor = openService(-1);
  type(editor->getNameInput(), "Szerelés");
  choose(editor->getMeasureInput(), "óra");
  choose(editor->getPriceWidgets().vat, "27%");
  type(editor->getPriceWidgets().net, "10");
  type(editor->getPriceWidgets().cost, "2,5");
  EXPECT_EQ("10 HUF / 2,5 HUF / 12.7 HUF", amounts(editor));
  choose(editor->getPriceWidgets().costCurrency, "EUR");
  // At 293 HUF to the euro, 10 / 293 = 0.034, 2.5 / 293 = 0.0085 and 12.7 / 293 = 0.043 round to
  // these two decimals.
  EXPECT_EQ("0.03 EUR / 0.01 EUR / 0.04 EUR", amounts(editor));
  choose(editor->getPriceWidgets().grossCurrency, "HUF");
  // The way back starts from the rounded amounts: 0.03 * 293 = 8.79 and 0.01 * 293 = 2.93. The
  // gross follows from the new net, 8.79 * 1.27 = 11.16; converting 0.04 would give 11.72.
  EXPECT_EQ("8.79 HUF / 2.93 HUF / 11.16 HUF", amounts(editor));
  type(editor->getPriceWidgets().net, "5000");
  editor->getVat46Input()->setCheck(TRUE, TRUE);
  // A fatal failure inside a helper ends just the helper; the macro makes it end the test as well.
  ASSERT_NO_FATAL_FAILURE(checkNow(editor));
  EXPECT_TRUE(messagesOf(editor).empty());
  screenshot(editor, "ServiceDataWindowFilled");
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  const std::string user = text(FX::FXSystem::currentUserName());
  // The cost is stored as converted, 2.93, since after the conversions the net alone was typed
  // anew.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "Szerelés", "3", "15", "5000.0", "2.93", "1", "1", user}}),
            rows("select active, name, t_measure_1, t_vatrate_1, price, cost, vat46, t_currency_1, user from t_service"));

  // Stored, every chooser shows its currency; unchecked, the flag is 0.
  const int id = std::stoi(value("select t_service_id from t_service"));
  ServiceDataWindow* stored = openService(id);
  EXPECT_EQ("Szolgáltatás [Szerelés] adatai", text(stored->getTitle()));
  EXPECT_EQ("5000 HUF / 2.93 HUF / 6350 HUF", amounts(stored));
  EXPECT_TRUE(stored->getVat46Input()->getCheck());
  EXPECT_EQ("SVC-" + std::to_string(id) + "-", text(stored->getKey()));
  stored->getVat46Input()->setCheck(FALSE, TRUE);
  press(stored->getOkButton());
  EXPECT_EQ("0", value("select vat46 from t_service"));
}

TEST_F(ServiceEditorTest, TheCopyCarriesTheFlagAndTheCost) {
  run("insert into t_service (t_service_id, name, active, t_measure_1, t_vatrate_1, price, cost, vat46, t_currency_1, "
      "szj) values (4, 'Tervezés', 1, 2, 15, 100, 40, 1, 2, '71.12');");
  ServiceDataWindow* original = openService(4);
  // Net and gross are shown without empty decimals, while an untouched stored cost keeps its ".0".
  EXPECT_EQ("100 EUR / 40.0 EUR / 127 EUR", amounts(original));
  press(original->getCopyButton());
  ServiceDataWindow* copy = last<ServiceDataWindow>();
  ASSERT_NE(original, copy);
  EXPECT_EQ("Tervezés *másolat*", text(copy->getNameInput()->getText()));
  EXPECT_TRUE(copy->getVat46Input()->getCheck());
  EXPECT_EQ("100 EUR / 40.0 EUR / 127 EUR", amounts(copy));
  EXPECT_EQ("71.12", text(copy->getSZJInput()->getText()));
  EXPECT_EQ("nap", currentText(copy->getMeasureInput()));
  EXPECT_FALSE(copy->getCopyButton()->shown());
  EXPECT_TRUE(messagesOf(copy).empty());
  press(copy->getOkButton());
  // The copy's id is not known beforehand, so its row is found as the one that is not 4.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Tervezés *másolat*", "40.0", "1", "2"}}),
            rows("select name, cost, vat46, t_currency_1 from t_service where t_service_id<>4"));
}

TEST_F(ServiceEditorTest, InvalidInputAsksAndARefusedSaveKeepsTheEditor) {
  ServiceDataWindow* editor = openService(-1);
  ScriptedAnswers cancel({FX::MBOX_CLICKED_CANCEL});
  press(editor->getOkButton());
  ASSERT_EQ(1u, cancel.asked.size());
  EXPECT_EQ("Érvénytelen Szolgáltatás adatok! (figyelmeztetés)", cancel.asked[0].caption);
  EXPECT_EQ("\nÍgy a Szolgáltatás nem menthető!", cancel.asked[0].text);
  EXPECT_TRUE(isOpen(editor));

  type(editor->getNameInput(), "Szerelés");
  choose(editor->getMeasureInput(), "óra");
  choose(editor->getPriceWidgets().vat, "27%");
  // The input is valid by now, so OK goes on to the insert, which the trigger refuses. No
  // checkNow() comes first: OK judges the fields as they stand.
  run("create trigger refuse before insert on t_service begin select raise(abort, 'refused'); end;");
  EXPECT_EQ((std::vector<std::string>{"Mentési hiba"}), pressRefused(editor->getOkButton()));
  EXPECT_TRUE(isOpen(editor));
  // The id stays -1 after the refusal, so the service still counts as new.
  EXPECT_EQ(-1, editor->id);
  EXPECT_EQ("Szerelés", text(editor->getNameInput()->getText()));
  EXPECT_EQ("0", value("select count(*) from t_service"));

  // Quit leaves through the Cancel path: nothing saved, messages gone.
  type(editor->getNameInput(), "");
  // Emptying the name makes the input invalid again, which brings up the question that Quit
  // answers.
  ScriptedAnswers quit({FX::MBOX_CLICKED_QUIT});
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(messagesOf(editor).empty());
}

}
