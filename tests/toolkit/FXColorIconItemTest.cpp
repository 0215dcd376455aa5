#include "FXColorIconItem.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using FXExt::FXColorIconItem;

namespace {

TEST(FXColorIconItemColours, UnsetColoursStandForTheListsOwn) {
  EXPECT_EQ(FXRGB(1, 2, 3), FXColorIconItem::effectiveColor(FXColorIconItem::unsetColor, FXRGB(1, 2, 3)));
  // Opaque white is a colour of its own.
  EXPECT_EQ(FXRGB(255, 255, 255), FXColorIconItem::effectiveColor(FXRGB(255, 255, 255), FXRGB(1, 2, 3)));
  EXPECT_EQ(FXRGB(200, 0, 0), FXColorIconItem::effectiveColor(FXRGB(200, 0, 0), FXRGB(1, 2, 3)));
}

TEST(FXColorIconItemColours, OddRowsAreShadedTowardsTheMiddle) {
  struct Case { FX::FXColor back; FX::FXColor shaded; } cases[] = {
    {FXRGB(255, 255, 255), FXRGB(242, 242, 242)},
    {FXRGB(0, 0, 0), FXRGB(13, 13, 13)},
    {FXRGB(128, 128, 128), FXRGB(115, 115, 115)},  // a sum of 384 counts as light
    {FXRGB(128, 128, 127), FXRGB(141, 141, 140)},
    {FXRGB(250, 10, 10), FXRGB(255, 23, 23)},      // each channel stays within its byte
    {FXRGB(5, 250, 250), FXRGB(0, 237, 237)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shaded, FXColorIconItem::zebraColor(c.back)) << std::hex << c.back;
}

TEST(FXColorIconItemColours, TheSortedColumnIsTintedTowardsTheSelection) {
  struct Case { FX::FXColor back; FX::FXColor selection; FX::FXColor tint; } cases[] = {
    {FXRGB(255, 255, 255), FXRGB(0, 0, 128), FXRGB(231, 231, 239)},
    {FXRGB(0, 0, 0), FXRGB(255, 255, 255), FXRGB(23, 23, 23)},
    {FXRGB(242, 242, 242), FXRGB(10, 36, 106), FXRGB(219, 221, 225)},
    {FXRGBA(255, 255, 255, 0), FXRGB(0, 0, 0), FXRGB(231, 231, 231)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.tint, FXColorIconItem::sortColumnColor(c.back, c.selection)) << std::hex << c.back;
  }
}

// Six pixels a byte, so that the room decides by byte counts.
const FXColorIconItem::TextWidth sixPerByte = [](const FX::FXchar*, FXint length) { return 6 * length; };

TEST(FXColorIconItemColours, APieceWiderThanItsColumnIsShortenedForTheDots) {
  struct Case { std::string piece; FXint room; FXint drawn; bool shortened; } cases[] = {
    {"abc", 100, 3, false},
    {std::string(16, 'x'), 100, 16, false},   // 96 is below 97
    {std::string(17, 'x'), 100, 13, true},    // 13 * 6 + 18 is below 97
    {"\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1", 50, 4, true},  // whole accented letters: 4 bytes + dots = 42
    {"hosszú", 5, 1, true},                   // one character stays
    {"\xC5\x91rs", 5, 2, true},
  };
  for (const auto& c : cases) {
    bool shortened = !c.shortened;
    EXPECT_EQ(c.drawn, FXColorIconItem::fittingLength(c.piece.c_str(), FXint(c.piece.size()), c.room, sixPerByte, shortened))
        << c.piece;
    EXPECT_EQ(c.shortened, shortened) << c.piece;
  }
}

// A list of three columns in detail view, the third sorted.
class ColorIconItemDrawingTest : public KorvaneTest::GuiTest {};

TEST_F(ColorIconItemDrawingTest, RowsShowZebraShadingTheSortTintAndTheSelection) {
  FX::FXIconList* list =
      new FX::FXIconList(window, nullptr, 0, FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  list->appendHeader("Név", nullptr, 100);
  list->appendHeader("Város", nullptr, 120);
  list->appendHeader("Összeg", nullptr, 140);
  list->getHeader()->setArrowDir(2, TRUE);
  const FX::FXColor own = FXRGB(200, 255, 200);
  for (int i = 0; i < 5; i++) {
    FXColorIconItem* item = new FXColorIconItem("Kovács Kft.\tBudapest, nagyon hosszú városnév a Duna partján");
    if (i == 3) item->setBackColor(own);
    if (i == 4) {
      item->setText("MMMMMMMM");
      item->setForeColor(FXRGB(255, 0, 0));
    }
    list->appendItem(item);
  }
  list->selectItem(2);
  list->create();
  window->layout();
  KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, list);
  const FX::FXColor back = list->getBackColor();
  const FX::FXColor selection = app.getSelbackColor();
  const int header = list->getHeader()->getHeight();
  const int rowHeight = list->getItemHeight();
  auto pixel = [&](int row, int x) { return shot.at(x, header + row * rowHeight + 1) | 0xFF000000; };
  // Samples near each column's right end, clear of the text.
  struct Case { int row; FX::FXColor first; FX::FXColor sorted; } cases[] = {
    {0, back, FXColorIconItem::sortColumnColor(back, selection)},
    {1, FXColorIconItem::zebraColor(back), FXColorIconItem::sortColumnColor(FXColorIconItem::zebraColor(back), selection)},
    {2, list->getSelBackColor(), list->getSelBackColor()},
    {3, FXColorIconItem::zebraColor(own), FXColorIconItem::sortColumnColor(FXColorIconItem::zebraColor(own), selection)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first | 0xFF000000, pixel(c.row, 97)) << c.row;
    EXPECT_EQ(c.first | 0xFF000000, pixel(c.row, 217)) << c.row;
    EXPECT_EQ(c.sorted | 0xFF000000, pixel(c.row, 357)) << c.row;
  }
  // The shortened second piece ends inside its column: the empty third stays plain.
  for (int y = header + 2; y < header + rowHeight - 2; y++) {
    for (int x = 217; x < 360; x++) {
      const FX::FXColor expected = x < 220 ? back : FXColorIconItem::sortColumnColor(back, selection);
      ASSERT_EQ(expected | 0xFF000000, shot.at(x, y) | 0xFF000000) << x << "," << y;
    }
  }
  bool red = false;
  for (int y = header + 4 * rowHeight; y < header + 5 * rowHeight; y++) {
    for (int x = 0; x < 100; x++) red = red || (shot.at(x, y) | 0xFF000000) == FXRGB(255, 0, 0);
  }
  EXPECT_TRUE(red);
  saveScreenshot(list, "colour-rows");
}

}
