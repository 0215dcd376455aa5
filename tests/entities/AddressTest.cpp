/*
 * Checks the settlement and street composites of an address: the one-line summary each makes from
 * its fields, the arrow that brings further fields into view, and the look when disabled. Each
 * test starts with build(), which creates both composites, fills their combo boxes from the
 * database and shows the window at a given width; that width decides whether the street's rows fit
 * side by side. After setting fields from code a test calls refresh() and only then reads the
 * summary. Clicks are followed by runEvents(), so that layout and focus are settled before they
 * are checked.
 */
#include "Address.h"
#include "DBComboBox.h"
#include "LookupTables.h"
#include "PairLoader.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>
#include <libintl.h>

namespace {

using KorvaneTest::text;

class AddressTest : public KorvaneTest::WidgetTest {
protected:
  Korvane::Address1* settlement = nullptr;
  Korvane::Address2* street = nullptr;

  // The composites one under the other, as the partner editor has them.
  void build(int width) {
    // The code and the country combo get the same list of pairs. The place types get an extra
    // "[nincs]" entry with a null key ahead of the loaded ones, for an address without a type.
    settlement = new Korvane::Address1(window);
    street = new Korvane::Address2(window);
    Korvane::PairLoader countries;
    Korvane::Country::loadCountryList(db, &countries);
    settlement->getCode()->setItems(countries.pairs);
    static_cast<Korvane::DBComboBox*>(settlement->getCountry())->setItems(countries.pairs);
    Korvane::PairLoader places;
    places.pairs->emplace_back(nullptr, gettext("[nincs]"));
    Korvane::PlaceType::getMap(db, &places);
    static_cast<Korvane::DBComboBox*>(street->getPlaceType())->setItems(places.pairs);
    show(width, 80);
  }
  // The arrow and the summary are reached by position, 2 and 3, after the two rows of fields at 0
  // and 1. Reordering the children would make these static_casts wrong without a compile error.
  static FX::FXArrowButton* arrow(FX::FXComposite* of) { return static_cast<FX::FXArrowButton*>(of->childAtIndex(2)); }
  static FX::FXTextField* summary(FX::FXComposite* of) { return static_cast<FX::FXTextField*>(of->childAtIndex(3)); }
  static bool pointsLeft(FX::FXComposite* of) { return arrow(of)->getArrowStyle() & FX::ARROW_LEFT; }
  void clickArrow(FX::FXComposite* of) {
    click(arrow(of));
    runEvents();
  }
  // findItem gives -1 for an unknown name, and setCurrentItem(-1) clears the choice, so a misspelt
  // name shows up as a missing part of the summary.
  void pick(FX::FXComboBox* combo, const char* name) { combo->setCurrentItem(combo->findItem(name)); }
  // The order is that of the label lists the tests compare with: house number, building, stairway,
  // floor, door.
  std::vector<std::string> labels() {
    std::vector<std::string> all;
    for (FX::FXLabel* label : {street->getHouseNumberLabel(), street->getBuildingLabel(), street->getStairwayLabel(),
                               street->getFloorLabel(), street->getDoorLabel()})
      all.push_back(text(label->getText()));
    return all;
  }
  // Follows the focus chain from the window down to the innermost widget. The result is the window
  // itself when no child has the focus.
  FX::FXWindow* focused() {
    FX::FXWindow* focus = window;
    while (focus->getFocus()) focus = focus->getFocus();
    return focus;
  }
};

// A space joins zip and city, and ", " comes before the country. A country alone gives an empty
// summary, while a zip without a city still takes one: "1111, Ausztria".
TEST_F(AddressTest, TheSettlementSummaryShowsZipAndCityAndTheCountryOnlyAfterThem) {
  build(600);
  struct Case {
    const char* zip;
    const char* city;
    const char* country;
    const char* summary;
  } cases[] = {
      {"1111", "Budapest", "Magyarország", "1111 Budapest, Magyarország"},
      {"", "", "Magyarország", ""},
      {"", "Budapest", "", "Budapest"},
      {"1111", "", "Ausztria", "1111, Ausztria"},
      {"", "Győr-Ménfőcsanak", "Magyarország", "Győr-Ménfőcsanak, Magyarország"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    settlement->getZip()->setText(c.zip);
    settlement->getCity()->setText(c.city);
    if (*c.country)
      pick(settlement->getCountry(), c.country);
    else
      settlement->getCountry()->setCurrentItem(-1);
    settlement->refresh();
    EXPECT_EQ(c.summary, text(settlement->getAddress()));
  }
}

// A dot is added only where none stands: "12" and "12." both give "12. ". A numeric floor gets "
// em.", so "2" becomes "2. em.", but "fszt" stays as it is. Parts other than the door bring their
// own trailing space, hence "Fő utca 12. ".
TEST_F(AddressTest, TheStreetSummaryAbbreviatesAsHungarianAddressesAreWritten) {
  build(600);
  struct Case {
    const char* name;
    const char* type;
    const char* number;
    const char* building;
    const char* stairway;
    const char* floor;
    const char* door;
    const char* summary;
  } cases[] = {
      {"Fő", "utca", "12", "", "", "2", "3", "Fő utca 12. 2. em. 3."},
      {"Fő", "utca", "12.", "", "", "", "", "Fő utca 12. "},
      {"Fő", "[nincs]", "12", "", "", "fszt", "1", "Fő 12. fszt 1."},
      {"Váci", "út", "3/b", "C", "II", "4.", "12.", "Váci út 3/b. C II 4. em. 12."},
      {"", "", "", "", "", "Félemelet", "", "Félemelet "},
      {"", "", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    street->getPlaceName()->setText(c.name);
    pick(street->getPlaceType(), c.type);
    street->getHouseNumber()->setText(c.number);
    street->getBuilding()->setText(c.building);
    street->getStairway()->setText(c.stairway);
    street->getFloor()->setText(c.floor);
    street->getDoor()->setText(c.door);
    street->refresh();
    EXPECT_EQ(c.summary, text(street->getAddress()));
  }
  // An unchanged summary is left alone: the cursor placed in it stays.
  street->getPlaceName()->setText("Fő");
  street->refresh();
  // Position 1 serves as a marker. It survives a refresh that produces the same text and is lost
  // once the house number changes the summary.
  summary(street)->setCursorPos(1);
  street->refresh();
  EXPECT_EQ(1, summary(street)->getCursorPos());
  street->getHouseNumber()->setText("7");
  street->refresh();
  EXPECT_NE(1, summary(street)->getCursorPos());
}

// At 600 wide both parts fit, so the arrow adds the country beside zip and city instead of
// swapping them. Its tooltip changes with its direction.
TEST_F(AddressTest, TheSettlementArrowAddsTheCountryAndTakesItAway) {
  build(600);
  FX::FXWindow* zipCity = settlement->childAtIndex(0);
  FX::FXWindow* country = settlement->childAtIndex(1);
  EXPECT_TRUE(zipCity->shown());
  EXPECT_FALSE(country->shown());
  EXPECT_FALSE(settlement->childAtIndex(4)->shown());
  EXPECT_FALSE(settlement->getCode()->isEnabled());
  EXPECT_EQ("Ország", text(arrow(settlement)->getTipText()));
  clickArrow(settlement);
  EXPECT_TRUE(zipCity->shown());
  EXPECT_TRUE(country->shown());
  EXPECT_TRUE(pointsLeft(settlement));
  EXPECT_EQ("Irányítószám, Város", text(arrow(settlement)->getTipText()));
  EXPECT_GT(settlement->getCountry()->getWidth(), 100);
  // x + width - 1 is the last pixel of the left part, so the country must begin to the right of it
  // without overlapping.
  EXPECT_GT(country->getX(), zipCity->getX() + zipCity->getWidth() - 1);
  saveScreenshot(window, "AddressWide");
  clickArrow(settlement);
  EXPECT_TRUE(zipCity->shown());
  EXPECT_FALSE(country->shown());
  EXPECT_FALSE(pointsLeft(settlement));
}

// At 350 only one row fits, so each click swaps them and moves the focus to the first field of the
// row now shown. The labels are short while the second row is up. Two turns show that the
// composite returns to its starting state.
TEST_F(AddressTest, ANarrowStreetShowsItsRowsInTurnAndAWideOneSideBySide) {
  build(350);
  FX::FXWindow* mainRow = street->childAtIndex(0);
  FX::FXWindow* secondRow = street->childAtIndex(1);
  const std::vector<std::string> longLabels{"hsz.", "ép.", "lh.", "em.", "ajtó"};
  const std::vector<std::string> shortLabels{".", "/", ".", ".", "."};
  EXPECT_EQ(longLabels, labels());
  EXPECT_EQ("További címadatok", text(arrow(street)->getTipText()));
  for (int turn = 0; turn < 2; turn++) {
    SCOPED_TRACE(turn);
    clickArrow(street);
    EXPECT_FALSE(mainRow->shown());
    EXPECT_TRUE(secondRow->shown());
    EXPECT_TRUE(pointsLeft(street));
    EXPECT_EQ("Főbb címadatok", text(arrow(street)->getTipText()));
    EXPECT_EQ(street->getBuilding(), focused());
    EXPECT_EQ(shortLabels, labels());
    if (turn == 0) saveScreenshot(window, "AddressNarrow");
    clickArrow(street);
    EXPECT_TRUE(mainRow->shown());
    EXPECT_FALSE(secondRow->shown());
    EXPECT_FALSE(pointsLeft(street));
    EXPECT_EQ(street->getPlaceName(), focused());
  }
  // Made wider, the rows stand side by side and the long labels come back.
  window->resize(500, 80);
  // The resize has to be laid out before the click, because the arrow's effect depends on the
  // width.
  runEvents();
  clickArrow(street);
  EXPECT_TRUE(mainRow->shown());
  EXPECT_TRUE(secondRow->shown());
  EXPECT_EQ(longLabels, labels());
  EXPECT_EQ(street->getBuilding(), focused());
  EXPECT_GT(secondRow->getX(), mainRow->getX() + mainRow->getWidth() - 1);
  saveScreenshot(window, "AddressStreetWide");
  clickArrow(street);
  EXPECT_TRUE(mainRow->shown());
  EXPECT_FALSE(secondRow->shown());
}

TEST_F(AddressTest, DisabledOnlyTheSummariesShowAndReplacedPartsGetTheirTooltips) {
  build(600);
  settlement->getZip()->setText("1111");
  settlement->getCity()->setText("Budapest");
  settlement->refresh();
  street->getPlaceName()->setText("Fő");
  street->refresh();
  settlement->disable();
  street->disable();
  runEvents();
  saveScreenshot(window, "AddressDisabled");
  for (FX::FXComposite* composite : std::vector<FX::FXComposite*>{settlement, street}) {
    // Children 0 to 2 are the two rows and the arrow. With them hidden, the summary takes over
    // nearly the whole 600.
    for (int i = 0; i < 3; i++) EXPECT_FALSE(composite->childAtIndex(i)->shown()) << i;
    EXPECT_TRUE(summary(composite)->shown());
    EXPECT_FALSE(summary(composite)->isEnabled());
    EXPECT_GT(summary(composite)->getWidth(), 500);
  }
  EXPECT_EQ("1111 Budapest", text(summary(settlement)->getText()));
  EXPECT_EQ("Fő ", text(summary(street)->getText()));
  // Disabling hides the fields but doesn't clear them.
  EXPECT_EQ("1111", text(settlement->getZip()->getText()));

  FX::FXTextField* other = new FX::FXTextField(window, 3);
  FX::FXLabel* caption = new FX::FXLabel(window, "x");
  // A setter swaps in another widget and the getter then returns it. Floor and door label also
  // receive their tooltip from the setter, while the place name gets none.
  street->setFloor(other);
  street->setDoorLabel(caption);
  EXPECT_EQ(other, street->getFloor());
  EXPECT_EQ("emelet", text(other->getTipText()));
  EXPECT_EQ("ajtó", text(caption->getTipText()));
  FX::FXTextField* name = new FX::FXTextField(window, 3);
  street->setPlaceName(name);
  EXPECT_EQ("", text(name->getTipText()));
}

}
