/*
 * Loads the product group and product data plug-ins into a test database and checks what their
 * hooks do to the schema, to catalogue items and to document lines. Values travel as misc data
 * named "ProductData": attached when an entity is loaded, then used by toXml and toString, or
 * filled by the product parser from a file. Loading the plug-ins creates their tables, so tests of
 * old databases prepare tables before load, while catalogue rows go in after it.
 */
#include "EntityPluginProxy.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "InvoiceXMLTestSupport.h"
#include "PluginContainer.h"
#include "PluginFolder.h"
#include "Product.h"
#include "ProductDataTables.h"
#include "ProductDataTestSupport.h"
#include "ProductParser.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::InvoiceItem;
using Korvane::Product;

namespace {

// Every table and index of the plug-in, as the schema holds them.
const char* const SCHEMA =
    "select group_concat(type || ' ' || name, ', ') from (select type, name from sqlite_master where "
    "(name like '%productdata%') and name not like 'sqlite%' order by type, name)";
// The full SQL text of the same objects, compared before and after a second init. It would reveal
// a changed definition that the names alone hide.
const char* const SCHEMA_TEXT =
    "select group_concat(coalesce(sql, ''), '|') from (select sql from sqlite_master where name like '%productdata%' "
    "order by name)";

// Prepares the database but does not load the plug-ins, so that a test can first set up an older
// schema.
class ProductDataHookTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    if (IsSkipped()) return;
    companies();
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  }

  // Also fixes the order: the group plug-in has to come first in the list, with the data plug-in
  // after it. A failed ASSERT here ends only this helper.
  void load() {
    const std::string log = loadPluginsOf(app, {"KorvanePluginProductGroup", "KorvanePluginProductData"});
    ASSERT_EQ(2, app.plugins.no()) << log;
    EXPECT_EQ("KorvanePluginProductGroup", str(app.plugins[0]->name));
    EXPECT_EQ("KorvanePluginProductData", str(app.plugins[1]->name));
  }

  void loadWithCatalogue() {
    load();
    // The rows go into tables that load has just made, so the two calls cannot change places.
    sql(PRODUCTDATA_CATALOGUE);
  }

  // Loads through the entity's own load, which is where the plug-in attaches its values. The
  // caller owns the product.
  std::unique_ptr<Product> product(int id) {
    std::unique_ptr<Product> loaded(new Product());
    loaded->setId(id);
    loaded->load(db);
    return loaded;
  }

  // The product's XML without its line breaks.
  std::string productXml(Product& item) {
    XMLBuilder::Document xml;
    XMLBuilder::Element* root = xml.createDocumentElement("Products", Korvane::ProductParser::NAMESPACE);
    item.toXml(&app, root);
    return flat(xml.getXML());
  }
  // Removes line breaks only, so expected strings can run across neighbouring elements.
  static std::string flat(const FX::FXString& xml) {
    std::string text = str(xml);
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
  }

  // A line as the editor makes it when the catalogue item is chosen.
  InvoiceItem* chosen(Korvane::Invoice& document, InvoiceItem::ITEM_TYPE type, int id) {
    InvoiceItem* item = line(document, type, id, "1");
    // The line was built in memory and not read from the database, so the load hook is run by
    // hand.
    app.entityHooks->afterLoad(item);
    return item;
  }
};

TEST_F(ProductDataHookTest, TheTablesAreMadeOnceWithAnIndexPerReference) {
  load();
  EXPECT_EQ("index idx_t_productgroupproductdata_t_productdata_1, index idx_t_productgroupproductdata_t_productgroup_1, "
            "index idx_t_productproductdata_t_product_1, "
            "index idx_t_productproductdata_t_productgroupproductdata_1, "
            "index idx_t_serviceproductdata_t_productgroupproductdata_1, index idx_t_serviceproductdata_t_service_1, "
            "index idx_t_suiteproductdata_t_productgroupproductdata_1, index idx_t_suiteproductdata_t_suite_1, "
            "table t_productdata, table t_productgroupproductdata, table t_productproductdata, "
            "table t_serviceproductdata, table t_suiteproductdata, trigger t_productgroupproductdata_groupdeleted",
            query(SCHEMA));
  const std::string first = query(SCHEMA_TEXT);
  // load has already run the set-up once. A second run must find everything in place and leave
  // each definition as it was.
  Korvane::Plugin::ProductData::Model::init(db);
  EXPECT_EQ(first, query(SCHEMA_TEXT));
}

// A database whose group deletes left attachments behind loses them at the
// start; from then on a group's delete takes its own along, and a refused
// delete keeps them.
TEST_F(ProductDataHookTest, AGroupsAttachmentsGoWithItsDeleteAndThoseLeftBeforeGoAtStart) {
  // Builds both tables by hand before the plug-ins are loaded. Attachments 2 and 4 point to group
  // 9, which does not exist, while 1 and 3 belong to groups 1 and 2.
  sql("create table t_productgroup (t_productgroup_id INTEGER PRIMARY KEY AUTOINCREMENT, t_productgroup_1 integer, "
      "name text);"
      "create table t_productgroupproductdata (t_productgroupproductdata_id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "t_productgroup_1 INTEGER NOT NULL, t_productdata_1 INTEGER NOT NULL, position INTEGER);"
      "insert into t_productgroup (t_productgroup_id, name) values (1, 'Élelmiszer'), (2, 'Vegyiáru');"
      "insert into t_productgroupproductdata (t_productgroup_1, t_productdata_1) values (1, 1), (9, 1), (2, 1), (9, 2);");
  load();
  const char* const attached = "select group_concat(t_productgroupproductdata_id || ':' || t_productgroup_1, ' ') from "
                               "(select * from t_productgroupproductdata order by 1)";
  // Written as attachment:group. Rows 2 and 4, left by the missing group 9, are gone.
  EXPECT_EQ("1:1 3:2", query(attached));
  const std::string schema = query(SCHEMA_TEXT);
  Korvane::Plugin::ProductData::Model::init(db);
  EXPECT_EQ(schema, query(SCHEMA_TEXT));
  EXPECT_EQ("1:1 3:2", query(attached));
  // Makes SQLite refuse to delete group 2. The abort undoes the whole statement, including
  // anything another trigger removed in it.
  sql("create trigger refuse before delete on t_productgroup when old.t_productgroup_id=2 begin "
      "select raise(abort, 'refused'); end;");
  EXPECT_NE(SQLITE_OK, db->execute(nullptr, "delete from t_productgroup where t_productgroup_id=2", false));
  EXPECT_EQ(SQLITE_OK, db->execute(nullptr, "delete from t_productgroup where t_productgroup_id=1", false));
  // Attachment 1 went with group 1. Attachment 3 is still there because the delete of group 2
  // failed.
  EXPECT_EQ("3:2", query(attached));
}

TEST_F(ProductDataHookTest, AnOldVariableTableGainsItsParameterColumnWithItsRowsKept) {
  // This table has no args column yet, and the second row has a NULL print flag.
  sql("create table t_productdata (t_productdata_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, type INTEGER, "
      "print INTEGER, xml INTEGER);"
      "insert into t_productdata (name, type, print, xml) values ('Garancia', 1, 1, 0), ('Lejárat', 2, NULL, 1);");
  load();
  // The dash stands for NULL: the new args column is empty in both rows, and the NULL print flag
  // is kept and not turned into 0.
  EXPECT_EQ("1|Garancia|1|1|0|-, 2|Lejárat|2|-|1|-",
            query("select group_concat(t_productdata_id || '|' || name || '|' || type || '|' || coalesce(print, '-') || "
                  "'|' || xml || '|' || coalesce(args, '-'), ', ') from t_productdata"));
}

TEST_F(ProductDataHookTest, AProductCarriesItsValuesByPositionAndWritesTheXmlOnes) {
  loadWithCatalogue();
  // valuesOf writes name=value@position, with a star for values that go into the XML.
  std::unique_ptr<Product> cheese = product(1);
  // Szín has no position and comes first.
  EXPECT_EQ("Szín=kék@0 Garancia=két év@100* Megjegyzés=érett@101 Lejárat=2025.01.31@200*", valuesOf(cheese.get()));
  // Only the starred values are expected, with their positions 100 and 200. Megjegyzés at 101 has
  // no star and is left out between them.
  const std::string xml = productXml(*cheese);
  EXPECT_NE(std::string::npos, xml.find("xmlns:productdata=\"urn:korvane:productdata\"")) << xml;
  EXPECT_NE(std::string::npos,
            xml.find("<productdata:ProductData><productdata:Data Name=\"Garancia\" Value=\"két év\" Position=\"100\"/>"
                     "<productdata:Data Name=\"Lejárat\" Value=\"2025.01.31\" Position=\"200\"/>"
                     "</productdata:ProductData>"))
      << xml;

  // Values of variables without the XML flag leave the element empty.
  sql("update t_productdata set xml=0;");
  std::unique_ptr<Product> again = product(1);
  // The product still has values, so the wrapper element is written even though nothing goes into
  // it. That differs from a product without values, below.
  EXPECT_NE(std::string::npos, productXml(*again).find("<productdata:ProductData/>")) << productXml(*again);

  // A product without values carries none and writes no element.
  std::unique_ptr<Product> plain = product(2);
  EXPECT_EQ("none", valuesOf(plain.get()));
  EXPECT_EQ(std::string::npos, productXml(*plain).find("ProductData"));

  // A copy carries copies.
  std::unique_ptr<Korvane::EntityMiscData> copy(cheese->getMiscData("ProductData")->clone(plain.get()));
  // clone was given the new owner, and release() hands the pointer over so that the unique_ptr
  // does not delete it as well.
  plain->addMiscData("ProductData", copy.release());
  EXPECT_EQ(valuesOf(cheese.get()), valuesOf(plain.get()));
}

TEST_F(ProductDataHookTest, AProductListReadsTheValuesBackFromItsFile) {
  loadWithCatalogue();
  std::unique_ptr<Product> cheese = product(1);
  const std::string file = TempEnvironment::root() + "/termekek.xml";
  {
    XMLBuilder::Document xml;
    XMLBuilder::Element* root = xml.createDocumentElement("Products", Korvane::ProductParser::NAMESPACE);
    cheese->toXml(&app, root);
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, out);
    std::fputs(xml.getXML().text(), out);
    // Closing flushes the text to disk, which xmllint and the parser need before they read the
    // file.
    std::fclose(out);
  }
  std::string output;
  EXPECT_EQ(0, runCommand("xmllint --noout '" + file + "'", output)) << output;
  // The second Data element is Lejárat, since only Garancia and Lejárat were written.
  EXPECT_EQ(0, runCommand("xmllint --xpath \"string(//*[local-name()='Data'][2]/@Value)\" '" + file + "'", output));
  // Drops the line break that xmllint adds to its answer.
  EXPECT_EQ("2025.01.31", output.substr(0, output.find_last_not_of("\n") + 1));

  // The parser fills this list, so the list is declared first and outlives it.
  Korvane::ProductList list;
  std::unique_ptr<Korvane::ProductListParser> parser(list.getParser(&app));
  ASSERT_TRUE(XMLHelper::parseWithSAXFromFile(file, parser.get()));
  ASSERT_EQ(1, list.no());
  // Positions do not survive the trip: 100 and 200 were written, but both values come back at 0.
  // The star remains.
  EXPECT_EQ("Garancia=két év@0* Lejárat=2025.01.31@0*", valuesOf(list[0]));
}

TEST_F(ProductDataHookTest, ProductXmlValuesAreReadOnlyInsideAProductInTheirNamespace) {
  load();
  // XML placed inside a Product, and the values that the parsed product must then carry.
  struct Case {
    const char* inside;
    const char* values;
  };
  // A Data element counts with or without its ProductData wrapper, and empty names and values are
  // kept. A missing attribute, a foreign namespace or prefixed attributes make it ignored. Quotes,
  // percent signs, line breaks and SQL text arrive as plain characters.
  const Case cases[] = {
    {"<d:Data Name=\"Szín\" Value=\"kék\" Position=\"7\"/>", "Szín=kék@0*"},
    {"<d:ProductData><d:Data Name=\"A\" Value=\"\"/><d:Data Name=\"\" Value=\"b\"/></d:ProductData>", "A=@0* =b@0*"},
    {"<d:Data Value=\"kék\"/><d:Data Name=\"Szín\"/>", "none"},
    {"<o:Data xmlns:o=\"urn:other\" Name=\"Szín\" Value=\"kék\"/>", "none"},
    {"<d:Data d:Name=\"Szín\" d:Value=\"kék\"/>", "none"},
    {"<d:Data Name=\"&quot;%s&#10;\" Value=\"'; drop table t_product; --\"/>", "\"%s\n='; drop table t_product; --@0*"},
  };
  for (const Case& each : cases) {
    Korvane::ProductList list;
    std::unique_ptr<Korvane::ProductListParser> parser(list.getParser(&app));
    // The Data named "Előtte" stands before the Product, so it must not turn up in any of the
    // expected results.
    const std::string text = std::string("<p:Products xmlns:p=\"urn:korvane:product\" xmlns:d=\"urn:korvane:productdata\">"
                                         "<d:Data Name=\"Előtte\" Value=\"x\"/><p:Product Id=\"5\">") +
                             each.inside + "</p:Product></p:Products>";
    ASSERT_TRUE(XMLHelper::parseWithSAX(text, parser.get())) << each.inside;
    ASSERT_EQ(1, list.no()) << each.inside;
    EXPECT_EQ(each.values, valuesOf(list[0])) << each.inside;
  }
  // Parsing fills only the objects in memory. No row is written to the table.
  EXPECT_EQ(0, count("t_productproductdata"));
}

TEST_F(ProductDataHookTest, DocumentLinesCarryTheirItemsValuesIntoTextAndXml) {
  loadWithCatalogue();
  std::unique_ptr<Korvane::Invoice> document = draft(101);
  InvoiceItem* service = chosen(*document, InvoiceItem::ITEM_SERVICE, 1);
  InvoiceItem* suite = chosen(*document, InvoiceItem::ITEM_SUITE, 1);
  // A line without a catalogue type gets no values, even though it has an id like the others.
  InvoiceItem* free = chosen(*document, InvoiceItem::ITEM_NONE, 1);
  InvoiceItem* product = chosen(*document, InvoiceItem::ITEM_PRODUCT, 1);
  // The two values are looked for separately, so the test does not depend on their order.
  std::vector<std::string> serviceValues = {"Garancia=egy évpx", "Lejárat=2024.12.31x"};
  std::string shown = lineValuesOf(service);
  for (const std::string& each : serviceValues) EXPECT_NE(std::string::npos, shown.find(each)) << shown;
  // Only Garancia has the p flag. Lejárat, marked x, stays out of the printed text.
  EXPECT_EQ("Garancia: egy év", str(service->toString(&app)));
  EXPECT_EQ("Lejárat=2026.06.30x", lineValuesOf(suite));
  EXPECT_EQ("", str(suite->toString(&app)));
  EXPECT_EQ("none", lineValuesOf(free));
  // Megjegyzés, whose flags are NULL, is carried but neither printed nor written.
  EXPECT_NE(std::string::npos, lineValuesOf(product).find("Megjegyzés=érett")) << lineValuesOf(product);
  EXPECT_EQ(std::string::npos, lineValuesOf(product).find("Megjegyzés=érettp")) << lineValuesOf(product);
  EXPECT_EQ(std::string::npos, str(product->toString(&app)).find("Megjegyzés"));

  XMLBuilder::Document xml;
  XMLBuilder::Element* root = xml.createDocumentElement("tetelek");
  // The suite's single value must be followed directly by the closing tag. Its date, 2026.06.30,
  // tells it apart from the product's own Lejárat.
  suite->toXml(&app, root);
  product->toXml(&app, root);
  const std::string text = flat(xml.getXML());
  EXPECT_NE(std::string::npos, text.find("xmlns:productdata=\"urn:korvane:plugin:productdata\"")) << text;
  EXPECT_NE(std::string::npos,
            text.find("<productdata:productdata name=\"Lejárat\">2026.06.30</productdata:productdata></tetel>"))
      << text;
  EXPECT_EQ(std::string::npos, text.find("name=\"Megjegyzés\"")) << text;
  EXPECT_EQ(std::string::npos, text.find("name=\"Szín\"")) << text;

  // Both printed: the pieces go on lines of their own.
  sql("update t_productdata set print=1 where t_productdata_id=2;");
  // A new line is made after the print flag has changed, so it picks up the current flags.
  InvoiceItem* again = chosen(*document, InvoiceItem::ITEM_SERVICE, 1);
  const std::string printed = str(again->toString(&app));
  // Either order is accepted, but there must be exactly one line break between the pieces.
  EXPECT_TRUE(printed == "Garancia: egy év\nLejárat: 2024.12.31" || printed == "Lejárat: 2024.12.31\nGarancia: egy év")
      << printed;

  // A line keeps its values when it is given another item; a copy carries copies.
  service->catalogueId = 99;
  app.entityHooks->afterLoad(service);
  // The text was taken before the print flag changed and still matches, so an attached set is kept
  // together with its old flags when the hook runs again.
  EXPECT_EQ(shown, lineValuesOf(service));
  std::unique_ptr<InvoiceItem> copy(new InvoiceItem(document.get()));
  copy->addMiscData("ProductData", service->getMiscData("ProductData")->clone(copy.get()));
  EXPECT_EQ(shown, lineValuesOf(copy.get()));
}

TEST_F(ProductDataHookTest, AReloadedDocumentShowsTheCataloguesCurrentValues) {
  loadWithCatalogue();
  std::unique_ptr<Korvane::Invoice> document = draft(101);
  chosen(*document, InvoiceItem::ITEM_SUITE, 1);
  ASSERT_TRUE(save(*document, 101));
  // No row has another value, so saving the document has left the catalogue as it was.
  EXPECT_EQ(0, count("t_suiteproductdata where value <> '2026.06.30'"));
  sql("update t_suiteproductdata set value='2027.01.01';");
  // The catalogue was changed after the save. The reopened line shows the new date, so values are
  // read from the catalogue again and not from what the line had when saved.
  std::unique_ptr<Korvane::Invoice> again = reopen(document->getId());
  ASSERT_EQ(1, again->items.no());
  EXPECT_EQ("Lejárat=2027.01.01x", lineValuesOf(again->items[0]));
}

}
