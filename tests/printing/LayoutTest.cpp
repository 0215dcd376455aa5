/*
 * Checks how a Document spreads boxes over rows and pages, in numbers that can be added up by
 * hand. A test builds boxes tied to `doc`, calls layout(), then reads back positions, sizes and
 * page contents. Boxes added afterwards are placed by another layout() call. Tests with several
 * cases make a new document for each, so that boxes of an earlier case take up no room.
 */
#include "Document.h"
#include "GuiTestSupport.h"
#include "Span.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Printing::BorderedPrintable;
using Printing::Document;
using Printing::Span;

// A page of 1000 by 1000 with margins of 50: rows close at x = 900, that is
// when the widths of a row add up to 850.
class LayoutTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Document> doc;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    doc.reset(new Document(&app, 1000, 1000, 50, 50, 50, 50));
  }

  // The box is laid out by the document that `doc` holds at the time of the call. A width of -1
  // asks for the rest of the row: 900 for a box alone, which is 1000 less two margins.
  Span* box(unsigned flags, float width, float height, const char* text = "") {
    return new Span(doc.get(), text, flags, 0, 0, width, height, 0, 0, 0, 0);
  }

  // The page (from 0) whose content list holds `b`, -1 when none.
  int pageOf(Printing::Printable* b) const {
    for (int p = 0; p < doc->getNumberOfPages(); p++)
      if (doc->getPage(p)->getContent().find(b) >= 0) return p;
    return -1;
  }
};

TEST_F(LayoutTest, HeaderAndFooterRepeatOnEveryPageAroundTheContent) {
  Span* head = box(BorderedPrintable::HEADER, -1, 30);
  Span* foot = box(BorderedPrintable::FOOTER, -1, 20);
  doc->layout();
  ASSERT_EQ(1, doc->getNumberOfPages());
  EXPECT_EQ(1, doc->getPage(0)->getHeader().no());
  EXPECT_EQ(1, doc->getPage(0)->getFooter().no());
  EXPECT_EQ(0, doc->getPage(0)->getContent().no());
  EXPECT_FLOAT_EQ(50, head->getY());
  EXPECT_FLOAT_EQ(930, foot->getY());
  EXPECT_FLOAT_EQ(900, head->getWidth());

  // 20 rows of 100 below a header of 30 and above a footer of 20: 8 rows a page.
  std::vector<Span*> rows;
  // The first row starts at 50 + 30 = 80 and the eighth ends at 880. A ninth would end at 980,
  // past the footer's top at 930.
  for (int i = 0; i < 20; i++) rows.push_back(box(BorderedPrintable::CONTENT, -1, 100));
  doc->layout();
  ASSERT_EQ(3, doc->getNumberOfPages());
  for (int p = 0; p < 3; p++) {
    EXPECT_EQ(head, doc->getPage(p)->getHeader()[0]);
    EXPECT_EQ(foot, doc->getPage(p)->getFooter()[0]);
  }
  EXPECT_EQ(8, doc->getPage(0)->getContent().no());
  EXPECT_EQ(8, doc->getPage(1)->getContent().no());
  EXPECT_EQ(4, doc->getPage(2)->getContent().no());
  EXPECT_FLOAT_EQ(80, rows[0]->getY());
  EXPECT_FLOAT_EQ(780, rows[7]->getY());
  EXPECT_FLOAT_EQ(80, rows[8]->getY());
  EXPECT_FLOAT_EQ(100, rows[8]->getRowHeight());
  EXPECT_FLOAT_EQ(930, foot->getY());
}

// A row ending exactly on the footer's top no longer fits. Without a footer the limit is 950 and
// the ninth row moves. A footer of 99 sets it to 851, so the eighth row, ending at 850, stays; one
// of 100 sets it to 850 and the eighth moves too.
TEST_F(LayoutTest, ARowEndingOnTheFooterMovesToTheNextPage) {
  const struct {
    float footer;
    int onFirstPage;
  } cases[] = {{0, 8}, {99, 8}, {100, 7}};
  for (const auto& c : cases) {
    doc.reset(new Document(&app, 1000, 1000, 50, 50, 50, 50));
    if (c.footer > 0) box(BorderedPrintable::FOOTER, -1, c.footer);
    // Rows of 100 from y = 50: the ninth ends at 950.
    std::vector<Span*> rows;
    for (int i = 0; i < 10; i++) rows.push_back(box(BorderedPrintable::CONTENT, -1, 100));
    doc->layout();
    int first = 0;
    for (Span* r : rows) first += pageOf(r) == 0;
    EXPECT_EQ(c.onFirstPage, first) << c.footer;
    EXPECT_FLOAT_EQ(50, rows[size_t(c.onFirstPage)]->getY()) << c.footer;
  }
}

// A sum of 850 closes the row, while 425 + 424 = 849 and 0.5 + 849 = 849.5 leave room for one more
// box.
TEST_F(LayoutTest, RowsCloseWhenTheirWidthsReachTheUsableWidthLessOneMargin) {
  const struct {
    float first, second;
    bool closes;
  } cases[] = {{425, 425, true}, {425, 424, false}, {800, 100, true}, {0.5f, 849, false}};
  for (const auto& c : cases) {
    doc.reset(new Document(&app, 1000, 1000, 50, 50, 50, 50));
    Span* a = box(BorderedPrintable::CONTENT, c.first, 40);
    Span* b = box(BorderedPrintable::CONTENT, c.second, 60);
    Span* next = box(BorderedPrintable::CONTENT, 10, 10);
    box(BorderedPrintable::CONTENT, -1, 10);
    doc->layout();
    EXPECT_FLOAT_EQ(50 + c.first, b->getX()) << c.first << "+" << c.second;
    if (c.closes) {
      EXPECT_FLOAT_EQ(60, a->getRowHeight());
      EXPECT_FLOAT_EQ(60, b->getRowHeight());
      EXPECT_FLOAT_EQ(50, next->getX());
      EXPECT_FLOAT_EQ(110, next->getY());
    } else {
      EXPECT_FLOAT_EQ(60, a->getRowHeight()) << "closed by the stretch box that follows";
      EXPECT_FLOAT_EQ(50 + c.first + c.second, next->getX());
      EXPECT_FLOAT_EQ(50, next->getY());
    }
  }
}

// The header ends at 1050, below the bottom margin, so no row ever fits. Each row is still put on
// a page of its own, which leaves page 0 without content.
TEST_F(LayoutTest, ATallHeaderPutsEveryRowOnANewPageAndATallRowRunsOverTheFooter) {
  box(BorderedPrintable::HEADER, -1, 1000);
  std::vector<Span*> rows;
  for (int i = 0; i < 3; i++) rows.push_back(box(BorderedPrintable::CONTENT, -1, 10));
  doc->layout();
  ASSERT_EQ(4, doc->getNumberOfPages());
  EXPECT_EQ(0, doc->getPage(0)->getContent().no());
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(i + 1, pageOf(rows[size_t(i)]));
    EXPECT_FLOAT_EQ(1050, rows[size_t(i)]->getY());
  }

  doc.reset(new Document(&app, 1000, 1000, 50, 50, 50, 50));
  box(BorderedPrintable::FOOTER, -1, 20);
  Span* small = box(BorderedPrintable::CONTENT, -1, 100);
  // Ending at 2150 it would not fit, so it moves to a new page, where it stays although it ends at
  // 2050.
  Span* tall = box(BorderedPrintable::CONTENT, -1, 2000);
  Span* after = box(BorderedPrintable::CONTENT, -1, 10);
  doc->layout();
  EXPECT_EQ(0, pageOf(small));
  EXPECT_EQ(1, pageOf(tall));
  EXPECT_FLOAT_EQ(50, tall->getY());
  EXPECT_EQ(2, pageOf(after));
}

// After the first layout() the width reads 900, no longer -1, yet a second run must place the
// boxes alike: 900 - 300 = 600 for `rest`.
TEST_F(LayoutTest, AStretchBoxKeepsItsWidthWhenLaidOutAgain) {
  Span* stretch = box(BorderedPrintable::CONTENT, -1, 10);
  Span* half = box(BorderedPrintable::CONTENT, 300, 10);
  Span* rest = box(BorderedPrintable::CONTENT, -1, 10);
  doc->layout();
  EXPECT_FLOAT_EQ(900, stretch->getWidth());
  EXPECT_FLOAT_EQ(600, rest->getWidth());
  const int pages = doc->getNumberOfPages();
  doc->layout();
  EXPECT_EQ(pages, doc->getNumberOfPages());
  EXPECT_FLOAT_EQ(900, stretch->getWidth());
  EXPECT_FLOAT_EQ(600, rest->getWidth());
  EXPECT_FLOAT_EQ(350, rest->getX());
  EXPECT_FLOAT_EQ(60, half->getY());
}

}
