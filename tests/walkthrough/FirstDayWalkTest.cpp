/*
 * Runs the whole first session once for each common screen size, from the setup wizard to the
 * first printed invoice. At each stop it takes a picture named after the size, and for the main
 * window, the wizard and the dialogs it expects offScreen to report nothing. Modal windows are
 * examined by callbacks registered before the window opens, because the call that opens one does
 * not return until it is closed. The end of the test compares the stored invoice and the printed
 * page.
 */
#include "FXTDIButton.h"
#include "FXTDIButtonBar.h"
#include "InsideModal.h"
#include "Invoice.h"
#include "InvoiceListWindow.h"
#include "PartnerDataWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;

namespace {

// A new user's first day on a screen of each common size.
class FirstDayWalk : public ::testing::WithParamInterface<const char*>, public ScreenOf, public Walkthrough {
protected:
  // Base classes are built in the order they are declared, so ScreenOf gets the size before
  // Walkthrough is constructed. Swapping the two in the class head would change that, whatever the
  // order here.
  FirstDayWalk() : ScreenOf(GetParam()) {}

  std::string size() const { return screenSize(GetParam()); }
};

TEST_P(FirstDayWalk, EveryWindowFitsTheScreenAndTheFirstInvoiceNeedsNothingHidden) {
  start();
  EXPECT_EQ(std::vector<std::string>{}, offScreen(window));
  firstStart([&](Korvane::SetupWizard* wizard, int page) {
    // The page index starts at 0, the picture names at 1.
    shot(wizard, size() + "-wizard-" + std::to_string(page + 1));
    EXPECT_EQ(std::vector<std::string>{}, offScreen(wizard));
  });
  EXPECT_EQ("Korvane - Számlázóprogram [Próba Kereskedelmi Kft.]", text(window->getTitle()));
  // The coalesce treats a missing number and an empty one alike: the user's own company must have
  // no EU tax number after the wizard.
  EXPECT_EQ("", value("select coalesce(eutaxnr, '') from t_partner where vendor = 1"));

  // The settings and the about box.
  for (const char* menu : {"Beállítások", "Névjegy"}) {
    // Must exist before the window is opened below, as the callback runs while that window is up.
    InsideModal inside(app(), false, [&](FX::FXTopWindow* top) {
      shot(top, size() + "-" + menu);
      EXPECT_EQ(std::vector<std::string>{}, offScreen(top));
    });
    if (std::string(menu) == "Névjegy") {
      send(window, FX::SEL_COMMAND, Korvane::TobrelWindow::ID_ABOUT);
    } else {
      chooseMenu("Beállítások", menu);
    }
    // Without this check a window that never opened would pass, since the expectations inside the
    // callback would not run.
    EXPECT_TRUE(inside.ran) << menu;
  }

  // The new-partner editor's tab has its title.
  send(window, FX::SEL_COMMAND, Korvane::TobrelWindow::ID_NEW_PARTNER);
  auto* partner = newest<Korvane::PartnerDataWindow>();
  ASSERT_NE(nullptr, partner);
  FXExt::FXTDIButton* partnerTab = window->getTabBar()->getControllerButton(partner);
  ASSERT_NE(nullptr, partnerTab);
  EXPECT_EQ("Partner adatai", text(partnerTab->getText()));
  shot(window, size() + "-new-partner");
  partner->close(TRUE);
  events();

  // A 27% and a 5% line, the 5% rate offered as it is.
  InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(std::vector<std::string>{"Másolópapír A4, 500 lap"}, addCatalogueLine(editor, "Másoló", "3"));
  addTypedLine(editor, "Szakkönyv", "4000", "1", "db", "5%");
  pauseForCheck(editor);
  shot(window, size() + "-first-invoice");
  const std::string reference = std::to_string(currentYear()) + "/000001";
  std::vector<ModalSteps::Step> steps;
  for (int i = 0; i < 3; i++)
    steps.push_back({true, [&, i](FX::FXTopWindow* d) {
                       shot(d, size() + "-printing-" + std::to_string(i + 1));
                       EXPECT_EQ(std::vector<std::string>{}, offScreen(d));
                       // While it prints, the document is called by its number.
                       EXPECT_NE(std::string::npos, text(editor->getTitle()).find(reference)) << text(editor->getTitle());
                       EXPECT_EQ(std::string::npos, text(editor->getTitle()).find("Előzetes")) << text(editor->getTitle());
                       FXExt::FXTDIButton* tab = window->getTabBar()->getControllerButton(editor);
                       // Inside a lambda this assertion leaves only the lambda, so the test itself
                       // goes on after a failure here.
                       ASSERT_NE(nullptr, tab);
                       EXPECT_EQ(text(editor->getTitle()), text(tab->getText()));
                     }});
  ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
  {
    // Both the answers and the steps have to be set up before OK is sent, since the boxes and the
    // three printing dialogs all come up within that one call.
    ModalSteps printing(app(), steps);
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_TRUE(printing.allRan()) << ::testing::PrintToString(printing.titles);
    EXPECT_EQ((std::vector<std::string>{"Nyomtatás", "Nyomtatás", "Számla nyomtatása"}), printing.titles);
  }
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "151"}}),
            rows("select reference, t_invoicestatus_1 from t_invoice"));
  // The rates are read in the order the lines were entered, the catalogue line at 27% first and
  // the typed one at 5% second.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"27%"}, {"5%"}}),
            rows("select vatrate from t_invoiceitem order by t_invoiceitem_id"));
  const std::string page = pdfText(printed(reference), 1);
  // The buyer's own EU number prints; the seller's sample one does not exist.
  EXPECT_EQ(std::string::npos, page.find("HU99999999")) << page;
  for (const std::string& shown : {reference, std::string("5%"), std::string("27%"), std::string("Ez a számla a Korvane")})
    EXPECT_NE(std::string::npos, page.find(shown)) << shown << "\n" << page;
}

// The size becomes part of each test's name, so screenSize must give a different text for each
// screen, made only of characters GoogleTest accepts in names: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, FirstDayWalk, ::testing::ValuesIn(COMMON_SCREENS),
                         [](const ::testing::TestParamInfo<const char*>& info) { return screenSize(info.param); });

}
