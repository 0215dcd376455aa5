/*
 * Exercises products against a catalogue database: defaults, saving and loading, lookups, XML
 * output, and XML reading with plug-in hooks. After withHooks() installs a ProductHooks module,
 * its load, save and delete hooks and the ExtraReader it creates append to the shared events list,
 * which tests compare with the expected order. liveReaders balances reader construction against
 * destruction to show that parsers release them. Locking a field lets a value taken from a
 * document survive a later load.
 */
#include "CatalogueDatabase.h"

#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "PluginContainer.h"
#include "Product.h"
#include "ProductParser.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Korvane::Product;
using Korvane::ProductList;
using KorvaneTest::text;

namespace {

// Hooks and readers both write here, and SetUp empties it before each test. The counter below is
// not reset, so a leaked reader would upset later tests as well.
std::vector<std::string> events;
int liveReaders = 0;

// A plug-in's reader of its own product element: it writes the name of the
// product being read with the lock idiom and notes what it saw.
class ExtraReader : public Korvane::XMLParser {
public:
  explicit ExtraReader(FX::FXDict& context) : context(context) { liveReaders++; }
  ~ExtraReader() override { liveReaders--; }

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    Korvane::XMLParser::startElement(uri, localName, qName, attributes);
    // Looked up again at each event because the entry follows the document: it is missing on the
    // outer Products element and then points to the current product. The path entry is
    // dereferenced unchecked, so it must be present before the first element.
    Product* product = static_cast<Product*>(context.find("Product"));
    const FX::FXString* path = static_cast<const FX::FXString*>(context.find("path"));
    events.push_back("start " + localName + " product " + (product ? std::to_string(product->getId()) : "none") +
                     " path " + text(*path));
    buffer.clear();
  }

  // SAX may deliver one text in several pieces, so they are gathered until the end tag. Clearing
  // at each start tag keeps an outer element's text out of the name.
  void characters(const std::string& piece) override { buffer += piece; }

  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override {
    Korvane::XMLParser::endElement(uri, localName, qName);
    Product* product = static_cast<Product*>(context.find("Product"));
    // Permission is asked before the assignment and the lock set after it, so a later load does
    // not overwrite this name with the stored one.
    if (uri == "urn:test:extra" && localName == "Name" && product && product->isChangeAllowed(&product->name)) {
      product->name = buffer.c_str();
      product->lock(&product->name);
    }
  }

private:
  FX::FXDict& context;
  std::string buffer;
};

class ProductHooks : public Korvane::Plugin::EntityPlugin {
public:
  explicit ProductHooks(Korvane::Plugin::PluginContainer* container) : EntityPlugin(container) {
    loadWeight = 101;
    saveWeight = 5;
    deleteWeight = 5;
    xmlWeight = 150;
  }

  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return entityClass.isSubClassOf(FXMETACLASS(Product));
  }
  bool load(Korvane::Entity* entity) const override { return note("load", entity); }
  bool save(Korvane::Entity* entity) const override { return note("save", entity); }
  // The attempt is recorded before the answer, so a refused deletion appears in events too. A
  // false result makes Product::del leave the row in place.
  bool del(Korvane::Entity* entity) const override {
    note("delete", entity);
    return allowDelete;
  }
  bool toXml(Korvane::Entity*, XMLBuilder::Element* element) const override {
    element->createElement("Extra", "urn:test:extra")->setTextNode("x");
    return true;
  }
  // The reader passes to the caller, which has to delete it; liveReaders returning to 0 checks
  // that.
  Korvane::XMLParser* getParser(const FX::FXMetaClass*, FX::FXDict& context) const override {
    return new ExtraReader(context);
  }

  bool note(const char* hook, Korvane::Entity* entity) const {
    Product* product = static_cast<Product*>(entity);
    events.push_back(std::string(hook) + " " + text(product->name));
    return true;
  }

  bool allowDelete = true;
};

class ProductTest : public KorvaneTest::CatalogueDatabase {
protected:
  ProductHooks* hooks = nullptr;

  void SetUp() override {
    CatalogueDatabase::SetUp();
    events.clear();
  }

  // Registers one entity module for products in a fresh hook registry.
  void withHooks() {
    Korvane::Plugin::PluginContainer* container =
        new Korvane::Plugin::PluginContainer(&app, "ProductTest", "ProductTest", "1", "");
    app.plugins.append(container);
    hooks = new ProductHooks(container);
    container->modules.append(hooks);
    // The proxy is replaced last, when the container is already among the application's plug-ins
    // and holds the module. The old one is deleted before its pointer is overwritten.
    delete app.entityHooks;
    app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
  }

  // In SQL, joining with || gives NULL as soon as one operand is NULL, so each listed column must
  // hold a value or the whole text is lost.
  std::string row(int id) {
    return value("select active||'|'||name||'|'||description||'|'||vtsz||'|'||productnr||'|'||barcode||'|'||t_measure_1||'|'"
                 "||t_vatrate_1||'|'||price||'|'||minstock||'|'||inventory||'|'||t_currency_1 from t_product where t_product_id=" +
                 std::to_string(id));
  }
};

TEST_F(ProductTest, ANewProductIsActiveStockKeptAndRegisteredByName) {
  Product product;
  EXPECT_EQ(0, product.getId());
  EXPECT_EQ(1, product.active);
  EXPECT_EQ(1, product.inventory);
  EXPECT_STREQ("0", product.minstock.toString().text());
  EXPECT_TRUE(product.price.noValue);
  // Creation by name goes through FOX's metaclass registry, so this depends on the class being
  // registered as exactly "Product".
  std::unique_ptr<FX::FXObject> made(FX::FXMetaClass::getMetaClassFromName("Product")->makeInstance());
  EXPECT_NE(nullptr, dynamic_cast<Product*>(made.get()));
}

TEST_F(ProductTest, SavedFieldsLoadBackExactly) {
  Product product;
  product.name = "Csavar 'M6'";
  product.description = "horganyzott";
  product.vtsz = "7318";
  product.productnr = "CS-6";
  product.barcode = "5991234567890";
  product.t_measure_1 = 9;
  product.t_vatrate_1 = 15;
  product.price = FXExt::FXDecimal("12.3456", 4);
  product.minstock = FXExt::FXDecimal("2.5", 4);
  product.inventory = 0;
  product.t_currency_1 = 2;
  // Starting from id 0, save inserts a row and puts the new key into the object. The quotes in the
  // name check that text reaches SQL intact.
  product.save(db.get());
  ASSERT_GT(product.getId(), 0);
  EXPECT_EQ("1|Csavar 'M6'|horganyzott|7318|CS-6|5991234567890|9|15|12.3456|2.5|0|2", row(product.getId()));

  Product loaded(product.getId());
  loaded.load(db.get());
  EXPECT_EQ("Csavar 'M6'", text(loaded.name));
  EXPECT_STREQ("12.3456", loaded.price.toString().text());
  EXPECT_STREQ("2.5", loaded.minstock.toString().text());
  EXPECT_EQ(0, loaded.inventory);
  EXPECT_EQ(1, loaded.active);
  // The rate's name and value were not set on the saved product; the load brings them in through
  // vat rate 15, which the row refers to.
  EXPECT_EQ("27%", text(loaded.vatratename));
  EXPECT_STREQ("27", loaded.vatratevalue.toString().text());
  EXPECT_EQ(2, loaded.t_currency_1);
}

TEST_F(ProductTest, FlagsLoadAsOneOnlyFromOne) {
  run("insert into t_product (t_product_id, active, name, inventory) values (4, '1', 'A', NULL), (5, 2, 'B', '0');");
  // Just the value 1 counts as set. For product 4 the text '1' gives active 1 and NULL gives
  // inventory 0; for product 5 an active of 2 gives 0.
  struct { int id; int active; int inventory; } cases[] = {{4, 1, 0}, {5, 0, 0}};
  for (const auto& c : cases) {
    Product product(c.id);
    product.load(db.get());
    EXPECT_EQ(c.active, product.active) << c.id;
    EXPECT_EQ(c.inventory, product.inventory) << c.id;
  }
}

TEST_F(ProductTest, AStoredProductIsRewrittenOnlyWhenModified) {
  run("insert into t_product (t_product_id, active, name) values (4, 1, 'Stored');");
  Product product(4);
  // Assigning the field directly does not mark the product as modified, so save leaves the row
  // alone.
  product.name = "Changed";
  product.save(db.get());
  EXPECT_EQ("Stored", value("select name from t_product where t_product_id=4"));
}

TEST_F(ProductTest, AfterADocumentSetTheNameALoadKeepsIt) {
  run("insert into t_product (t_product_id, active, name, description) values (4, 1, 'Stored', 'from the row');");
  Product product(4);
  product.name = "Imported";
  // The lock covers this one field, identified by its address. Description is not locked, so the
  // same load fills it from the row.
  product.lock(&product.name);
  product.endSetData();
  product.load(db.get());
  EXPECT_EQ("Imported", text(product.name));
  EXPECT_EQ("from the row", text(product.description));
}

TEST_F(ProductTest, HooksRunAroundLoadSaveAndDelete) {
  withHooks();
  run("insert into t_product (t_product_id, active, name) values (4, 1, 'Stored');");
  Product product(4);
  product.load(db.get());
  // Nothing was modified since the load, yet the save hook still runs.
  product.save(db.get());
  product.del(db.get());
  std::vector<std::string> expected = {"load Stored", "save Stored", "delete Stored"};
  EXPECT_EQ(expected, events);
  EXPECT_EQ("0", value("select count(*) from t_product"));
}

TEST_F(ProductTest, ARefusingHookKeepsTheProduct) {
  withHooks();
  hooks->allowDelete = false;
  run("insert into t_product (t_product_id, active, name) values (4, 1, 'Stored'); "
      "insert into t_invoiceitem (t_invoiceitem_id, t_product_1, productname) values (1, 4, 'Stored');");
  // The temporary carries just an id; del needs no load first. Once deletion is allowed, the
  // invoice item keeps its productname while its link to the product becomes NULL.
  Product(4).del(db.get());
  EXPECT_EQ("1", value("select count(*) from t_product"));
  hooks->allowDelete = true;
  Product(4).del(db.get());
  EXPECT_EQ("0", value("select count(*) from t_product"));
  EXPECT_EQ("Stored|<null>", value("select productname||'|'||ifnull(t_product_1,'<null>') from t_invoiceitem"));
}

TEST_F(ProductTest, StaticLookups) {
  // The rows separate the criteria. Names match regardless of case, accented letters included, so
  // measure 12 or 9 chooses between products 1 and 2, and code 2201 chooses 3. An empty code
  // matches both NULL and ''; 2202 matches nothing and gives -1.
  run("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, inventory) values"
      " (1, 1, 'Ásványvíz', NULL, 12, 1), (2, 1, 'ásványvíz', '', 9, 0), (3, 1, 'Ásványvíz', '2201', 12, 1);"
      "insert into t_inventory (t_inventory_id, t_product_1, count) values (8, 1, 12.5);");
  struct { const char* name; const char* vtsz; int measure; int expected; } detections[] = {
    {"ÁSVÁNYVÍZ", "", 12, 1}, {"ásványvíz", "", 9, 2}, {"Ásványvíz", "2201", 12, 3}, {"Ásványvíz", "2202", 12, -1},
    {"Víz", "", 12, -1},
  };
  for (const auto& d : detections)
    EXPECT_EQ(d.expected, Product::detectId(db.get(), d.name, d.vtsz, d.measure)) << d.name << "/" << d.vtsz;
  EXPECT_EQ(3, Product::countProductByName(db.get(), "ÁSVÁNYVÍZ"));
  EXPECT_EQ(1, Product::getInventory(db.get(), 1));
  EXPECT_EQ(0, Product::getInventory(db.get(), 2));
  // In these integer lookups -1 means that the product or measure does not exist. That differs
  // from 0: product 2 exists, but its flag is off and it has no inventory row.
  EXPECT_EQ(-1, Product::getInventory(db.get(), 9));
  EXPECT_EQ(8, Product::getInventoryId(db.get(), 1));
  EXPECT_EQ(0, Product::getInventoryId(db.get(), 2));
  EXPECT_EQ(-1, Product::getInventoryId(db.get(), 9));
  EXPECT_STREQ("12.5", Product::countProductInInventory(db.get(), 1).toString().text());
  EXPECT_STREQ("0", Product::countProductInInventory(db.get(), 2).toString().text());
  EXPECT_EQ("Ásványvíz", text(Product::getProductName(db.get(), 3)));
  EXPECT_EQ("", text(Product::getProductName(db.get(), 9)));
  EXPECT_EQ(1, Product::getMeasureIsProduct(db.get(), 9));
  EXPECT_EQ(0, Product::getMeasureIsProduct(db.get(), 2));
  EXPECT_EQ(-1, Product::getMeasureIsProduct(db.get(), 99));

  Product twin;
  twin.name = "ásványvíz";
  twin.vtsz = "2201";
  twin.t_measure_1 = 12;
  twin.t_vatrate_1 = 0;
  // Name (ignoring case), code and measure equal those of product 3, for which the static lookup
  // answers 3. With a vat rate of 0, the member version ends at -1.
  twin.detectId(db.get());
  EXPECT_EQ(-1, twin.getId());
}

std::string written(Product& product, Korvane::Tobrel* app) {
  XMLBuilder::Document document;
  XMLBuilder::Element* root = document.createDocumentElement("Products");
  product.toXml(app, root);
  return text(document.getXML());
}

TEST_F(ProductTest, ANewProductWritesEveryElement) {
  Product fresh;
  EXPECT_EQ("<Products xmlns:product=\"urn:korvane:product\"><product:Product Id=\"0\">"
            "<product:Name></product:Name>\n<product:Description></product:Description>\n"
            "<product:VTSZ></product:VTSZ>\n<product:ProductNumber></product:ProductNumber>\n"
            "<product:BarCode></product:BarCode>\n<product:Measurement>0</product:Measurement>\n"
            "<product:VatRate Value=\"0\" Name=\"\">0</product:VatRate>\n<product:Price>0</product:Price>\n"
            "<product:MinimalStock>0</product:MinimalStock>\n<product:Inventory>1</product:Inventory>\n"
            "<product:Currency>0</product:Currency>\n<product:LastUpdated></product:LastUpdated>\n"
            "<product:LastUpdatedBy></product:LastUpdatedBy>\n</product:Product>\n</Products>\n",
            written(fresh, &app));
  Product product(7);
  // The Value attribute is rounded to two decimals, so 27.005 is written as 27.01.
  product.vatratevalue = FXExt::FXDecimal("27.005", 4);
  product.vatratename = "27% & more";
  product.price = FXExt::FXDecimal("1500.25", 4);
  // Hooks come in only now, because the plug-in's Extra element at the end of the product would
  // break the exact comparison above.
  withHooks();
  std::string xml = written(product, &app);
  EXPECT_NE(std::string::npos, xml.find("<product:VatRate Value=\"27.01\" Name=\"27% &amp; more\">0</product:VatRate>"));
  EXPECT_NE(std::string::npos, xml.find("<product:Price>1500.25</product:Price>"));
  EXPECT_NE(std::string::npos, xml.find("<Extra>x</Extra>\n</product:Product>"));
}

TEST_F(ProductTest, TheReaderMakesAProductPerElementAndFeedsThePluginReaders) {
  withHooks();
  ProductList list;
  {
    // The inner scope destroys the parser before the counter is checked again. The plug-in reader
    // is created along with the parser and serves the whole document, so the count is 1 before
    // parsing starts.
    std::unique_ptr<Korvane::ProductListParser> parser(list.getParser(&app));
    EXPECT_EQ(1, liveReaders);
    ASSERT_TRUE(XMLHelper::parseWithSAX(
        "<p:Products xmlns:p=\"urn:korvane:product\" xmlns:e=\"urn:test:extra\">"
        "<p:Product Id=\"12\"><p:Name>ignored</p:Name><e:Name>From plug-in</e:Name></p:Product>"
        "<p:Product><e:Name>Second</e:Name></p:Product>"
        "<p:Product Id=\"x1\"/><o:Product xmlns:o=\"urn:other\" Id=\"3\"/></p:Products>",
        parser.get()));
  }
  EXPECT_EQ(0, liveReaders);
  // Of four Product elements, the one in a foreign namespace is skipped. The Id "x1" is not a
  // number and gives 0, the same as a missing Id.
  ASSERT_EQ(3, list.no());
  EXPECT_EQ(12, list[0]->getId());
  EXPECT_EQ("From plug-in", text(list[0]->name));
  EXPECT_EQ(0, list[1]->getId());
  EXPECT_EQ("Second", text(list[1]->name));
  EXPECT_EQ(0, list[2]->getId());
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ("start Products product none path /{urn:korvane:product}Products", events[0]);
  EXPECT_EQ("start Product product 12 path /{urn:korvane:product}Products/{urn:korvane:product}Product", events[1]);
  // Index 4 is the second product: 0 is Products, 1 the first Product, and 2 and 3 its two Name
  // elements.
  EXPECT_EQ("start Product product 0 path /{urn:korvane:product}Products/{urn:korvane:product}Product", events[4]);

  run("insert into t_product (t_product_id, active, name, description) values (12, 1, 'Stored', 'kept');");
  list[0]->load(db.get());
  EXPECT_EQ("From plug-in", text(list[0]->name));
  EXPECT_EQ("kept", text(list[0]->description));
}

TEST_F(ProductTest, ABrokenProductDocumentAddsNothing) {
  withHooks();
  // The third document holds a complete product and fails at its second root element. Below, the
  // same product without that element is accepted, which shows that the oversized Id is not the
  // cause.
  const char* documents[] = {
    "<p:Products xmlns:p=\"urn:korvane:product\"><p:Product Id=\"12\"><p:Name>cut",
    "<p:Products xmlns:p=\"urn:korvane:product\"><p:Product Id=\"12\"></p:Products>",
    "<p:Product xmlns:p=\"urn:korvane:product\" Id=\"99999999999999999999\"/><trailing/>",
  };
  for (const char* document : documents) {
    ProductList list;
    {
      std::unique_ptr<Korvane::ProductListParser> parser(list.getParser(&app));
      EXPECT_FALSE(XMLHelper::parseWithSAX(document, parser.get())) << document;
    }
    EXPECT_EQ(0, list.no()) << document;
    EXPECT_EQ(0, liveReaders);
  }
  ProductList list;
  std::unique_ptr<Korvane::ProductListParser> parser(list.getParser(&app));
  ASSERT_TRUE(XMLHelper::parseWithSAX("<p:Product xmlns:p=\"urn:korvane:product\" Id=\"99999999999999999999\"/>",
                                      parser.get()));
  ASSERT_EQ(1, list.no());
  // An Id too large for an integer gives 0 rather than a truncated number.
  EXPECT_EQ(0, list[0]->getId());
}

}
