#include "FXCheckBoxTreeList.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using FXExt::FXCheckBoxTreeItem;
using KorvaneTest::text;

// The list with the toolkit's hit test in reach, to find an item's icon.
class ProbedTree : public FXExt::FXCheckBoxTreeList {
public:
  using FXCheckBoxTreeList::FXCheckBoxTreeList;
  using FX::FXTreeList::hitItem;
};

// Groups > Hardware > (Screws, Nails), Groups > Tools; three levels.
class CheckBoxTreeListTest : public KorvaneTest::WidgetTest {
protected:
  ProbedTree* tree = nullptr;
  std::map<std::string, FXCheckBoxTreeItem*> items;

  void build(FX::FXuint propagate) {
    tree = new ProbedTree(window, nullptr, 0,
                          FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES | propagate |
                              FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    items["Groups"] = tree->appendItem(nullptr, "Csoportok", nullptr, nullptr, false, nullptr);
    items["Hardware"] = tree->appendItem(items["Groups"], "Vasáru", nullptr, nullptr, false, nullptr);
    items["Screws"] = tree->appendItem(items["Hardware"], "Csavarok", nullptr, nullptr, false, nullptr);
    items["Nails"] = tree->appendItem(items["Hardware"], "Szögek", nullptr, nullptr, false, nullptr);
    items["Tools"] = tree->appendItem(items["Groups"], "Szerszámok", nullptr, nullptr, false, nullptr);
    tree->expandTree(items["Groups"]);
    tree->expandTree(items["Hardware"]);
    show(300, 300);
  }

  // Where a press and release on the item hit its icon (1) or text (2).
  void releaseOn(const std::string& name, FX::FXint part) {
    FXCheckBoxTreeItem* item = items.at(name);
    FX::FXint y = 0;
    while (y < tree->getHeight() && tree->getItemAt(0, y) != item) y++;
    y += tree->getItemHeight(item) / 2;
    FX::FXint x = 0;
    while (x < tree->getWidth() && tree->hitItem(item, x, y) != part) x++;
    ASSERT_LT(x, tree->getWidth()) << name;
    click(tree, x + 2, y);
  }

  // The states of Groups, Hardware, Screws, Nails and Tools, as digits.
  std::string states() {
    std::string all;
    for (const char* name : {"Groups", "Hardware", "Screws", "Nails", "Tools"}) {
      FXCheckBoxTreeItem* item = items[name];
      all += char('0' + item->checkState);
      // The icon always shows the state.
      EXPECT_EQ(item->getOpenIcon(), item->getClosedIcon()) << name;
    }
    return all;
  }
};

TEST_F(CheckBoxTreeListTest, AClickOnTheIconTogglesAndPropagatesUpAndDown) {
  build(FXExt::CHECKBOXTREELIST_PROPAGATE);
  EXPECT_STREQ("FXExt::FXCheckBoxTreeList", tree->getClassName());
  FX::FXIcon* unchecked = items["Screws"]->getOpenIcon();
  struct Step { const char* clicked; const char* after; } steps[] = {
    {"Screws", "22100"},    // checking greys every unchecked ancestor
    {"Hardware", "21100"},  // a grey item becomes checked
    {"Hardware", "00000"},  // unchecking clears the subtree and the lone ancestor
    {"Screws", "22100"},  {"Tools", "22101"},
    {"Screws", "20001"},    // Groups stays grey for Tools
    {"Groups", "10001"},
    {"Tools", "10000"},     // a checked ancestor is never ungreyed
    {"Hardware", "11000"},  // nor greyed
    {"Nails", "11010"},   {"Nails", "11000"},
    {"Groups", "00000"},    // unchecking clears the whole subtree
    {"Nails", "22010"},
  };
  for (const Step& step : steps) {
    releaseOn(step.clicked, 1);
    EXPECT_EQ(step.after, states()) << step.clicked;
  }
  saveScreenshot(window, "checkboxtree");
  EXPECT_NE(unchecked, items["Groups"]->getOpenIcon());
  EXPECT_NE(items["Nails"]->getOpenIcon(), items["Groups"]->getOpenIcon());
  EXPECT_EQ(unchecked, items["Screws"]->getOpenIcon());
  // The list never changes what the items were created with.
  for (auto& item : items) EXPECT_EQ(0, item.second->initialCheckState) << item.first;

  // A click on the text only selects.
  releaseOn("Nails", 2);
  EXPECT_EQ("22010", states());
  EXPECT_TRUE(items["Nails"]->isSelected());
}

TEST_F(CheckBoxTreeListTest, WithoutPropagationOnlyTheClickedItemChanges) {
  build(0);
  releaseOn("Screws", 1);
  EXPECT_EQ("00100", states());
  releaseOn("Hardware", 1);
  EXPECT_EQ("01100", states());
  releaseOn("Hardware", 1);
  EXPECT_EQ("00100", states());
  tree->removeItem(items["Screws"]);
  items.erase("Screws");
  EXPECT_EQ("000", std::string(1, char('0' + items["Groups"]->checkState)) + char('0' + items["Hardware"]->checkState) +
                       char('0' + items["Nails"]->checkState));
}

TEST_F(CheckBoxTreeListTest, RemovingAndAppendingPropagateExceptTheTextAppend) {
  build(FXExt::CHECKBOXTREELIST_PROPAGATE);
  releaseOn("Screws", 1);
  EXPECT_EQ("22100", states());
  tree->removeItem(items["Screws"]);
  items["Screws"] = tree->appendItem(items["Hardware"], "Csavarok", nullptr, nullptr, false, nullptr);
  EXPECT_EQ("00000", states());

  // The text form leaves the ancestors alone; the item form greys them.
  FXCheckBoxTreeItem* bolts = tree->appendItem(items["Hardware"], "Csapszegek", nullptr, nullptr, true, nullptr);
  EXPECT_EQ(1, bolts->checkState);
  EXPECT_EQ(1, bolts->initialCheckState);
  EXPECT_EQ("00000", states());
  FXCheckBoxTreeItem* rivets = tree->createItem("Szegecsek", nullptr, nullptr, true, nullptr);
  EXPECT_EQ(1, rivets->initialCheckState);
  tree->appendItem(items["Tools"], rivets);
  EXPECT_EQ("20002", states());
  EXPECT_EQ(bolts->getOpenIcon(), rivets->getOpenIcon());
  // An unchecked item appended under a grey one clears the grey that nothing justifies any more.
  tree->removeItem(rivets);
  EXPECT_EQ("20000", states());
  releaseOn("Hardware", 1);
  releaseOn("Hardware", 1);
  EXPECT_EQ("00000", states());
  EXPECT_EQ(0, bolts->checkState);
}

}
