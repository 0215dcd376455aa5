/*
 * Follows three settings from the window where they are typed to the invoice they change. A script
 * running inside the modal settings window enters a suffix, a footer and a copy count, then the
 * test issues one invoice and checks its stored reference and its printed PDF. The settings have
 * to be saved before the invoice is made, because the later checks rest on them.
 */
#include "DBComboBox.h"
#include "SettingsWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;

namespace {

class SettingsWalk : public Walkthrough {};

TEST_F(SettingsWalk, TheFooterTheCopiesAndTheSuffixSavedWithOkShowInTheNextInvoice) {
  firstStart();
  // The script is in place before the menu command because the window it drives is modal. An
  // ASSERT inside the lambda leaves only the lambda, so the test body goes on and has to check
  // inside.ran for itself.
  InsideModal inside(app(), true, [&](FX::FXTopWindow* top) {
    auto* settings = dynamic_cast<Korvane::SettingsWindow*>(top);
    ASSERT_NE(nullptr, settings);
    press(withText<FX::FXButton>(settings, "Számla"));
    press(withText<FX::FXButton>(settings, "Számla adatok"));
    FX::FXTextField* suffix = controlAfter<FX::FXTextField>(settings, "Számlasorszám utótag:");
    ASSERT_NE(nullptr, suffix);
    typeInto(suffix, "K");
    settings->layout();
    shot(settings, "settings-suffix");
    press(withText<FX::FXButton>(settings, "Számlakép"));
    FX::FXText* footer = controlAfter<FX::FXText>(settings, "Szöveg tartalma:");
    ASSERT_NE(nullptr, footer);
    footer->setFocus();
    typeText(footer, "Köszönjük a vásárlást!");
    settings->layout();
    shot(settings, "settings-footer");
    press(withText<FX::FXButton>(settings, "Nyomtatás"));
    FX::FXSpinner* copies = controlAfter<FX::FXSpinner>(settings, "Példányszám:");
    ASSERT_NE(nullptr, copies);
    setValue(copies, 1);
    settings->layout();
    shot(settings, "settings-copies");
  });
  chooseMenu("Beállítások", "Beállítások");
  ASSERT_TRUE(inside.ran);

  InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
  ASSERT_NE(nullptr, editor);
  // The comparison is exact: a second name returned for "Golyós" would fail it.
  EXPECT_EQ(std::vector<std::string>{"Golyóstoll, kék"}, addCatalogueLine(editor, "Golyós", "4"));
  Korvane::DBComboBox* payment = editor->getPaymentCombo();
  choose(payment, payment->findItem("Készpénz"));
  events();
  pauseForCheck(editor);
  const auto asked = ok(editor, {FX::MBOX_CLICKED_YES}, "settings-issue");
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked.first);
  EXPECT_EQ("Köszönjük a vásárlást!", text(program.app().settings->FooterText->getValue()));
  // The suffix ends the reference; one copy, with the footer under it.
  const std::string reference = std::to_string(currentYear()) + "/000001/K";
  // The query has no filter, so a second row in t_invoice fails this just as a wrong suffix does.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference}}), rows("select reference from t_invoice"));
  const std::string pdf = printed(reference);
  EXPECT_EQ(1, pdfPages(pdf)) << pdf;
  const std::string page = pdfText(pdf, 1);
  for (const std::string& shown : {reference, std::string("Eredeti 1/1 Példány"), std::string("Köszönjük a vásárlást!")})
    EXPECT_NE(std::string::npos, page.find(shown)) << shown << "\n" << page;
}

}
