/*
 * Loads the product group plugin into a test database and checks its data side without a window:
 * the tables and their index, the path a group builds from its parents, and the groups a product
 * carries and writes to XML. Rows go in through plain SQL, including broken parent links, and come
 * back through the entities' load(). The XML is judged by the external xmllint program, so the
 * checks cover the written text and not just the objects in memory.
 */
#include "DataBaseValueLoader.h"
#include "EntityPluginProxy.h"
#include "InvoiceTestSupport.h"
#include "PluginFolder.h"
#include "Product.h"
#include "ProductGroup.h"
#include "ProductGroupPersister.h"
#include "ProductGroupTables.h"
#include "Service.h"
#include "Statement.h"
#include "Suite.h"
#include "XMLBuilder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace KorvaneTest;
using Korvane::Plugin::ProductGroup::Entity::ProductGroup;
using Korvane::Plugin::ProductGroup::Entity::ProductGroupList;

namespace {

// Stands before GROUPS, which is built from it; within one file such objects are initialised in
// the order they are written.
const std::string LONG_NAME(1000, 'x');

// Élelmiszer > Tejtermék > Sajt; a group whose parent row is gone, one whose
// parent is "0", A and B each under the other, one under itself, an empty
// name inside a chain, a name with quotes, "%", "_" and a line feed, a
// 1,000-character name, and a parent that is no number.
const std::string GROUPS =
    "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values "
    "(1, NULL, 'Élelmiszer'), (2, 1, 'Tejtermék'), (3, 2, 'Sajt'), (4, 99, 'Árva'), (5, '0', 'Nulla'), "
    "(6, 7, 'A'), (7, 6, 'B'), (8, 8, 'Ön'), (9, 1, ''), (10, 9, 'X'), (11, 1, 'a''b\"%_c' || char(10) || 'd'), "
    "(12, NULL, '" + LONG_NAME + "'), (13, 'abc', 'Szöveg');";

// Adds the loaded plugin to the invoice database of the base class. An assertion that fails in
// SetUp keeps the test's body from running.
class ProductGroupTest : public InvoiceDatabaseTest {
protected:
  // What loading the plugin reported; kept so that a failed load can be explained and a quiet one
  // proved.
  std::string loadLog;

  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    loadLog = loadPluginsOf(app, {"KorvanePluginProductGroup"});
    ASSERT_EQ(1, app.plugins.no()) << loadLog;
  }

  // Returns a freshly loaded product that the caller owns, so changes to the rows have to be made
  // before the call.
  std::unique_ptr<Korvane::Product> product(int id) {
    std::unique_ptr<Korvane::Product> loaded(new Korvane::Product(id));
    loaded->load(db);
    return loaded;
  }

  // The product's XML, read back by xmllint with `xpath`.
  std::string xmlOf(Korvane::Product& loaded, const std::string& xpath) {
    XMLBuilder::Document document;
    XMLBuilder::Element* root = document.createDocumentElement("Products");
    loaded.toXml(&app, root);
    const std::string file = TempEnvironment::work() + "/product.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(file) << str(document.getXML());
    // The expression is put between single quotes for the shell, so it must not contain any
    // itself; the tests write their XPath strings with double quotes. Error output is joined in,
    // so a failed query shows its message in the comparison.
    FILE* reader = popen(("xmllint --xpath '" + xpath + "' " + file + " 2>&1").c_str(), "r");
    std::string answer;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, reader)) answer.append(buffer, got);
    pclose(reader);
    // One line end is removed, the one xmllint adds after its answer; line feeds inside a value
    // stay.
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
};

// Runs the table setup a second time over a row already stored: the row has to keep its id and
// parent, and nothing may be printed.
TEST_F(ProductGroupTest, TheTablesAreMadeOnceAndALaterStartChangesAndSaysNothing) {
  EXPECT_EQ("", loadLog);
  EXPECT_EQ("2", query("select count(*) from sqlite_master where name in ('t_productgroup', 't_productproductgroup')"));
  sql("insert into t_productgroup (t_productgroup_1, name) values (0, 'Megmarad');");
  ::testing::internal::CaptureStderr();
  Korvane::Plugin::ProductGroup::Model::initDB(db);
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ("1|0|Megmarad", query("select t_productgroup_id || '|' || t_productgroup_1 || '|' || name from "
                                  "t_productgroup"));
  // Pins the names and the order of the membership columns, which tests here rely on when they
  // insert rows.
  EXPECT_EQ("t_productproductgroup_id,t_productgroup_1,t_product_1,t_service_1,t_suite_1",
            query("select group_concat(name) from pragma_table_info('t_productproductgroup')"));
}

// The members of a group are read through the group column's index, which
// a database that lacks it gets at its next start.
TEST_F(ProductGroupTest, AGroupsMembersAreReadThroughTheGroupIndex) {
  // Gathers the "detail" column of SQLite's query plan, one step per row, joined by " | ". Each
  // value is passed on to the base class as well, so the loader's own handling stays in place.
  struct Plan : DataBaseValueLoader {
    std::string steps;
    int processValue(int column, const char* name, const char* value) override {
      if (name && std::string(name) == "detail") steps += std::string(steps.empty() ? "" : " | ") + (value ? value : "");
      return DataBaseValueLoader::processValue(column, name, value);
    }
  };
  // Explains the members query anew on each call, so the answer follows the index being dropped
  // and made again.
  const auto plan = [this] {
    Plan read;
    Statement explain(db, FX::FXString("explain query plan ") +
                              Korvane::Plugin::ProductGroup::UI::ProductGroupPersister::MEMBERS_QUERY);
    // The query's group parameter gets a value before it is run, as in normal use; the plan is
    // read, not the members.
    explain.setInt("productgroup", 1);
    EXPECT_EQ(SQLITE_OK, explain.execute(&read, true));
    return read.steps;
  };
  // Counts how often the index is named in the plan; the search goes on one character after each
  // hit, so it ends once none is left.
  const auto uses = [](const std::string& steps) {
    size_t found = 0;
    for (size_t at = steps.find("idx_t_productproductgroup_t_productgroup_1"); at != std::string::npos;
         at = steps.find("idx_t_productproductgroup_t_productgroup_1", at + 1))
      found++;
    return found;
  };
  // The plan has to name the index three times, and no step may scan the membership table in full;
  // one step falling back to a scan would lower the count.
  EXPECT_EQ(3u, uses(plan())) << plan();
  EXPECT_EQ(std::string::npos, plan().find("SCAN ppg")) << plan();
  // Puts the database in the state of one that lacks the index. The zero that follows proves that
  // the count really depends on it.
  sql("drop index idx_t_productproductgroup_t_productgroup_1;");
  EXPECT_EQ(0u, uses(plan())) << plan();
  const std::string schema = query("select group_concat(sql, '|') from sqlite_master where tbl_name='t_productproductgroup'");
  Korvane::Plugin::ProductGroup::Model::initDB(db);
  EXPECT_EQ(3u, uses(plan())) << plan();
  const std::string indexed = query("select group_concat(sql, '|') from sqlite_master where tbl_name='t_productproductgroup'");
  EXPECT_NE(schema, indexed);
  // A further run finds the index in place and must leave the schema text as it is.
  Korvane::Plugin::ProductGroup::Model::initDB(db);
  EXPECT_EQ(indexed, query("select group_concat(sql, '|') from sqlite_master where tbl_name='t_productproductgroup'"));
}

// A path climbs from the group through its parents. It stops at a missing parent, or after a group
// turns up the second time, which is still written: for group 6 the climb goes 6, 7, 6 and gives
// "A > B > A", and group 8, its own parent, gives "Ön > Ön". Without that stop the climb would not
// end.
TEST_F(ProductGroupTest, APathFollowsTheParentsAndEndsAtTheFirstGroupMetTwice) {
  sql(GROUPS);
  struct Case {
    int id;
    std::string name;
    std::string path;
  } cases[] = {
      {1, "Élelmiszer", "Élelmiszer"},
      {3, "Sajt", "Élelmiszer > Tejtermék > Sajt"},
      {4, "Árva", "Árva"},
      {5, "Nulla", "Nulla"},
      {6, "A", "A > B > A"},
      {7, "B", "B > A > B"},
      {8, "Ön", "Ön > Ön"},
      {10, "X", "Élelmiszer >  > X"},
      {11, "a'b\"%_c\nd", "Élelmiszer > a'b\"%_c\nd"},
      {12, LONG_NAME, LONG_NAME},
      {13, "Szöveg", "Szöveg"},
      {99, "", ""},
  };
  // Some less obvious cases: 10 keeps the empty name of group 9 as a gap between two separators,
  // 13 has a parent that is no number and so counts as top, and 99 does not exist and stays empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ProductGroup group(c.id);
    group.load(db);
    EXPECT_EQ(c.name, str(group.getName()));
    EXPECT_EQ(c.path, str(group.getPath()));
    // Loading again gives the same chain.
    group.load(db);
    EXPECT_EQ(c.path, str(group.getPath()));
  }
  // Knowing the id is not enough: until load() runs there is neither a name nor a chain to build a
  // path from.
  ProductGroup unloaded(3);
  EXPECT_EQ("", str(unloaded.getPath()));
  ProductGroup loaded(3);
  loaded.load(db);
  // A clone takes over the id and nothing that was loaded, so it needs its own load() before its
  // name or parent can be used.
  std::unique_ptr<ProductGroup> copy(loaded.clone(nullptr));
  EXPECT_EQ(3, copy->getId());
  EXPECT_EQ("", str(copy->getName()));
  EXPECT_EQ(nullptr, copy->getParent());
}

// Product 1 is put in group 3 and then in group 11, with a service's row between them. The list
// has to hold 3 before 11, the order of the membership rows and not of the names.
TEST_F(ProductGroupTest, AProductCarriesItsGroupsInMembershipOrderAndWritesThemIntoItsXML) {
  sql(GROUPS);
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(1, 1, 'Trappista', 9, 15, 100, 1), (2, 1, 'Csavar', 9, 15, 10, 1);"
      "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price) values "
      "(1, 1, 'Szerviz', 3, 15, 100);"
      "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(1, 1, 'Csomag', 9, 15, 500, 1);"
      "insert into t_productproductgroup (t_productgroup_1, t_product_1, t_service_1, t_suite_1) values "
      "(3, 1, NULL, NULL), (1, NULL, 1, NULL), (11, 1, NULL, NULL), (1, NULL, NULL, 1);");
  std::unique_ptr<Korvane::Product> cheese = product(1);
  // The groups hang on the product as extra data under this key; the pointer still belongs to the
  // product.
  auto* groups = dynamic_cast<ProductGroupList*>(cheese->getMiscData("ProductGroup"));
  ASSERT_NE(nullptr, groups);
  ASSERT_EQ(2, groups->no());
  EXPECT_EQ("Élelmiszer > Tejtermék > Sajt", str((*groups)[0]->getPath()));
  EXPECT_EQ("a'b\"%_c\nd", str((*groups)[1]->getName()));
  // Matching by local name and namespace works whatever prefix the XML uses, and xmllint needs no
  // prefix registered for it.
  const std::string group = "//*[local-name()=\"ProductGroup\" and namespace-uri()=\"urn:korvane:productgroup\"]";
  EXPECT_EQ("2", xmlOf(*cheese, "count(" + group + ")"));
  EXPECT_EQ("1", xmlOf(*cheese, "count(//*[local-name()=\"Product\"]/*[local-name()=\"ProductGroups\"])"));
  EXPECT_EQ("Élelmiszer > Tejtermék > Sajt|Sajt",
            xmlOf(*cheese, "concat(" + group + "[1]/@Path, \"|\", " + group + "[1]/@Name)"));
  // An XML parser turns a raw line feed in an attribute into a space, so the name comes back whole
  // only if it was written as a character reference.
  EXPECT_EQ("a'b\"%_c\nd", xmlOf(*cheese, "string(" + group + "[2]/@Name)"));

  // A copy carries the ids alone until it is loaded.
  std::unique_ptr<Korvane::EntityMiscData> copied(groups->clone(cheese.get()));
  auto* copiedGroups = dynamic_cast<ProductGroupList*>(copied.get());
  ASSERT_NE(nullptr, copiedGroups);
  ASSERT_EQ(2, copiedGroups->no());
  EXPECT_EQ(3, (*copiedGroups)[0]->getId());
  EXPECT_EQ(11, (*copiedGroups)[1]->getId());
  EXPECT_EQ("", str((*copiedGroups)[0]->getName()));

  std::unique_ptr<Korvane::Product> screw = product(2);
  // A product without membership has no list at all, not an empty one, so callers have to expect
  // null; its XML then has no ProductGroups element either.
  EXPECT_EQ(nullptr, screw->getMiscData("ProductGroup"));
  EXPECT_EQ("0", xmlOf(*screw, "count(//*[local-name()=\"ProductGroups\"])"));

  // Service 1 and suite 1 do have rows in the membership table, yet loading them attaches no
  // groups: the list is filled for products.
  Korvane::Service service(1);
  service.load(db);
  EXPECT_EQ(nullptr, service.getMiscData("ProductGroup"));
  Korvane::Suite suite(1);
  suite.load(db);
  EXPECT_EQ(nullptr, suite.getMiscData("ProductGroup"));
}

}
