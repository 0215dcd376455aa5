/*
 * Adds one partner and one product the way a user does: open the list from the menu, ask it for a
 * new entry, fill in the editor and press OK. Each half then checks that the editor has closed and
 * that the database holds the typed values. Both halves share one session, with the partner
 * entered first.
 */
#include "Address.h"
#include "BankAccountWidget.h"
#include "CatalogueListWindows.h"
#include "CataloguePriceFields.h"
#include "CatalogueWindows.h"
#include "DBComboBox.h"
#include "DBIconList.h"
#include "DBInput.h"
#include "FXTDIButton.h"
#include "FXTDIButtonBar.h"
#include "Taxnumber.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;

namespace {

class CatalogueWalk : public Walkthrough {
protected:
  // Selecting the whole content first makes the typed text replace a value the field already holds
  // instead of joining it.
  void typeAll(FX::FXTextField* field, const FX::FXString& typed) {
    field->setFocus();
    field->selectAll();
    typeText(field, typed);
  }
};

TEST_F(CatalogueWalk, ANewPartnerAndANewProductAreMadeFromTheirLists) {
  firstStart();
  chooseMenu("Beállítások", "Partnerek");
  auto* partners = newest<Korvane::PartnerListWindow>();
  ASSERT_NE(nullptr, partners);
  shot(window, "partners");
  // The list may already hold partners, so the later check is for one more than this count.
  const FX::FXint before = partners->getList()->getNumItems();
  send(partners->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  auto* partner = newest<Korvane::PartnerDataWindow>();
  ASSERT_NE(nullptr, partner);
  // A new partner's tab is titled before it has a name, as a new product's is.
  FXExt::FXTDIButton* tab = window->getTabBar()->getControllerButton(partner);
  ASSERT_NE(nullptr, tab);
  EXPECT_EQ("Partner adatai", text(tab->getText()));
  typeAll(partner->getNameInput(), "Fehér Holló Kft.");
  typeAll(partner->getSeat()->getZip(), "1011");
  typeAll(partner->getSeat()->getCity(), "Budapest");
  typeAll(partner->getSeatStreet()->getPlaceName(), "Fő");
  typeAll(partner->getSeatStreet()->getHouseNumber(), "2");
  typeAll(partner->getTaxnumber()->getTaxnumber(), "12345676-1-41");
  press(partner->getFlag(Korvane::PartnerDataWindow::BUYER));
  events();
  shot(window, "new-partner");
  // The scripted answer has to be in place before OK is pressed, since the question comes up
  // during the press. If the editor stays open, the captions in the failure message tell which
  // boxes appeared.
  ScriptedAnswers partnerAsked({FX::MBOX_CLICKED_YES});
  press(partner->getOkButton());
  events();
  EXPECT_TRUE(children<Korvane::PartnerDataWindow>().empty()) << ::testing::PrintToString(partnerAsked.captions());
  // Exactly one row may come back, so a partner saved twice fails here too. The test never sets
  // active; a new partner gets 1 without it.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "1011", "Budapest", "12345676-1-41", "1"}}),
            rows("select active, zip, city, taxnr, buyer from t_partner where name = 'Fehér Holló Kft.'"));
  shot(window, "partners-after");
  EXPECT_EQ(before + 1, partners->getList()->getNumItems());

  chooseMenu("Beállítások", "Termékek");
  auto* products = newest<Korvane::ProductListWindow>();
  ASSERT_NE(nullptr, products);
  shot(window, "products");
  send(products->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  auto* product = newest<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, product);
  typeAll(product->getNameInput(), "Tűzőkapocs 24/6");
  // Takes the unit doboz if the list offers it and db otherwise; findItem gives a negative index
  // for a missing entry.
  choose(product->getMeasureInput(), product->getMeasureInput()->findItem("doboz") >= 0
                                         ? product->getMeasureInput()->findItem("doboz")
                                         : product->getMeasureInput()->findItem("db"));
  choose(product->getPriceWidgets().vat, product->getPriceWidgets().vat->findItem("27%"));
  typeAll(product->getPriceWidgets().net, "350");
  events();
  // The gross price follows from the net price and the chosen rate: 350 x 1.27 = 444.5. The test
  // never types it.
  EXPECT_EQ("444.5", text(product->getPriceWidgets().gross->getText()));
  shot(window, "new-product");
  ScriptedAnswers productAsked({FX::MBOX_CLICKED_YES});
  press(product->getOkButton());
  events();
  EXPECT_TRUE(children<Korvane::ProductDataWindow>().empty()) << ::testing::PrintToString(productAsked.captions());
  // The stored price is the net one, 350.00, not the gross. The rate is kept as a reference to
  // t_vatrate, hence the join to compare it by name.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"350.00", "27%"}}),
            rows("select printf('%.2f', p.price), v.name from t_product p join t_vatrate v on v.t_vatrate_id = "
                 "p.t_vatrate_1 where p.name = 'Tűzőkapocs 24/6'"));
  shot(window, "products-after");
}

}
