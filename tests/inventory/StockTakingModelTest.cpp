/*
 * Tests the model functions behind stock-taking: listing a sheet's items, saving its header,
 * applying the counts to the stock and deleting it. While a stock-taking is pending, the plug-in
 * adds a message to each document check, which is tested through the application's checkInvoice.
 * Query results arrive through a RowCollector and are compared as text, cells joined by bars and
 * rows by line breaks.
 */
#include "InventoryCheckData.h"
#include "InventoryTestSupport.h"
#include "ListOfMessage.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
namespace Model = Korvane::Plugin::Inventory::Model;

namespace {

std::string rowsText(const RowCollector& rows) {
  std::string text;
  for (const auto& row : rows.rows) {
    if (!text.empty()) text += "\n";
    for (size_t i = 0; i < row.size(); i++) text += (i ? "|" : "") + row[i];
  }
  return text;
}

class StockTakingModelTest : public StockTest {
protected:
  std::string items(int id) {
    RowCollector rows;
    Model::getInventoryCheckItems(db, id, &rows);
    return rowsText(rows);
  }
  std::string list(const char* filter) {
    RowCollector rows;
    Model::getInventoryCheckList(db, &rows, filter);
    return rowsText(rows);
  }
  // A pending stock-taking of products 1 (7 counted), 3 (2) and 4 (not counted).
  int pending() {
    // An id of -1 asks for a new row, and the call writes the new id back. The items are inserted
    // directly, as that call takes only the header.
    int id = -1;
    EXPECT_TRUE(Model::saveInventoryCheckData(db, id, "első", "2024.03.15", false));
    sql("insert into t_inventorycheckitem (t_product_1, t_inventorycheck_1, count) values (1, " + std::to_string(id) +
        ", 7), (3, " + std::to_string(id) + ", 2), (4, " + std::to_string(id) + ", NULL);");
    return id;
  }
  int checkMessages(int status, std::string& codes) {
    std::unique_ptr<Invoice> document = draft(status);
    document->reference = "2024/000007";
    Korvane::ListOfMessage messages;
    const int added = app.checkInvoice(nullptr, document.get(), messages, "INV");
    for (FX::FXint i = 0; i < messages.no(); i++) {
      codes += str(messages[i]->code) + "|" + std::to_string(messages[i]->level) + "|" + str(messages[i]->text) + "|" +
               str(messages[i]->location);
      // The list holds plain pointers and the messages are not needed after this, so they are
      // deleted here.
      delete messages[i];
    }
    return added;
  }
};

TEST_F(StockTakingModelTest, ASheetListsItsItemsAndTheStockKeptProductsNotYetInIt) {
  // Cells are item id, name, stock count, counted quantity and product id. A product not yet on
  // the sheet has its negated product id as item id, and its stock count is offered as the counted
  // quantity: -1 with 10.0 and 10.0 for product 1. Once counted, the two differ: 10.0 and 7.0.
  // Product 2 is absent because it is not stock-kept.
  EXPECT_EQ("-3|Alátét|<null>|<null>|3\n-1|Csavar|10.0|10.0|1\n-4|Szeg|<null>|<null>|4", items(-1));
  const int id = pending();
  EXPECT_EQ(1, id);
  // Counted products stay on the sheet when their stock flag goes; new stock-kept products join it.
  sql("update t_product set inventory=0 where t_product_id=3; insert into t_product (t_product_id, name, inventory) values "
      "(5, 'Zár', 1);");
  EXPECT_EQ("2|Alátét|<null>|2.0|3\n1|Csavar|10.0|7.0|1\n3|Szeg|<null>|<null>|4\n-5|Zár|<null>|<null>|5", items(id));

  FX::FXString comment, date;
  bool finalised = true;
  Model::getInventoryCheckData(db, id, comment, date, finalised);
  EXPECT_EQ("első|2024-03-15|0", str(comment) + "|" + str(date) + "|" + std::to_string(finalised));
  FX::FXString untouched("x");
  Model::getInventoryCheckData(db, 99, untouched, date, finalised);
  EXPECT_EQ("x", str(untouched));
}

TEST_F(StockTakingModelTest, APendingStockTakingBlocksEveryDocument) {
  // Run first without a stock-taking, so that the message in the second loop can only come from
  // the pending one.
  for (int status : {101, 151, 201, 301, 401, 801}) {
    SCOPED_TRACE(status);
    std::string codes;
    EXPECT_EQ(0, checkMessages(status, codes));
    EXPECT_EQ("", codes);
  }
  int id = pending();
  EXPECT_TRUE(Model::hasOpenedInventoryCheck(db));
  for (int status : {101, 151, 201, 301, 401, 801}) {
    SCOPED_TRACE(status);
    std::string codes;
    EXPECT_EQ(1, checkMessages(status, codes));
    EXPECT_EQ("INV_INVENTORYOPENED|1|A számla nem véglegesíthető, mert egy leltár folyamatban van!|Számla: 2024/000007 \n",
              codes);
  }
  EXPECT_TRUE(Model::saveInventoryCheckData(db, id, "első", "2024-03-15", true));
  EXPECT_FALSE(Model::hasOpenedInventoryCheck(db));
  std::string codes;
  EXPECT_EQ(0, checkMessages(101, codes));
}

TEST_F(StockTakingModelTest, FinalisingWritesTheCountedQuantitiesOnly) {
  // A stock row without product must not hide the products that have none.
  sql("insert into t_inventory (t_inventory_id, t_product_1, count) values (9, NULL, 1);");
  int id = pending();
  // Product 77 is not in the catalogue; its count must neither stop the update nor appear in the
  // stock.
  sql("insert into t_inventorycheckitem (t_product_1, t_inventorycheck_1, count) values (77, " + std::to_string(id) + ", 5);");
  ASSERT_TRUE(Model::saveInventoryCheckData(db, id, "első", "2024-03-15", true));
  ASSERT_TRUE(Model::updateInventory(db, id));
  // Product 1 is set to its count of 7, product 3 gets a new row with 2, product 2 is not on the
  // sheet, and product 4 was not counted. The new row carries no day or invoice line, unlike one
  // made by an intake.
  EXPECT_EQ("1=7.0 2=10.0 3=2.0 4=-", stock());
  EXPECT_EQ("<null>|<null>", query("select coalesce(refresh, '<null>') || '|' || coalesce(t_invoiceitem_1, '<null>') from "
                                   "t_inventory where t_product_1=3"));
  EXPECT_EQ("0", query("select pending from t_inventorycheck where t_inventorycheck_id=" + std::to_string(id)));
  // Uncounted products keep their stock, or its absence.
  sql("delete from t_inventory where t_product_1=4;");
  // Applying the sheet a second time gives the same numbers, because counts are written and not
  // added.
  ASSERT_TRUE(Model::updateInventory(db, id));
  EXPECT_EQ("1=7.0 2=10.0 3=2.0", stock());
}

TEST_F(StockTakingModelTest, EachStepAnswersWhetherItRan) {
  // Each trigger refuses one kind of statement, and only the call that needs it may answer false.
  // The stock update can fail in two ways, as product 1 has a row to update and product 3 needs a
  // new one; that is why the reset deletes the row of product 3. Deletion runs last because it
  // removes what the other calls work on.
  struct Case {
    const char* what;
    const char* trigger;
  } cases[] = {
    {"new row", "before insert on t_inventorycheck"},
    {"row", "before update on t_inventorycheck"},
    {"stock", "before update on t_inventory"},
    {"new stock row", "before insert on t_inventory"},
    {"items of a deletion", "before delete on t_inventorycheckitem"},
    {"row of a deletion", "before delete on t_inventorycheck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql("delete from t_inventorycheckitem; delete from t_inventorycheck; delete from t_inventory where t_product_1=3;");
    int id = pending();
    // Created after pending, whose own inserts would otherwise be refused.
    sql(std::string("create trigger refuse ") + c.trigger + " begin select raise(abort, 'refused'); end;");
    ::testing::internal::CaptureStderr();
    int fresh = -1;
    const bool inserted = Model::saveInventoryCheckData(db, fresh, "új", "2024-03-16", false);
    const bool updated = Model::saveInventoryCheckData(db, id, "első", "2024-03-15", false);
    const bool applied = Model::updateInventory(db, id);
    const bool deleted = Model::deleteInventoryCheck(db, id);
    ::testing::internal::GetCapturedStderr();
    const std::string which = c.what;
    EXPECT_EQ(which != "new row", inserted);
    // The id is written back only when the insert succeeded.
    EXPECT_EQ(-1 == fresh, which == "new row");
    EXPECT_EQ(which != "row", updated);
    EXPECT_EQ(which != "stock" && which != "new stock row", applied);
    EXPECT_EQ(which.find("deletion") == std::string::npos, deleted);
    // A refused deletion keeps the stock-taking whole.
    if (!deleted) {
      EXPECT_EQ(1, count("t_inventorycheck where t_inventorycheck_id=" + std::to_string(id)));
      // Holds for both refusals: even when only the header's deletion is refused, its three items
      // are still there.
      EXPECT_EQ(3, count("t_inventorycheckitem where t_inventorycheck_1=" + std::to_string(id)));
    } else {
      EXPECT_EQ(0, count("t_inventorycheckitem where t_inventorycheck_1=" + std::to_string(id)));
    }
    sql("drop trigger refuse;");
  }
}

TEST_F(StockTakingModelTest, TheListFiltersByCommentOrDateTakingTheFilterLiterally) {
  int first = -1, second = -1, third = -1;
  ASSERT_TRUE(Model::saveInventoryCheckData(db, first, "it's 100% a_b", "2024.01.31", true));
  ASSERT_TRUE(Model::saveInventoryCheckData(db, second, "raktár xAy", "2024-02-29", false));
  ASSERT_TRUE(Model::saveInventoryCheckData(db, third, "", "", true));
  // As wildcards, % would match all three rows and x%y the second; taken literally, they match one
  // and none. A quote must not end the SQL text. RAKTÁR finds raktár, so case is ignored for
  // accented letters too, which SQLite's own LIKE does only for ASCII. The fourth cell is 1 while
  // pending, and the highest id comes first.
  struct Case {
    const char* filter;
    const char* rows;
  } cases[] = {
    {"", "3|3||0|\n2|2|2024-02-29|1|raktár xAy\n1|1|2024-01-31|0|it's 100% a_b"},
    {"'", "1|1|2024-01-31|0|it's 100% a_b"},
    {"%", "1|1|2024-01-31|0|it's 100% a_b"},
    {"_", "1|1|2024-01-31|0|it's 100% a_b"},
    {"x%y", ""},
    {"2024-02", "2|2|2024-02-29|1|raktár xAy"},
    {"RAKTÁR", "2|2|2024-02-29|1|raktár xAy"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rows, list(c.filter)) << c.filter;
}

TEST_F(StockTakingModelTest, CountedCellsThatCanBeStored) {
  // A comma or a point may separate the decimals, and empty text is allowed because a product may
  // stay uncounted. 1e308 still fits a double and 1e309 overflows. Hexadecimal, nan and inf are
  // refused although strtod would read them, and so is a unit after the number.
  struct Case {
    const char* text;
    bool storable;
  } cases[] = {
    {"5", true}, {"5,5", true}, {"5.25", true}, {"", true}, {" 7 ", true}, {"-3", true}, {"1e308", true},
    {"abc", false}, {"5,5,5", false}, {"1e309", false}, {"0x10", false}, {"nan", false}, {"inf", false}, {"5 db", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.storable, Model::isCountText(c.text)) << c.text;
}

}
