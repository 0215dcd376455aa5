#include "WebShopProgramSupport.h"

#include "DBTable.h"
#include "DBTransaction.h"
#include "FXCURL.h"
#include "Invoice.h"
#include "InventoryCheckWindow.h"
#include "InventoryContainer.h"
#include "InventoryListWindow.h"
#include "InvoiceItem.h"
#include "Product.h"
#include "WebShopEntityPlugin.h"
#include "WebShopId.h"
#include "XMLBuilder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Plugin::WebShop::Entity::WebShopId;

namespace {

// Shop products: 1 "Csavar" (W-1, stock 10), 4 "Szeg" (W-4, no count), 3
// "Alátét" (W-3, no stock row); 2 "Anya" has no shop id.
const char* const SHOP_CATALOGUE =
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) values "
    "(1, 1, 'Csavar', 9, 15, 100, 1, 1), (2, 1, 'Anya', 9, 15, 50, 1, 0), (3, 1, 'Alátét', 9, 15, 10, 1, 1), "
    "(4, 1, 'Szeg', 9, 15, 5, 1, 1);"
    "insert into t_inventory (t_inventory_id, t_product_1, count) values (1, 1, 10), (2, 2, 10), (4, 4, NULL);"
    "insert into t_webshopproduct (webshopid, t_product_1) values ('W-1', 1), ('W-3', 3), ('W-4', 4);";

// Part of the expected text, which is compared as a whole string, so a changed namespace fails
// each body comparison.
const std::string INVENTORY_NS = "urn:korvane:webshop:api:inventory";

// No products give a self-closing element. The comparison is textual, so an opening and a closing
// tag with nothing between them would not match.
std::string inventoryBody(const std::string& products) {
  if (products.empty()) return "<inventory:Inventory xmlns:inventory=\"" + INVENTORY_NS + "\"/>";
  return "<inventory:Inventory xmlns:inventory=\"" + INVENTORY_NS + "\">" + products + "</inventory:Inventory>";
}

// The text without its line ends.
std::string flat(std::string text) {
  // remove moves the kept characters to the front and returns the new end; erase then cuts off the
  // leftover tail. Spaces stay, so indentation in a body would still show up in a comparison.
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

class WebShopHookTest : public WebShopProgramTest {
protected:
  // Company and catalogue rows go in before the login. ASSERT_TRUE returns only from the function
  // it stands in, so a failed login is recorded but the calling test carries on.
  void startWithStock() {
    startShop();
    sql(COMPANIES);
    sql(SHOP_CATALOGUE);
    shop->announce({"Inventory", "Product"});
    ASSERT_TRUE(login());
  }
  // A new outgoing invoice to partner 2 with lines of these products.
  std::unique_ptr<Invoice> draft(const std::vector<int>& products) {
    // Only the invoice's own fields and lines are built here; it stays an open invoice and is not
    // stored. The buyer is set after the load calls, so that they cannot overwrite it.
    std::unique_ptr<Invoice> document(new Invoice(0));
    document->setStatus(Invoice::OPEN_INVOICE);
    document->setPayment("Átutalás");
    document->init(db());
    document->loadInvoice(db());
    document->loadInvoiceItems(db());
    document->buyer->setId(2);
    document->buyer->name = "Vevő Bt.";
    for (int product : products) {
      // Each entry becomes a line of its own with quantity 1, so a product listed twice takes 2
      // off its stock. The line is handed to the document and not deleted here.
      InvoiceItem* item = new InvoiceItem(document.get());
      item->setName("tétel");
      item->itemType = InvoiceItem::ITEM_PRODUCT;
      // Ties the line to the t_product row; the name "tétel" is the same for every line and
      // identifies nothing.
      item->catalogueId = product;
      item->setQuantity(dec("1"));
      item->setItemPrice(dec("100"));
      item->setVATName("27%");
      item->setMeasurement("db");
      document->addInvoiceItem(item);
    }
    return document;
  }
  // Turns the draft into an issued invoice, the state that the queries below count as 151. The
  // totals are calculated before the store, and the result is that of the store alone.
  bool issue(Invoice& document) {
    document.setStatus(Invoice::INVOICE);
    document.calculate();
    return document.store(db());
  }
  // Returns a list as of this call, holding the uploads since the test began. Call it again after
  // a further save instead of keeping the old result.
  std::vector<WebShopStandIn::Exchange> uploads() { return shop->exchangesFor("inventory/"); }
  // Runs `select` on the database file, as another program would read it, whenever the stock upload arrives.
  void readFileAtUpload(const char* select, std::string& seen) {
    // The path is copied into the callback, but `seen` is held by reference and `select` as a bare
    // pointer. Both must outlive the last upload, which a local string of the test and a string
    // literal do.
    const std::string file = program.databaseFile();
    shop->observe([file, select, &seen](const HttpRequest& request) {
      // Other requests are passed over, so that they cannot overwrite what the upload saw.
      if (request.target != "/api/inventory/") return;
      sqlite3* reader = nullptr;
      // A connection of its own sees only what has been committed. Reading through the program's
      // connection would show the pending rows too and prove nothing about the order.
      if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The && chain stops at the first failure, so a null statement is never stepped. On
        // failure, no row or a NULL value `seen` keeps its old text, and the test's comparison
        // with the expected value then fails.
        if (sqlite3_prepare_v2(reader, select, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
          seen = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text was copied into `seen` before this, as the column's pointer dies with the
        // statement. Finalizing or closing a null pointer does nothing, and a handle from a failed
        // open must be closed as well.
        sqlite3_finalize(statement);
      }
      sqlite3_close(reader);
    });
  }
};

}

// The draft lists product 4 twice to show that its lines are added up into one entry: 0 - 1 - 1 =
// -2.0, while product 1 goes from 10 to 9.0.
TEST_F(WebShopHookTest, ASavedDocumentSendsTheStockOfItsProductsOnlyAfterTheCommit) {
  startWithStock();
  // The shop looks at the database file when the upload arrives.
  std::string committed;
  // Must be in place before the document is issued, since the upload arrives during that save.
  readFileAtUpload("select count(*) from t_invoice where t_invoicestatus_1=151", committed);
  // Product 4's empty count counts as 0; 3 has no stock row; 2 no shop id.
  std::unique_ptr<Invoice> document = draft({1, 4, 3, 4, 2});
  ASSERT_TRUE(issue(*document));
  ASSERT_EQ(1u, uploads().size());
  // An upload sent from inside the open transaction would have read "0" here.
  EXPECT_EQ("1", committed);
  EXPECT_EQ(inventoryBody("<inventory:Product WebShopId=\"W-1\" Count=\"9.0\"/><inventory:Product WebShopId=\"W-4\" "
                          "Count=\"-2.0\"/>"),
            flat(uploads()[0].request.body));

  // A document without products sends an empty upload.
  std::unique_ptr<Invoice> empty = draft({});
  ASSERT_TRUE(issue(*empty));
  ASSERT_EQ(2u, uploads().size());
  EXPECT_EQ(inventoryBody(""), flat(uploads()[1].request.body));
}

// Goes through four ways a shop can let the upload down and expects the same three results each
// time: the invoice is there, its stock is booked and it has its reference.
TEST_F(WebShopHookTest, TheShopNeverHoldsFailsOrUndoesTheSave) {
  startWithStock();
  // One second against the 3000 ms delay of the "holding" case: the request gives up before the
  // answer comes.
  ShopRequest::timeoutSeconds = 1;
  HttpResponse closed = answer(200);
  closed.closeWithoutAnswer = true;
  HttpResponse held = answer(503);
  held.delayMilliseconds = 3000;
  const struct {
    const char* name;
    HttpResponse reply;
  } cases[] = {{"closed", closed}, {"refusing", answer(401)}, {"holding", held}, {"failing", answer(500)}};
  int issued = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is set just before the save, so that this round's upload is the one that gets it.
    shop->answerNext("inventory/", c.reply);
    std::unique_ptr<Invoice> document = draft({1});
    // Takes the message boxes that the save may bring up. Whether there are any is left open here.
    ScriptedAnswers boxes;
    ASSERT_TRUE(issue(*document));
    issued++;
    // The rounds share one database, so the numbers run on: after the third case there are 3
    // invoices and the stock is 10 - 3 = "7.0".
    EXPECT_EQ(std::to_string(issued), query("select count(*) from t_invoice where t_invoicestatus_1=151"));
    EXPECT_EQ(std::to_string(10 - issued) + ".0", query("select count from t_inventory where t_product_1=1"));
    EXPECT_NE("", query("select reference from t_invoice where t_invoice_id=" + std::to_string(document->getId())));
  }
}

// Both parts open an outer transaction, do work that would normally reach the shop, and roll the
// outer one back.
TEST_F(WebShopHookTest, NothingIsSentForAChangeThatIsRolledBack) {
  startWithStock();
  // The document's save inside an outer unit that is rolled back.
  {
    // Opened before the draft is built, so that the save's own unit is nested in it. The
    // successful store therefore is not yet a commit.
    std::unique_ptr<DBTransaction> outer(db()->tx(""));
    std::unique_ptr<Invoice> document = draft({1});
    ASSERT_TRUE(issue(*document));
    // Checked before the rollback as well: the inner save's success alone must not trigger the
    // upload.
    EXPECT_TRUE(uploads().empty());
    ASSERT_TRUE(outer->rollback());
  }
  // The rollback must drop the waiting upload, not merely delay it.
  EXPECT_TRUE(uploads().empty());
  EXPECT_EQ("0", query("select count(*) from t_invoice"));

  // A product deletion rolled back.
  {
    std::unique_ptr<DBTransaction> outer(db()->tx(""));
    Korvane::Product product(1);
    // Product 1 has the shop id W-1, so a committed deletion would have something to send.
    product.del(db());
    ASSERT_TRUE(outer->rollback());
  }
  EXPECT_TRUE(shop->exchangesFor("product/W-1").empty());
  EXPECT_EQ("1", query("select count(*) from t_product where t_product_id=1"));
}

TEST_F(WebShopHookTest, ADeletedProductIsDeletedInTheShopUnderItsIdAsOnePathSegment) {
  startWithStock();
  // Each id holds something with a meaning in a URL: a slash would split the segment, "?" starts a
  // query, "#" a fragment, and ".." names the parent path. In "két szó" the space becomes %20 and
  // the letters are encoded by their UTF-8 bytes, é as C3 A9 and ó as C3 B3.
  const struct {
    const char* id;
    const char* path;
  } ids[] = {{"W-1", "product/W-1"},         {"a/b", "product/a%2Fb"},      {"q?x#y", "product/q%3Fx%23y"},
             {"..", "product/%2E%2E"},        {"két szó", "product/k%C3%A9t%20sz%C3%B3"}};
  // Raised before use, so the products get 101 to 105, clear of the catalogue's 1 to 4.
  int product = 100;
  for (const auto& i : ids) {
    SCOPED_TRACE(i.id);
    product++;
    // The id is pasted between single quotes, so a new case must not contain an apostrophe.
    sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values (" +
        std::to_string(product) + ", 1, 'Törlendő', 9, 15, 1, 1); insert into t_webshopproduct (webshopid, t_product_1) "
        "values ('" + std::string(i.id) + "', " + std::to_string(product) + ");");
    Korvane::Product doomed(product);
    doomed.del(db());
    const std::vector<WebShopStandIn::Exchange> deletions = shop->exchangesFor(i.path);
    ASSERT_EQ(1u, deletions.size());
    EXPECT_EQ("DELETE", deletions[0].request.method);
    // The deletion leaves the row that links the shop id to the product.
    EXPECT_EQ("1", query("select count(*) from t_webshopproduct where t_product_1=" + std::to_string(product)));
  }
  // A product that never had a shop id sends nothing.
  const size_t before = shop->exchanges().size();
  // Product 2 is the catalogue's one without a shop id. The count covers every exchange, so a
  // request to any address would be noticed.
  Korvane::Product plain(2);
  plain.del(db());
  EXPECT_EQ(before, shop->exchanges().size());
}

TEST_F(WebShopHookTest, TheShopIdTravelsWithTheProductAndTheDocument) {
  startWithStock();
  // Saved twice with the same id: one row.
  for (int round = 0; round < 2; round++) {
    // The first round loads a product without a shop id and gives it one; the second must find it
    // after the load and saves the same id again.
    Korvane::Product product(2);
    product.load(db());
    EXPECT_EQ(round == 1, WebShopId::of(&product) != nullptr);
    product.addMiscData(WebShopId::KEY, new WebShopId(&product, "W-2", 0));
    product.save(db());
  }
  // group_concat would show a second row as "W-2,W-2", so this checks both the value and the
  // number of rows.
  EXPECT_EQ("W-2", query("select group_concat(webshopid) from t_webshopproduct where t_product_1=2"));
  // A fresh object, so the id can only have come from the database.
  Korvane::Product loaded(2);
  loaded.load(db());
  ASSERT_NE(nullptr, WebShopId::of(&loaded));
  EXPECT_EQ("W-2", str(WebShopId::of(&loaded)->webshopId));

  // A product without one writes no row.
  Korvane::Product plain(-1);
  plain.name = "Új";
  plain.save(db());
  EXPECT_EQ("0", query("select count(*) from t_webshopproduct where t_product_1=" + std::to_string(plain.getId())));

  // A document's id: one row for two saves.
  std::unique_ptr<Invoice> document = draft({});
  // This document is stored without being issued, so the id is kept for an open invoice too.
  document->addMiscData(WebShopId::KEY, new WebShopId(document.get(), "R-77", 0));
  document->calculate();
  ASSERT_TRUE(document->store(db()));
  ASSERT_TRUE(document->store(db()));
  EXPECT_EQ("R-77", query("select group_concat(webshopid) from t_webshopinvoice where t_invoice_1=" +
                          std::to_string(document->getId())));

  // XML: the element only for an id that is not empty, read back only from the shop's namespace.
  Korvane::Plugin::WebShop::Entity::Plugin* hooks = nullptr;
  // The hooks object is one of the container's modules and is found by its type. The assertion
  // after the loop ends the test if it is missing, as the pointer is used from there on.
  for (FX::FXint i = 0; i < container()->modules.no(); i++)
    if (auto* found = dynamic_cast<Korvane::Plugin::WebShop::Entity::Plugin*>(container()->modules[i])) hooks = found;
  ASSERT_NE(nullptr, hooks);
  for (const char* id : {"W-2", ""}) {
    XMLBuilder::Document xml;
    XMLBuilder::Element* element = xml.createDocumentElement("Product", "urn:korvane:product");
    Korvane::Product product(2);
    product.addMiscData(WebShopId::KEY, new WebShopId(&product, id, 0));
    hooks->toXml(&product, element);
    const std::string written = str(xml.getXML());
    if (*id) {
      EXPECT_NE(std::string::npos, written.find("<webshop:Id>W-2</webshop:Id>")) << written;
      EXPECT_NE(std::string::npos, written.find("xmlns:webshop=\"urn:korvane:webshop\"")) << written;
    } else {
      // Looks for the bare letters, so that an empty element under any prefix would be caught as
      // well.
      EXPECT_EQ(std::string::npos, written.find("Id")) << written;
    }
  }
  // A null id means that nothing may be read. The second text has the right local name in another
  // namespace; the third has the right element, but one level too deep, inside <x>.
  const struct {
    const char* xml;
    const char* id;
  } reads[] = {
      {"<Products><p:Product xmlns:p=\"urn:korvane:product\"><w:Id xmlns:w=\"urn:korvane:webshop\">W-9</w:Id>"
       "</p:Product></Products>", "W-9"},
      {"<Products><p:Product xmlns:p=\"urn:korvane:product\"><w:Id xmlns:w=\"urn:other\">W-9</w:Id></p:Product>"
       "</Products>", nullptr},
      {"<Products><p:Product xmlns:p=\"urn:korvane:product\"><x><w:Id xmlns:w=\"urn:korvane:webshop\">W-9</w:Id></x>"
       "</p:Product></Products>", nullptr},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.xml);
    Korvane::Product read(0);
    FX::FXDict context;
    // The parser gets its target through this entry. It points to the local product, which is
    // declared first and so outlives the parser.
    context.insert("Product", &read);
    std::unique_ptr<Korvane::XMLParser> parser(hooks->getParser(FXMETACLASS(Korvane::Product), context));
    // A foreign or misplaced element is skipped, not an error: all three texts must parse.
    ASSERT_TRUE(XMLHelper::parseWithSAX(r.xml, parser.get()));
    if (r.id) {
      ASSERT_NE(nullptr, WebShopId::of(&read));
      EXPECT_EQ(r.id, str(WebShopId::of(&read)->webshopId));
    } else {
      EXPECT_EQ(nullptr, WebShopId::of(&read));
    }
  }
}

TEST_F(WebShopHookTest, ASaveLogsInOnlyOnceTheShopWasSetUp) {
  // A user who never opened the shop's settings: no section of its own.
  startShop("\n");
  // The steps of startWithStock without its login, since this test is about who triggers the
  // login.
  sql(COMPANIES);
  sql(SHOP_CATALOGUE);
  shop->announce({"Inventory", "Product"});
  // A product with a shop id, so that its deletion would have a request to send if the shop were
  // set up.
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values (100, 1, "
      "'Törlendő', 9, 15, 1, 1); insert into t_webshopproduct (webshopid, t_product_1) values ('W-100', 100);");
  {
    ScriptedAnswers boxes;
    std::unique_ptr<Invoice> document = draft({1});
    ASSERT_TRUE(issue(*document));
    Korvane::Product product(100);
    product.del(db());
    // The text after << is evaluated only when the check fails, so asked[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked[0].caption;
  }
  EXPECT_EQ("", readFile(browserLog));
  EXPECT_TRUE(shop->exchanges().empty());
  // The local work was still done, both the invoice and the deletion.
  EXPECT_EQ("1", query("select count(*) from t_invoice where t_invoicestatus_1=151"));
  EXPECT_EQ("0", query("select count(*) from t_product where t_product_id=100"));

  // The settings saved once: the next save logs in first, as before.
  ASSERT_TRUE(settingsDialog(true, [&](FX::FXTopWindow*) {
    ShopContainer* c = container();
    c->serviceLocation = shop->root().c_str();
    c->applicationId = SHOP_APP_ID;
    c->applicationSecret = SHOP_SECRET;
    c->waitForConfirm = 0;
  }));
  // The answers are given in turn: OK to the first box and Yes to the login question, in the order
  // of the captions below.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
  std::unique_ptr<Invoice> document = draft({1});
  ASSERT_TRUE(issue(*document));
  EXPECT_EQ((std::vector<std::string>{"Webáruház kapcsolat", "Bejelentkezés a webáruházba"}), boxes.captions());
  EXPECT_EQ(1u, browserVisits(1).size());
  ASSERT_EQ(1u, uploads().size());
  // The upload carries the current stock, not the change: 10 less the invoice that was never
  // reported and less this one is 8.0, so the shop catches up.
  EXPECT_EQ(inventoryBody("<inventory:Product WebShopId=\"W-1\" Count=\"8.0\"/>"), flat(uploads()[0].request.body));
}

TEST_F(WebShopHookTest, OkOnAStockTakingSheetUploadsTheStockOfEveryShopProductOnceItIsCommitted) {
  startWithStock();
  std::string seen;
  // The inner select sorts the rows, giving a text such as "1=7.0 2=10.0". A NULL count would make
  // its pair NULL, and group_concat would leave it out.
  readFileAtUpload("select group_concat(t_product_1 || '=' || count, ' ') from (select * from t_inventory order by "
                   "t_product_1)",
                   seen);
  Korvane::Plugin::Inventory::InventoryContainer* stock = nullptr;
  for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
    if (auto* found = dynamic_cast<Korvane::Plugin::Inventory::InventoryContainer*>(program.app().plugins[i]))
      stock = found;
  ASSERT_NE(nullptr, stock);
  // Goes through the program's own message handling. Pending events are then run before the list
  // window is looked for.
  stock->handle(nullptr, FXSEL(FX::SEL_COMMAND, 2), nullptr);
  events();
  std::vector<Korvane::Plugin::Inventory::UI::InventoryListWindow*> lists =
      children<Korvane::Plugin::Inventory::UI::InventoryListWindow>();
  ASSERT_EQ(1u, lists.size());
  lists[0]->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::Inventory::UI::InventoryListWindow::ID_NEW),
                   nullptr);
  events();
  std::vector<Korvane::Plugin::Inventory::UI::InventoryCheckWindow*> sheets =
      children<Korvane::Plugin::Inventory::UI::InventoryCheckWindow>();
  ASSERT_EQ(1u, sheets.size());
  // Alátét (no stock row yet), Csavar, Szeg.
  Korvane::Plugin::Inventory::UI::InventoryCheckWindow* sheet = sheets[0];
  // Only the three products with inventory=1 are listed. Anya has a stock row but inventory=0, so
  // it gets no line.
  ASSERT_EQ(3, sheet->getTable()->getNumRows());
  // Column 2 takes the counted amount. The rows are ordered by name, so this is Alátét, product 3,
  // not product 1.
  sheet->getTable()->setItemText(0, 2, "2");
  sheet->getTable()->setItemText(1, 2, "7");
  sheet->getTable()->setItemText(2, 2, "3");
  {
    ScriptedAnswers none;
    sheet->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::Inventory::UI::InventoryCheckWindow::ID_OK), nullptr);
    events();
    EXPECT_TRUE(none.asked.empty()) << none.asked[0].text;
  }
  // One upload for the whole sheet, not one for each changed row.
  ASSERT_EQ(1u, uploads().size());
  // What another connection saw when the upload arrived: Anya keeps its 10, and Alátét now has the
  // stock row it lacked.
  EXPECT_EQ("1=7.0 2=10.0 3=2.0 4=3.0", seen);
  // Alátét is sent now that it has a stock row. Anya is stored but not sent, having no shop id.
  EXPECT_EQ(inventoryBody("<inventory:Product WebShopId=\"W-1\" Count=\"7.0\"/><inventory:Product WebShopId=\"W-3\" "
                          "Count=\"2.0\"/><inventory:Product WebShopId=\"W-4\" Count=\"3.0\"/>"),
            flat(uploads()[0].request.body));
}
