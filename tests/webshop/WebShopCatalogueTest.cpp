#include "WebShopProgramSupport.h"

#include "InvoiceXMLTestSupport.h"
#include "Product.h"
#include "SyncWithWebShopToolMenu.h"
#include "XMLBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace KorvaneTest;

namespace {

// Two "Webáruház" subtrees (1 > 2 "Szerszám" > 3 "Kézi"; 4 > 5 "Kert") and
// one that is not the shop's (6 "Raktár" > 7 "Egyéb"). Products 1..510 are
// in "Kézi", 511..520 in "Kert" (product 511 in "Kézi" too), 600 in "Egyéb"
// alone. Stock: products 1..300 have a count, 301..400 a row with no count,
// the rest none.
const char* const SHOP_GROUPS =
    "insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (1, 'Webáruház', NULL), "
    "(2, 'Szerszám', 1), (3, 'Kézi', 2), (4, 'Webáruház', 0), (5, 'Kert', 4), (6, 'Raktár', NULL), (7, 'Egyéb', 6);";

// The later statements select from t_product, so the products must be inserted first. Product 600
// is above the 520 limit of the first membership insert, which leaves group 7 as its only one. The
// groups themselves are not created here: without SHOP_GROUPS the memberships point at groups that
// do not exist, which the last test uses.
std::string catalogue() {
  std::string sql = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 520) "
                    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, "
                    "inventory, updated) select i, 1, 'Termék ' || i, 9, 15, 100 + i, 1, 1, '2026-12-01 10:00:00' from n;"
                    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) "
                    "values (600, 1, 'Raktári', 9, 15, 1, 1);"
                    "insert into t_productproductgroup (t_productgroup_1, t_product_1) select case when t_product_id <= "
                    "510 then 3 else 5 end, t_product_id from t_product where t_product_id <= 520;"
                    "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (3, 511), (7, 600);"
                    "insert into t_inventory (t_product_1, count) select t_product_id, case when t_product_id <= 300 then "
                    "t_product_id else NULL end from t_product where t_product_id <= 400;";
  return sql;
}

// The discount tables as their plug-in declares them, with a rule for a
// group and a partner group, and one for everything.
const char* const DISCOUNTS =
    "create table if not exists t_partnergroup (  t_partnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);"
    "create table if not exists t_allowancetype (  t_allowancetype_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);"
    "insert into t_allowancetype (t_allowancetype_id, name) values(1,'százalék'), (2,'érték');"
    "create table if not exists t_allowance (  t_allowance_id INTEGER PRIMARY KEY AUTOINCREMENT, t_productgroup_1 int, "
    "t_partnergroup_1 int, value double, aw_from date, aw_to date, t_allowancetype_1 int, description text);"
    "insert into t_partnergroup (t_partnergroup_id, name) values (1, 'Törzsvevő');"
    "insert into t_allowance (t_productgroup_1, t_partnergroup_1, value, aw_from, aw_to, t_allowancetype_1) values "
    "(3, 1, 10, '2026-01-01', NULL, 1), (NULL, NULL, 5, NULL, NULL, 2);";

// How many products a body of "products/" holds.
size_t products(const std::string& body) {
  // The space after the tag name is part of the match, so a longer element name with the same
  // beginning is not counted. Searching goes on one character past the last hit; for an empty body
  // the result is 0.
  size_t found = 0;
  for (size_t at = body.find("<product:Product "); at != std::string::npos; at = body.find("<product:Product ", at + 1))
    found++;
  return found;
}

// Removes line breaks only, so a body can be compared with a one-line literal; spaces used as
// indentation would stay and make the comparison fail.
std::string flat(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

class WebShopCatalogueTest : public WebShopProgramTest {
protected:
  void startWithCatalogue() {
    startShop();
    sql(SHOP_GROUPS);
    sql(catalogue());
    shop->announce({"Tree", "Product", "Inventory", "Allowance"});
    ASSERT_TRUE(login());
  }
  // Hands the menu command straight to the tool menu. The tests read the exchanges and tables
  // right after it returns, so they rely on the run being finished by then.
  void synchronise() {
    container()->getToolMenu()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND),
                                       nullptr);
  }
  // The products of `ids` as the program writes them.
  std::string productsBody(FX::FXint from, FX::FXint to) {
    // Both ends are included: 1 to 500 gives 500 products. The products are loaded from the
    // database at the time of the call, and shop ids already stored there become part of the XML,
    // so the expected body must be built before the run it is compared with.
    Korvane::ProductList list;
    for (FX::FXint id = from; id <= to; id++) list.append(new Korvane::Product(id));
    list.load(db());
    XMLBuilder::Document document;
    list.toXml(&program.app(), document.createDocumentElement("Products"));
    return str(document.getXML());
  }
  void expectWellFormed(const std::string& body) {
    // The file is overwritten by each call. xmllint only parses here, without a schema, and its
    // complaints become the failure message.
    const std::string file = TempEnvironment::work() + "/body.xml";
    writeFile(file, body);
    std::string output;
    EXPECT_EQ(0, runCommand("xmllint --noout " + file, output)) << output;
  }
  std::string history(const char* entity) {
    // Joins the recorded times of one entity in the order of their rows. group_concat skips NULL,
    // so coalesce keeps such a row visible as "NULL". A time followed by an empty one reads
    // "time|". No row and a single row with an empty time both read as "", so the last test counts
    // rows instead.
    return query(std::string("select group_concat(coalesce(remotets, 'NULL'), '|') from (select remotets from "
                             "t_webshopstate where entity='") + entity + "' order by t_webshopstate_id)");
  }
};

}

TEST_F(WebShopCatalogueTest, TheToolMenuSendsTheTreeTheProductsWithTheirStockAndTheDiscounts) {
  startWithCatalogue();
  sql(DISCOUNTS);
  shop->setDate("Fri, 18 Dec 2026 07:00:00 GMT");
  // Built before the run, while no product has a shop id yet; afterwards the same calls would
  // write the ids too.
  const std::string firstBatch = productsBody(1, 500), secondBatch = productsBody(501, 520);
  ScriptedAnswers boxes;
  synchronise();
  // The message is evaluated only on failure, when at least one box exists, so asked[0] is not
  // read from an empty list.
  EXPECT_TRUE(boxes.asked.empty()) << boxes.asked[0].text;

  const std::string TREE = "urn:korvane:webshop:api:productgrouptree";
  const std::vector<WebShopStandIn::Exchange> tree = shop->exchangesFor("tree/");
  ASSERT_EQ(1u, tree.size());
  // The "Webáruház" groups are not nodes themselves: the children of both stand side by side at
  // the top, whether the group's parent is NULL (1) or 0 (4). "Raktár" and its child are left out.
  EXPECT_EQ("<productgrouptree:ProductGroupTree xmlns:productgrouptree=\"" + TREE +
                "\"><productgrouptree:Node Name=\"Szerszám\" Id=\"2\"><productgrouptree:Node Name=\"Kézi\" Id=\"3\"/>"
                "</productgrouptree:Node><productgrouptree:Node Name=\"Kert\" Id=\"5\"/></productgrouptree:ProductGroupTree>",
            flat(tree[0].request.body));

  // 520 products in two batches, the one outside the shop not among them.
  const std::vector<WebShopStandIn::Exchange> posted = shop->exchangesFor("products/");
  ASSERT_EQ(2u, posted.size());
  // Compared whole, not printed: the bodies are long.
  EXPECT_TRUE(firstBatch == posted[0].request.body);
  EXPECT_TRUE(secondBatch == posted[1].request.body);
  EXPECT_EQ(std::string::npos, firstBatch.find("webshop:Id"));
  // Product 511 is in a group of each shop subtree, yet it gets one row: 520, not 521.
  EXPECT_EQ("520", query("select count(*) from t_webshopproduct where webshopid like 'P-%'"));
  EXPECT_EQ("P-17", query("select webshopid from t_webshopproduct where t_product_1=17"));
  EXPECT_EQ("0", query("select count(*) from t_webshopproduct where t_product_1=600"));

  // The stock of each batch after it: a count, an empty count as 0, no row: not sent.
  const std::vector<WebShopStandIn::Exchange> stock = shop->exchangesFor("inventory/");
  // Products 501 to 520 have no stock rows, but their batch is still followed by an inventory
  // request.
  ASSERT_EQ(2u, stock.size());
  const std::string first = flat(stock[0].request.body);
  EXPECT_NE(std::string::npos, first.find("<inventory:Product WebShopId=\"P-7\" Count=\"7.0\"/>"));
  EXPECT_NE(std::string::npos, first.find("<inventory:Product WebShopId=\"P-350\" Count=\"0\"/>"));
  EXPECT_EQ(std::string::npos, first.find("\"P-450\""));
  size_t sent = 0;
  for (size_t at = first.find("<inventory:Product "); at != std::string::npos; at = first.find("<inventory:Product ", at + 1))
    sent++;
  // Of the 500 products in the first batch, 300 have a count and 100 a row without one; 401 to 500
  // have no row and are not sent.
  EXPECT_EQ(400u, sent);

  const std::vector<WebShopStandIn::Exchange> discounts = shop->exchangesFor("allowances/");
  ASSERT_EQ(1u, discounts.size());
  // The rule for everything comes first although it was inserted second. Columns that are NULL
  // give no attribute: it has no group or dates, and the other rule has no end date.
  EXPECT_EQ("<Allowances xmlns=\"urn:korvane:webshop:api:allowances\"><Allowance Value=\"5.0\" TypeId=\"2\" "
            "Type=\"érték\"/><Allowance ProductGroup=\"Webáruház &gt; Szerszám &gt; Kézi\" ProductGroupId=\"3\" "
            "PartnerGroupId=\"1\" PartnerGroup=\"Törzsvevő\" Value=\"10.0\" TypeId=\"1\" Type=\"százalék\" "
            "FromDate=\"2026-01-01\"/></Allowances>",
            flat(discounts[0].request.body));
  // Requests without a body are passed over, since xmllint rejects an empty document.
  for (const auto& e : shop->exchanges())
    if (!e.request.body.empty()) expectWellFormed(e.request.body);

  EXPECT_EQ("Fri, 18 Dec 2026 07:00:00 GMT", history("Tree"));
  EXPECT_EQ("Fri, 18 Dec 2026 07:00:00 GMT", history("Product"));
  EXPECT_EQ("Fri, 18 Dec 2026 07:00:00 GMT", history("Allowance"));

  // Nothing changed: no products are sent, and the run is recorded with an empty time.
  synchronise();
  // Still the two requests of the first run.
  EXPECT_EQ(2u, shop->exchangesFor("products/").size());
  EXPECT_EQ("Fri, 18 Dec 2026 07:00:00 GMT|", history("Product"));
}

TEST_F(WebShopCatalogueTest, AFailedBatchLeavesTheRunToBeSentAgain) {
  startWithCatalogue();
  HttpResponse routed;
  routed.status = 0;
  HttpResponse failed;
  failed.status = 500;
  shop->answerNext("products/", routed);
  shop->answerNext("products/", failed);
  ScriptedAnswers boxes;
  synchronise();
  ASSERT_EQ(2u, shop->exchangesFor("products/").size());
  // One failed batch is enough for the run not to be recorded, though the ids of the batch that
  // succeeded are kept.
  EXPECT_EQ("", history("Product"));
  EXPECT_EQ("500", query("select count(*) from t_webshopproduct"));
  synchronise();
  const std::vector<WebShopStandIn::Exchange> again = shop->exchangesFor("products/");
  // Indexes 0 and 1 are the first run's batches, 2 and 3 the repeated ones.
  ASSERT_EQ(4u, again.size());
  // All 520 again, the first batch's now with the ids the shop gave them.
  EXPECT_EQ(500u, products(again[2].request.body));
  EXPECT_EQ(20u, products(again[3].request.body));
  EXPECT_NE(std::string::npos, again[2].request.body.find("<webshop:Id>P-1</webshop:Id>"));
  EXPECT_EQ("520", query("select count(*) from t_webshopproduct"));
  EXPECT_NE("", history("Product"));
}

TEST_F(WebShopCatalogueTest, AnAnswerWhoseShopIdsCannotAllBeStoredKeepsNoneAndIsSentAgain) {
  startWithCatalogue();
  // P-510 lies inside the second batch (501 to 520), so the 500 rows expected below mean that the
  // other 19 ids of that answer were not kept either.
  sql("create trigger refuse before insert on t_webshopproduct when new.webshopid='P-510' begin select raise(abort, "
      "'tele'); end;");
  {
    ScriptedAnswers boxes;
    synchronise();
    ASSERT_EQ(2u, shop->exchangesFor("products/").size());
    // One box for the answer (the discount tables of this fixture are missing: a box of their own).
    const std::string told = "A webáruház által adott termékazonosítókat nem sikerült menteni, a termékek a következő "
                             "szinkronizáláskor újra elküldésre kerülnek.";
    int named = 0;
    // Adds 1 for each box with exactly this text, so the box about the discounts does not disturb
    // the count.
    for (const auto& box : boxes.asked) named += box.text == told;
    EXPECT_EQ(1, named);
  }
  // The first answer kept whole, nothing of the second.
  EXPECT_EQ("500", query("select count(*) from t_webshopproduct"));
  EXPECT_EQ("", history("Product"));
  EXPECT_NE(std::string::npos, readFile(shopLog).find("The shop ids of the answer could not be saved; none was kept"));
  sql("drop trigger refuse;");
  // The discount tables are still missing, so this run can bring up their box again; the earlier
  // ScriptedAnswers ended with its block.
  ScriptedAnswers discounts;
  synchronise();
  EXPECT_EQ("520", query("select count(*) from t_webshopproduct"));
  EXPECT_NE("", history("Product"));
}

TEST_F(WebShopCatalogueTest, WithoutTheDiscountTablesNothingIsSentAndTheUserIsTold) {
  startWithCatalogue();
  // "if exists" because this test does not load DISCOUNTS, so the table may not be there at all.
  sql("drop table if exists t_allowance;");
  ScriptedAnswers boxes;
  synchronise();
  EXPECT_TRUE(shop->exchangesFor("allowances/").empty());
  // Exactly one box: the tree, products and stock of the same run raise none.
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("A kedvezmények nem olvashatók, nem kerültek elküldésre.", boxes.asked[0].text);
  EXPECT_EQ("", history("Allowance"));
}

TEST_F(WebShopCatalogueTest, WithoutAShopGroupTheTreeIsEmptyNoProductIsSentAndALoopOfGroupsEnds) {
  startShop();
  sql(catalogue());
  // Allowance is not announced, so the missing discount tables bring up no box, and the test needs
  // no ScriptedAnswers.
  shop->announce({"Tree", "Product"});
  ASSERT_TRUE(login());
  synchronise();
  ASSERT_EQ(1u, shop->exchangesFor("tree/").size());
  EXPECT_EQ("<productgrouptree:ProductGroupTree xmlns:productgrouptree=\"urn:korvane:webshop:api:productgrouptree\"/>",
            flat(shop->exchangesFor("tree/")[0].request.body));
  EXPECT_TRUE(shop->exchangesFor("products/").empty());
  // A run with nothing to send is still recorded, with an empty time.
  EXPECT_EQ("1", query("select count(*) from t_webshopstate where entity='Product' and remotets=''"));

  // Groups that are each other's parent.
  sql("insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (8, 'Webáruház', 9), (9, 'Kör', 8);"
      "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (9, 1);");
  // Product 1 got no shop id in the first run, as nothing was sent, so this body matches what the
  // next run posts.
  const std::string loopBody = productsBody(1, 1);
  synchronise();
  ASSERT_EQ(2u, shop->exchangesFor("tree/").size());
  // From shop group 8 the walk goes to its child 9, from there to 8 and to 9 once more, where it
  // stops: a loop repeats a group but does not run on.
  EXPECT_EQ("<productgrouptree:ProductGroupTree xmlns:productgrouptree=\"urn:korvane:webshop:api:productgrouptree\">"
            "<productgrouptree:Node Name=\"Kör\" Id=\"9\"><productgrouptree:Node Name=\"Webáruház\" Id=\"8\">"
            "<productgrouptree:Node Name=\"Kör\" Id=\"9\"/></productgrouptree:Node></productgrouptree:Node>"
            "</productgrouptree:ProductGroupTree>",
            flat(shop->exchangesFor("tree/")[1].request.body));
  // Only product 1 is in group 9; the others belong to groups that do not exist here.
  ASSERT_EQ(1u, shop->exchangesFor("products/").size());
  EXPECT_TRUE(loopBody == shop->exchangesFor("products/")[0].request.body);
}
