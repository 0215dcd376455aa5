/*
 * Checks a data target that ties check buttons to the bits of a 64-bit mask. The button's id picks
 * the bits, a command message writes the button's state into the mask, and an update message
 * copies the mask back to the button. The fixture's target is bound to `mask`, so the tests set
 * and read that variable directly.
 */
#include "BitmaskDataTarget.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

class BitmaskDataTargetTest : public KorvaneTest::WidgetTest {
protected:
  long long mask = 0;
  Korvane::BitmaskDataTarget target{mask};

  void SetUp() override {
    WidgetTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from it, so without this test the
    // code would go on to show a window that may not exist.
    if (!IsSkipped() && !HasFatalFailure()) show(200, 100);
  }

  FX::FXCheckButton* button(FX::FXSelector id) {
    FX::FXCheckButton* made = new FX::FXCheckButton(window, "bit", &target, id);
    made->create();
    return made;
  }
  // The user's click: the button turns and tells its target.
  void tick(FX::FXCheckButton* b, FX::FXbool state) {
    b->setCheck(state);
    target.handle(b, FXSEL(FX::SEL_COMMAND, b->getSelector()), nullptr);
  }
  void update(FX::FXCheckButton* b) { b->handle(b, FXSEL(FX::SEL_UPDATE, 0), nullptr); }
};

TEST_F(BitmaskDataTargetTest, TickingSetsAndClearingClearsTheBitsOfTheId) {
  // Ids count modulo 32: 35 acts as 3 and gives 8, and 100 acts as 4 and gives 16. Id 31 is the
  // sign bit of a 32-bit number, which widens to all bits from 31 to 63.
  struct Case {
    FX::FXSelector id;
    long long bits;
  } cases[] = {
      {0, 1LL},
      {3, 8LL},
      {35, 8LL},
      {30, 1LL << 30},
      {31, static_cast<long long>(0xFFFFFFFF80000000ULL)},
      {63, static_cast<long long>(0xFFFFFFFF80000000ULL)},
      {100, 16LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    mask = 0;
    FX::FXCheckButton* b = button(c.id);
    tick(b, TRUE);
    EXPECT_EQ(c.bits, mask);
    // The third state of a check button counts as ticked.
    tick(b, MAYBE);
    EXPECT_EQ(c.bits, mask);
    tick(b, FALSE);
    EXPECT_EQ(0LL, mask);
    // Starting with all bits set shows that clearing touches no others: id 3 leaves ~8, which is
    // -9.
    mask = -1;
    tick(b, FALSE);
    EXPECT_EQ(~c.bits, mask);
    delete b;
  }
}

TEST_F(BitmaskDataTargetTest, UpdatesShowTheBitWhateverTheButtonShowed) {
  FX::FXCheckButton* three = button(3);
  FX::FXCheckButton* four = button(4);
  three->setCheck(FALSE);
  four->setCheck(TRUE);
  mask = 8;
  update(three);
  update(four);
  EXPECT_EQ(TRUE, three->getCheck());
  EXPECT_EQ(FALSE, four->getCheck());
  // Id 31 covers bits 31 to 63, so bit 40 alone is enough to show it ticked.
  mask = 1LL << 40;
  FX::FXCheckButton* high = button(31);
  update(high);
  EXPECT_EQ(TRUE, high->getCheck());
}

TEST_F(BitmaskDataTargetTest, AnUnboundTargetSwallowsBothMessagesAndTheRestGoesToTheObject) {
  Korvane::BitmaskDataTarget unbound;
  FX::FXCheckButton* b = new FX::FXCheckButton(window, "bit", &unbound, 2);
  b->create();
  b->setCheck(TRUE);
  EXPECT_EQ(1, unbound.handle(b, FXSEL(FX::SEL_COMMAND, 2), nullptr));
  EXPECT_EQ(1, unbound.handle(b, FXSEL(FX::SEL_UPDATE, 2), nullptr));
  EXPECT_EQ(TRUE, b->getCheck());
  // Not the toolkit data target's own ids: FXDataTarget would answer these.
  EXPECT_EQ(0, target.handle(b, FXSEL(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE), nullptr));
  EXPECT_EQ(0, target.handle(b, FXSEL(FX::SEL_COMMAND, FX::FXDataTarget::ID_OPTION + 1), nullptr));

  long long other = 0;
  // Connecting later makes the same button work: id 2 sets the value 4.
  unbound.connect(other);
  unbound.handle(b, FXSEL(FX::SEL_COMMAND, 2), nullptr);
  EXPECT_EQ(4LL, other);
}

}
