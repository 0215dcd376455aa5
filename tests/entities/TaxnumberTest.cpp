/*
 * Tests the tax number widget, which holds a domestic field, an EU field, an arrow button and a
 * joined summary field. The tests set the two numbers, call refresh, and read the summary. Clicks
 * on the arrow show or hide the EU field, and disabling the widget leaves just the summary
 * visible. The children are reached by position, so their order matters here: domestic, EU, arrow,
 * summary.
 */
#include "Taxnumber.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using KorvaneTest::text;

class TaxnumberTest : public KorvaneTest::WidgetTest {
protected:
  Korvane::Taxnumber* tax = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    // After a skip in the base set-up there is no window to build in, so the widget must not be
    // created.
    if (IsSkipped() || HasFatalFailure()) return;
    tax = new Korvane::Taxnumber(window);
    show(400, 60);
  }

  FX::FXArrowButton* arrow() { return dynamic_cast<FX::FXArrowButton*>(tax->childAtIndex(2)); }
  FX::FXTextField* summary() { return dynamic_cast<FX::FXTextField*>(tax->childAtIndex(3)); }
};

TEST_F(TaxnumberTest, TheSummaryJoinsTheNumbersThatAreGiven) {
  struct Case {
    const char* domestic;
    const char* eu;
    const char* summary;
  } cases[] = {
      {"12345678-1-42", "HU12345678", "12345678-1-42 / HU12345678"},
      {"", "HU12345678", "HU12345678"},
      {"12345678-1-42", "", "12345678-1-42"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    tax->getTaxnumber()->setText(c.domestic);
    tax->getEUTaxnumber()->setText(c.eu);
    // The fields are filled from code, so refresh is called to rebuild the summary from them. The
    // separator appears only between two given numbers; one number alone stands without it.
    tax->refresh();
    EXPECT_EQ(c.summary, text(tax->getTax()));
  }
}

TEST_F(TaxnumberTest, TheArrowAddsTheEUNumberBesideTheDomesticOneAndHidesItAgain) {
  ASSERT_NE(nullptr, arrow());
  FX::FXWindow* domestic = tax->childAtIndex(0);
  FX::FXWindow* eu = tax->childAtIndex(1);
  EXPECT_TRUE(domestic->shown());
  EXPECT_FALSE(eu->shown());
  EXPECT_EQ("Adószám", text(tax->getTaxnumber()->getTipText()));
  EXPECT_EQ("Közösségi adószám", text(tax->getEUTaxnumber()->getTipText()));
  EXPECT_EQ("Közösségi adószám", text(arrow()->getTipText()));

  click(arrow());
  runEvents();
  EXPECT_TRUE(domestic->shown());
  EXPECT_TRUE(eu->shown());
  // The mask keeps just the left and right bits, so other style bits of the arrow cannot disturb
  // the comparison. The arrow's tooltip changes along with its direction.
  EXPECT_EQ(FX::ARROW_LEFT, arrow()->getArrowStyle() & (FX::ARROW_LEFT | FX::ARROW_RIGHT));
  EXPECT_EQ("Adószám", text(arrow()->getTipText()));
  EXPECT_GT(eu->getX(), domestic->getX() + domestic->getWidth() - 1);
  EXPECT_GT(tax->getEUTaxnumber()->getWidth(), 50);

  click(arrow());
  EXPECT_TRUE(domestic->shown());
  EXPECT_FALSE(eu->shown());
  EXPECT_EQ(FX::ARROW_RIGHT, arrow()->getArrowStyle() & (FX::ARROW_LEFT | FX::ARROW_RIGHT));
  EXPECT_EQ("Közösségi adószám", text(arrow()->getTipText()));
}

TEST_F(TaxnumberTest, DisabledOnlyTheSummaryShowsAndReplacedFieldsGetTheirTooltips) {
  tax->getTaxnumber()->setText("12345678-1-42");
  tax->refresh();
  click(arrow());
  tax->disable();
  runEvents();
  for (int i = 0; i < 3; i++) EXPECT_FALSE(tax->childAtIndex(i)->shown()) << i;
  ASSERT_TRUE(summary()->shown());
  EXPECT_FALSE(summary()->isEnabled());
  EXPECT_EQ("12345678-1-42", text(summary()->getText()));
  // The window is 400 wide, so more than 300 shows that the summary takes over the room of the
  // hidden fields.
  EXPECT_GT(summary()->getWidth(), 300);
  tax->enable();
  // Enabling does not by itself bring the domestic field back at once.
  EXPECT_FALSE(tax->childAtIndex(0)->shown());

  FX::FXTextField* other = new FX::FXTextField(window, 5);
  tax->setEUTaxnumber(other);
  EXPECT_EQ(other, tax->getEUTaxnumber());
  EXPECT_EQ("Közösségi adószám", text(other->getTipText()));
}

}
