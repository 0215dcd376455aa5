/*
 * Tests two browsing widgets: a tree that fetches a branch's children when it is first opened, and
 * a horizontal strip that shows scroll buttons when its content is too wide. The tree is fed by
 * node objects that add their own children and record loads and destructions in a shared `Counts`,
 * which therefore has to outlive the tree.
 */
#include "FXScrollableHorizontalFrame.h"
#include "OnDemandTreeBrowser.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using KorvaneTest::text;

// A code list of two levels: "1" has the children "11" and "12", "11" has
// "111"; the others are leaves. Loads and deletions are counted.
struct Counts {
  std::map<std::string, int> loads;
  int deleted = 0;
};

std::vector<std::string> childrenOf(const std::string& code) {
  // The empty code is the source above the top level, which holds "1" and "2".
  if (code.empty()) return {"1", "2"};
  if (code == "1") return {"11", "12"};
  if (code == "11") return {"111"};
  return {};
}

class CodeNode : public Korvane::OnDemandTreeData {
public:
  CodeNode(Counts& counts, std::string code) : counts(counts), code(std::move(code)) {}
  ~CodeNode() override { counts.deleted++; }
  void loadNode(FX::FXTreeList* tree, FX::FXTreeItem* parent) override {
    counts.loads[code]++;
    for (const std::string& child : childrenOf(code)) {
      // The new node is handed to the tree as the item's data, and the tree frees it; the
      // destructor count checks that.
      FX::FXTreeItem* item = tree->appendItem(parent, child.c_str(), nullptr, nullptr, new CodeNode(counts, child));
      // A child with children of its own gets a placeholder without data, so it can be opened
      // before anything below it is loaded. A leaf gets none.
      if (!childrenOf(child).empty()) tree->appendItem(item, "...");
    }
  }
  void printData() override {}
  bool childOf(OnDemandTreeData*) override { return false; }

private:
  Counts& counts;
  std::string code;
};

class BrowsingWidgetsTest : public KorvaneTest::WidgetTest {};

TEST_F(BrowsingWidgetsTest, EachBranchIsLoadedOnceWhenFirstOpenedAndAllDataIsFreed) {
  Counts counts;
  {
    Korvane::OnDemandTreeBrowser* tree = new Korvane::OnDemandTreeBrowser(window);
    tree->setData(new CodeNode(counts, ""));
    show(300, 300);
    ASSERT_EQ(2, tree->getNumItems());
    FX::FXTreeItem* one = tree->getFirstItem();
    EXPECT_EQ("1", text(one->getText()));
    EXPECT_EQ(1, one->getNumChildren());
    // An item without data is the placeholder; the real children of "1" have not been fetched yet.
    EXPECT_EQ(nullptr, one->getFirst()->getData());
    EXPECT_EQ(nullptr, one->getNext()->getFirst());

    tree->expandTree(one, TRUE);
    EXPECT_TRUE(one->isExpanded());
    ASSERT_EQ(2, one->getNumChildren());
    EXPECT_EQ("11", text(one->getFirst()->getText()));
    // Closing and opening "1" again must not load it a second time, so its count below stays at 1.
    tree->collapseTree(one);
    tree->expandTree(one);
    tree->expandTree(one->getFirst());
    EXPECT_EQ("111", text(one->getFirst()->getFirst()->getText()));
    EXPECT_EQ((std::map<std::string, int>{{"", 1}, {"1", 1}, {"11", 1}}), counts.loads);
    delete tree;
  }
  // Every item's data and the source.
  EXPECT_EQ(6, counts.deleted);
}

TEST_F(BrowsingWidgetsTest, TheScrollStripShowsItsButtonsOnlyWhenTheContentIsWider) {
  Korvane::FXScrollableHorizontalFrame* strip = new Korvane::FXScrollableHorizontalFrame(window);
  // Three buttons of 60 need at least 180, which fits into the 400 wide window.
  for (int i = 0; i < 3; i++) new FX::FXButton(strip->getContent(), "Gomb", nullptr, nullptr, 0, FX::LAYOUT_FIX_WIDTH,
                                               0, 0, 60, 20);
  show(400, 100);
  EXPECT_FALSE(strip->getBackButton()->shown());
  EXPECT_FALSE(strip->getForeButton()->shown());
  EXPECT_EQ(strip->getContent()->getDefaultHeight() + 2, strip->getHeight());

  // With five more, the eight buttons need at least 480 and no longer fit.
  for (int i = 0; i < 5; i++) new FX::FXButton(strip->getContent(), "Több", nullptr, nullptr, 0, FX::LAYOUT_FIX_WIDTH,
                                               0, 0, 60, 20);
  // Marks the content's layout as outdated, so that the next show measures it with the new
  // buttons.
  strip->getContent()->recalc();
  show(400, 100);
  ASSERT_TRUE(strip->getBackButton()->shown());
  ASSERT_TRUE(strip->getForeButton()->shown());
  EXPECT_EQ(strip, strip->getForeButton()->getTarget());

  FX::FXint x, y;
  strip->handle(strip->getForeButton(), FXSEL(FX::SEL_COMMAND, Korvane::FXScrollableHorizontalFrame::ID_SCROLL_FORE),
                nullptr);
  strip->getContentArea()->getPosition(x, y);
  // The two steps differ in size: forward has brought the content to -62, and back returns it by
  // only 10, to -52.
  EXPECT_EQ(-62, x);
  strip->handle(strip->getBackButton(), FXSEL(FX::SEL_COMMAND, Korvane::FXScrollableHorizontalFrame::ID_SCROLL_BACK),
                nullptr);
  strip->getContentArea()->getPosition(x, y);
  EXPECT_EQ(-52, x);
}

}
