/*
 * Checks how a printed text box breaks, places and paints its content, down to single coordinates.
 * The fixture builds boxes in a fixed-width font, so widths can be counted in characters, and
 * drawAt() draws them into a recorder instead of onto paper. Tests then pick the recorded texts,
 * fills or lines and compare them with positions worked out from the font metrics, margins and row
 * height. Boxes are drawn with their corner at (100, 200), which is where those numbers in the
 * expected values come from.
 */
#include "Document.h"
#include "GuiTestSupport.h"
#include "RecordingContext.h"
#include "Span.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using FXExt::FXDCPrint;
using KorvaneTest::Drawn;
using KorvaneTest::RecordingContext;
using KorvaneTest::only;
using Printing::BorderedPrintable;
using Printing::Document;
using Printing::Span;

class BoxDrawingTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Document> doc;
  std::unique_ptr<FX::FXFont> mono;
  float c = 0;  // the width of one character of the fixed-width font

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    doc.reset(new Document(&app, 1000, 1000, 50, 50, 50, 50));
    mono.reset(new FX::FXFont(&app, "DejaVu Sans Mono", 10));
    mono->create();
    c = float(mono->getTextWidth("m"));
    // Stops the test if a proportional font was substituted: four wide letters must measure the
    // same as four narrow ones, or counting in characters fails.
    ASSERT_EQ(mono->getTextWidth("mmmm"), 4 * mono->getTextWidth("i"));
  }

  // The zero height leaves the box to work out its own. A width of 0 likewise means no fixed
  // width, so the text is not wrapped.
  Span* span(const char* text, unsigned flags, float width, float margin = 0) {
    Span* s = new Span(doc.get(), text, flags, 0, 0, width, 0, margin, margin, margin, margin);
    s->setFont(mono.get());
    return s;
  }

  // What `box` draws at (100, 200) in a row `rowHeight` high, on page 2 of 5, copy 3 of 4.
  std::vector<Drawn> drawAt(BorderedPrintable* box, float rowHeight) {
    RecordingContext recording;
    FXDCPrint dc(&app);
    dc.setContext(&recording);
    box->setX(100);
    box->setY(200);
    // Separate from the box's own height: the background, the side and bottom lines and vertical
    // centring go by the row.
    box->setRowHeight(rowHeight);
    Printing::PrintingContext context;
    // Four different numbers, so that a mix-up of page and copy or of number and total shows in
    // the text.
    context.page = 2, context.pages = 5, context.copy = 3, context.copies = 4;
    box->draw(&dc, &context);
    // Detaches the recorder while both it and dc still exist.
    dc.setContext(nullptr);
    return recording.drawn;
  }
};

// A line ends after the last space, comma, hyphen or underscore that fits, and that character
// stays on it: "ab cd" at 4 gives "ab " and "cd". Without such a place the text is cut at the
// width. Characters count, not bytes: "árví" is four characters but six bytes in UTF-8.
TEST_F(BoxDrawingTest, TextWrapsByCharactersAfterTheLastBreakThatFits) {
  const float m = 3;  // inner margin on every side
  const struct {
    const char* text;
    float width;  // in characters; 0 is no width
    const char* broken;
  } cases[] = {
      {"ab cd", 4, "ab \ncd"},
      {"aa,bb-cc_dd ee", 4, "aa,\nbb-\ncc_\ndd \nee"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"ab\ncdefgh", 4, "ab\ncdef\ngh"},
      {"árvíztűrő", 4, "árví\nztűr\nő"},
      {"egy nagyon hosszú szöveg", 0, "egy nagyon hosszú szöveg"},
      {"abc", 3, "abc"},     // as wide as the box: not wrapped, margins or not
      {"Wide", 0.5f, ""},    // not even the first character fits
      {"abcd", 4, "abcd"},
      {"", 4, ""},
  };
  for (const auto& t : cases) {
    // A line fits while its width and both margins stay below the box width.
    const float width = t.width == 0 ? 0 : t.width == 0.5f ? c / 2 : t.width * c + 2 * m + 1;
    // The 1 added to the width is needed because a line must stay strictly below it: four
    // characters and two margins of 3 take 4c + 6, which fits into 4c + 7.
    Span* s = span(t.text, BorderedPrintable::CONTENT, width, m);
    EXPECT_EQ(std::string(t.broken), s->getBrokenText(t.text).text()) << t.text;
  }
  // Height: lines of the font's height, 2 between them, and the margins.
  Span* two = span("ab cd", BorderedPrintable::CONTENT, 4 * c + 2 * m + 1, m);
  // With margins of 3 this is two font heights plus 8.
  EXPECT_FLOAT_EQ(2 * mono->getFontHeight() + 2 + 2 * m, two->getHeight());
  Span* given = new Span(doc.get(), "ab cd", BorderedPrintable::CONTENT, 0, 0, 0, 17, m, m, m, m);
  // A height passed in wins over the calculated one.
  EXPECT_FLOAT_EQ(17, given->getHeight());
  // No font was set on this box, so the application's normal font measures it. The width found
  // this way leaves out the margins.
  EXPECT_FLOAT_EQ(float(app.getNormalFont()->getTextWidth("ab cd")), given->getWidth());
}

// The margins 4, 5, 6, 7 are top, right, bottom and left, all different so that a swap shows.
// Centring ignores them: 60 spare units give 30 on each side. Right alignment ends 5 before the
// edge, hence 100 + 60 - 5.
TEST_F(BoxDrawingTest, LinesAreAlignedAndPlacedOnTheirBaselines) {
  const float fh = float(mono->getFontHeight()), descent = float(mono->getFontDescent());
  const float w = float(mono->getTextWidth("abcd"));
  const struct {
    unsigned flags;
    float width;
    float x;  // of the line "abcd"
  } cases[] = {
      {BorderedPrintable::ALIGN_CENTER, w + 60, 100 + 30},
      {BorderedPrintable::ALIGN_RIGHT, w + 60, 100 + 60 - 5},
      {BorderedPrintable::ALIGN_LEFT, w + 60, 100 + 7},
      {0, w + 60, 100 + 7},
      {BorderedPrintable::ALIGN_CENTER, 0, 100 + 7},  // centring needs a width
  };
  for (const auto& t : cases) {
    Span* s = new Span(doc.get(), "abcd", BorderedPrintable::CONTENT | t.flags, 0, 0, t.width, 0, 4, 5, 6, 7);
    s->setFont(mono.get());
    const std::vector<Drawn> texts = only(drawAt(s, 100), "text");
    ASSERT_EQ(1u, texts.size());
    EXPECT_FLOAT_EQ(t.x, texts[0].x1) << t.flags << " " << t.width;
    // Text is placed by its baseline: from the top of the box down by the margin and the font
    // height, then back up by the descent.
    EXPECT_FLOAT_EQ(200 + 4 + fh - descent, texts[0].y1);
    EXPECT_EQ(0xff000000u, texts[0].color);
  }
  // Two lines, trimmed, 2 apart; vertical centring moves them to the middle of the row.
  for (bool centred : {false, true}) {
    Span* s = span(" ab  \n cd", BorderedPrintable::CONTENT | (centred ? BorderedPrintable::CENTER_VERTICAL : 0), 0, 4);
    const std::vector<Drawn> texts = only(drawAt(s, 100), "text");
    ASSERT_EQ(2u, texts.size());
    // The shift counts only the two font heights, neither the gap of 2 nor the margins. With a
    // font height of 12 it would be (100 - 24) / 2 = 38.
    const float shift = centred ? (100 - 2 * fh) / 2 : 0;
    EXPECT_EQ("ab", texts[0].text);
    EXPECT_EQ("cd", texts[1].text);
    EXPECT_FLOAT_EQ(200 + 4 + fh - descent + shift, texts[0].y1);
    EXPECT_FLOAT_EQ(200 + 4 + 2 + 2 * fh - descent + shift, texts[1].y1);
    // The leading space of " cd" is trimmed before placing, so the line starts right at the left
    // margin.
    EXPECT_FLOAT_EQ(104, texts[1].x1);
  }
}

TEST_F(BoxDrawingTest, PlaceholdersTakeThePageAndCopyNumbersOfTheMoment) {
  Span* s = span("PAGENO/PAGECNT oldal, COPYNO/COPYCNT példány", BorderedPrintable::FOOTER, 0);
  const std::vector<Drawn> texts = only(drawAt(s, 20), "text");
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("2/5 oldal, 3/4 példány", texts[0].text);
  // A placeholder is measured as itself when laid out and as its number when drawn.
  Span* narrow = span("PAGECNT", BorderedPrintable::FOOTER, 3 * c + 1);
  // Seven characters in a box three wide: the layout breaks the word PAGECNT itself into three
  // lines.
  EXPECT_EQ("PAG\nECN\nT", std::string(narrow->getBrokenText(narrow->getText()).text()));
  // Drawing puts in the number before breaking, so a single "5" is left.
  EXPECT_EQ("5", only(drawAt(narrow, 20), "text")[0].text);
}

TEST_F(BoxDrawingTest, BackgroundsNeedAlphaAndLinesFollowTheirFlags) {
  // The alpha byte alone decides: 0x00ff0000 has a colour but no alpha and paints nothing.
  const struct {
    FX::FXColor back;
    bool painted;
  } backs[] = {{0x00ffffff, false}, {0x00ff0000, false}, {0xff0000ff, true}};
  for (const auto& b : backs) {
    Span* s = span("x", BorderedPrintable::CONTENT, 80);
    s->setBackColor(b.back)->setFontColor(FXRGB(0, 0, 255));
    const std::vector<Drawn> drawn = drawAt(s, 30);
    const std::vector<Drawn> fills = only(drawn, "fill");
    ASSERT_EQ(b.painted ? 1u : 0u, fills.size()) << std::hex << b.back;
    if (b.painted) {
      EXPECT_EQ(b.back, fills[0].color);
      EXPECT_FLOAT_EQ(100, fills[0].x1);
      EXPECT_FLOAT_EQ(200, fills[0].y1);
      // For a fill, x2 and y2 are width and height; for the lines below they are the end point, so
      // 80 here corresponds to 180 there.
      EXPECT_FLOAT_EQ(80, fills[0].x2);
      EXPECT_FLOAT_EQ(30, fills[0].y2);
    }
    EXPECT_EQ(FXRGB(0, 0, 255), only(drawn, "text")[0].color);
  }
  const struct {
    unsigned flag;
    float x1, y1, x2, y2;
  } lines[] = {{BorderedPrintable::LINE_BOTTOM, 100, 230, 180, 230},
               {BorderedPrintable::LINE_TOP, 100, 200, 180, 200},
               {BorderedPrintable::LINE_LEFT, 100, 200, 100, 230},
               {BorderedPrintable::LINE_RIGHT, 180, 200, 180, 230}};
  // Collects the flags so that the box after the loop can ask for all four lines at once.
  unsigned all = 0;
  for (const auto& l : lines) {
    all |= l.flag;
    const std::vector<Drawn> drawn = only(drawAt(span("x", BorderedPrintable::CONTENT | l.flag, 80), 30), "line");
    ASSERT_EQ(1u, drawn.size()) << l.flag;
    EXPECT_FLOAT_EQ(l.x1, drawn[0].x1);
    EXPECT_FLOAT_EQ(l.y1, drawn[0].y1);
    EXPECT_FLOAT_EQ(l.x2, drawn[0].x2);
    EXPECT_FLOAT_EQ(l.y2, drawn[0].y2);
  }
  EXPECT_EQ(4u, only(drawAt(span("x", BorderedPrintable::CONTENT | all, 80), 30), "line").size());
  // A box as wide as its text draws its horizontal lines with the stored width 0.
  const std::vector<Drawn> zero = only(drawAt(span("xyz", BorderedPrintable::CONTENT | BorderedPrintable::LINE_TOP, 0), 30), "line");
  ASSERT_EQ(1u, zero.size());
  EXPECT_FLOAT_EQ(zero[0].x1, zero[0].x2);
}

}
