/*
 * Checks a table cell that stores a product group's id, shows the group's name and is edited with
 * a drop-down tree. A test first adds group records, then builds a one-column table whose cells
 * all point to that record list. It then starts the cell's editor, inspects or changes the tree,
 * and accepts or cancels the input. Both the shown text and the stored value are compared, since
 * they can differ.
 */
#include "DBTable.h"
#include "ProductGroupTreeData.h"
#include "WidgetActions.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::DBTable;
using Korvane::DBTableDataItem;
using Korvane::ProductGroupTableItem;
using Korvane::Plugin::ProductGroup::Model::ProductGroupTreeData;

namespace {

class ProductGroupCellTest : public WidgetTest {
protected:
  // Null until makeTable runs, which lets a test that builds several tables tell whether there is
  // an earlier one to delete.
  DBTable* table = nullptr;
  // Owns the records, and the cells are given its address, so it has to outlive their use of it.
  FX::FXObjectListOf<ProductGroupTreeData> nodes;

  void TearDown() override {
    // The list holds bare pointers and does not delete what they point to, so the records are
    // freed here.
    for (FX::FXint i = 0; i < nodes.no(); i++) delete nodes[i];
    WidgetTest::TearDown();
  }

  void node(int groupId, int parentId, const char* name) {
    ProductGroupTreeData* record = new ProductGroupTreeData();
    record->groupId = groupId;
    record->parentId = parentId;
    record->name = name;
    nodes.append(record);
  }
  // A table of one column, a cell a row.
  void makeTable(const std::vector<std::pair<const char*, const char*>>& cells) {
    // In each pair the first text is the label the cell is built with and the second the stored
    // group id.
    table = new DBTable(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    table->setTableSize(FX::FXint(cells.size()), 1);
    table->setColumnText(0, "Árucsoport");
    table->setColumnWidth(0, 300);
    for (size_t row = 0; row < cells.size(); row++)
      table->setItem(FX::FXint(row), 0,
                     new ProductGroupTableItem(cells[row].first, nullptr, new DBTableDataItem("", cells[row].second),
                                               &nodes));
    show(420, 320);
  }
  std::string value(int row) { return text(Korvane::tableRecord(table->getItem(row, 0))->value); }
  // Starting the input is expected to move the focus to the cell's editor. The result is null when
  // the focus is on a widget of another kind, so callers check it.
  FX::FXTreeListBox* edit(int row) {
    table->setCurrentItem(row, 0);
    table->startInput(row, 0);
    runEvents();
    return dynamic_cast<FX::FXTreeListBox*>(table->getFocus());
  }
  // Each item as "name" or "parent/name", depth first.
  static std::vector<std::string> shape(FX::FXTreeListBox* box) {
    std::vector<std::string> shown;
    for (FX::FXTreeItem* item = box->getFirstItem(); item;) {
      // Only the direct parent is named, not the whole path, so a group two levels down still
      // reads "parent/name".
      shown.push_back((item->getParent() ? text(item->getParent()->getText()) + "/" : "") + text(item->getText()));
      if (item->getFirst()) {
        item = item->getFirst();
        continue;
      }
      while (item && !item->getNext()) item = item->getParent();
      // The climb ends at null once the last top item has no sibling left, and that ends the outer
      // loop too.
      if (item) item = item->getNext();
    }
    return shown;
  }
};

TEST_F(ProductGroupCellTest, TheCellShowsTheStoredGroupAndItsTreePicksAnother) {
  node(1, 0, "Élelmiszer");
  node(2, 1, "Sajt");
  node(3, 0, "Vegyiáru");
  node(4, 3, "Festék");
  // Group 5 names group 6 as its parent, but 6 is added only after it. This is the one record
  // listed ahead of its parent.
  node(5, 6, "Korábban listázott");
  node(6, 0, "Szerszám");
  // The four rows hold a known id, an id without a group, text that is no number, and nothing. The
  // last two are both expected to give the value 0.
  makeTable({{"", "2"}, {"régi", "99"}, {"", "abc"}, {"", ""}});
  EXPECT_EQ("Sajt", text(table->getItemText(0, 0)));
  EXPECT_EQ("2", value(0));
  // No group of that id: the label it was built with.
  EXPECT_EQ("régi", text(table->getItemText(1, 0)));
  EXPECT_EQ("99", value(1));
  EXPECT_EQ("", text(table->getItemText(2, 0)));
  EXPECT_EQ("0", value(2));
  EXPECT_EQ("0", value(3));

  FX::FXTreeListBox* box = edit(0);
  ASSERT_NE(nullptr, box);
  // A child listed before its parent stands at the top.
  EXPECT_EQ((std::vector<std::string>{"Élelmiszer", "Élelmiszer/Sajt", "Vegyiáru", "Vegyiáru/Festék",
                                      "Korábban listázott", "Szerszám"}),
            shape(box));
  ASSERT_NE(nullptr, box->getCurrentItem());
  EXPECT_EQ("Sajt", text(box->getCurrentItem()->getText()));
  EXPECT_EQ(6, box->getNumVisible());
  // The search starts at the first top item, yet has to find id 4 inside the third one's branch.
  // Id 7 is in no record and gives null.
  FX::FXTreeItem* paint = ProductGroupTableItem::getParentNode(box->getFirstItem(), 4);
  ASSERT_NE(nullptr, paint);
  EXPECT_EQ("Festék", text(paint->getText()));
  EXPECT_EQ(nullptr, ProductGroupTableItem::getParentNode(box->getFirstItem(), 7));
  box->setCurrentItem(paint);
  // The drop-down as the user opens it.
  FX::FXMenuButton* opener = findWidget<FX::FXMenuButton>(box);
  ASSERT_NE(nullptr, opener);
  opener->handle(opener, FXSEL(FX::SEL_COMMAND, FX::FXMenuButton::ID_POST), nullptr);
  runEvents();
  ASSERT_TRUE(opener->getMenu()->shown());
  saveScreenshot(window, "productgroup-cell-editor");
  saveScreenshot(opener->getMenu(), "productgroup-cell-tree");
  // The drop-down is closed again before the input is accepted, so the choice comes from the
  // current item set above.
  opener->handle(opener, FXSEL(FX::SEL_COMMAND, FX::FXMenuButton::ID_UNPOST), nullptr);
  runEvents();
  table->acceptInput(TRUE);
  EXPECT_EQ("Festék", text(table->getItemText(0, 0)));
  EXPECT_EQ("4", value(0));

  // Closed without a current group: nothing changes.
  box = edit(1);
  ASSERT_NE(nullptr, box);
  // Id 99 matches no item, so the tree opens without a current one, and accepting must keep both
  // the old label and the id.
  EXPECT_EQ(nullptr, box->getCurrentItem());
  table->acceptInput(TRUE);
  EXPECT_EQ("régi", text(table->getItemText(1, 0)));
  EXPECT_EQ("99", value(1));
}

TEST_F(ProductGroupCellTest, TheTreeShowsAtMostTwentyRows) {
  struct Case {
    int groups;
    int visible;
  } cases[] = {{3, 3}, {35, 20}};
  for (const Case& c : cases) {
    // The list is topped up rather than rebuilt: the second case adds 32 groups to the 3 already
    // there. Ids start at 1, so the cell's stored group exists in both cases.
    SCOPED_TRACE(c.groups);
    while (nodes.no() < c.groups) node(nodes.no() + 1, 0, "Csoport");
    if (table) delete table;
    makeTable({{"", "1"}});
    FX::FXTreeListBox* box = edit(0);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(c.groups, box->getNumItems());
    EXPECT_EQ(c.visible, box->getNumVisible());
    // Ends the editing before the next round deletes the table.
    table->cancelInput();
  }
}

}
