/*
 * Loads, stores, deletes and looks up rows of t_product and writes products as XML. A load passes
 * the cells to processValue(), which goes by column position and leaves locked fields alone.
 * Inserts and updates share bindColumns(), so both write the same columns. Plug-in hooks run
 * around load, save and delete; store() also puts hooks and row into one transaction unit and
 * reports failure, which save() does not.
 */
#include "Product.h"

#include "DBTransaction.h"
#include "EntityPluginProxy.h"
#include "WatchedAnswers.h"
#include "ProductParser.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "XMLBuilder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <tuple>

namespace Korvane {

FXIMPLEMENT(Product, Entity, nullptr, 0)

Product::Product() : Product(0) {}

Product::Product(int id)
    : Entity(id),
      active(1),
      t_measure_1(0),
      t_vatrate_1(0),
      minstock(0, 0, 4),
      inventory(1),
      t_currency_1(0) {}

void Product::init() {
  minstock = FXExt::FXDecimal(0, 0, 4);
  active = 1;
  inventory = 1;
}

void Product::init(TobrelDatabase*) {}

// The case numbers follow the order of the columns in the select of load(): 0 is active, 8 is
// price, 14 and 15 are the name and value of the VAT rate. A column added or moved there must be
// added or moved here too. Columns past 15 are ignored.
int Product::processValue(int column, const char* columnName, const char* value) {
  DataBaseValueLoader::processValue(column, columnName, value);
  FX::FXuchar* flag = nullptr;
  FX::FXint* number = nullptr;
  FX::FXString* text = nullptr;
  FXExt::FXDecimal* decimal = nullptr;
  switch (column) {
    case 0: flag = &active; break;
    case 1: text = &name; break;
    case 2: text = &description; break;
    case 3: text = &vtsz; break;
    case 4: text = &productnr; break;
    case 5: text = &barcode; break;
    case 6: number = &t_measure_1; break;
    case 7: number = &t_vatrate_1; break;
    case 8: decimal = &price; break;
    case 9: decimal = &minstock; break;
    case 10: flag = &inventory; break;
    case 11: number = &t_currency_1; break;
    case 12: text = &updated; break;
    case 13: text = &user; break;
    case 14: text = &vatratename; break;
    case 15: decimal = &vatratevalue; break;
    default: return 1;
  }
  // One of the four pointers is set by now, as the default case has returned. The field's address
  // is the key under which it is checked and locked.
  void* field = flag ? static_cast<void*>(flag)
                : number ? static_cast<void*>(number)
                : text ? static_cast<void*>(text)
                       : static_cast<void*>(decimal);
  if (!isChangeAllowed(field)) return 1;
  // A flag is 1 only for the exact text "1"; a null value or other text gives 0. For a text field
  // a null value becomes an empty string.
  if (flag) *flag = value && FX::FXString(value) == "1" ? 1 : 0;
  else if (number) *number = FX::FXIntVal(value);
  else if (text) *text = value ? value : "";
  else *decimal = FXExt::FXDecimal(value ? value : "", 4);
  lock(field);
  return 1;
}

void Product::load(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeLoad(this);
  // The left join keeps a product whose VAT rate is missing; its v.name and v.value then come as
  // NULL. Both tables have a name column, hence the prefixes p and v.
  Statement statement(db, "select  active, p.name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, "
                          "price, minstock, inventory, t_currency_1, p.updated, p.user, v.name, v.value "
                          "from t_product as p left join t_vatrate as v on t_vatrate_1=t_vatrate_id "
                          "where t_product_id = %ID");
  statement.setInt("ID", id);
  statement.execute(this, true);
  if (hooks) hooks->afterLoad(this);
}

void Product::save(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeSave(this);
  Entity::save(db);
  if (hooks) hooks->afterSave(this);
}

// Leaves out the id, which insertRow() and updateRow() bind themselves, and the read-only fields:
// updated, user and the VAT rate's name and value.
void Product::bindColumns(Statement& statement) const {
  statement.setString("name", name);
  statement.setInt("active", active);
  statement.setString("description", description);
  statement.setString("vtsz", vtsz);
  statement.setString("productnr", productnr);
  statement.setString("barcode", barcode);
  statement.setInt("t_measure_1", t_measure_1);
  statement.setInt("t_vatrate_1", t_vatrate_1);
  statement.setString("price", price.toString());
  statement.setString("minstock", minstock.toString());
  statement.setInt("inventory", inventory);
  statement.setInt("t_currency_1", t_currency_1);
}

bool Product::store(TobrelDatabase* db) {
  std::unique_ptr<DBTransaction> unit(db->tx("product_save"));
  // Leaves before any hook has run, with the product unchanged.
  if (!unit->isStarted()) return false;
  // insertRow() sets the new id before it writes the row, so the old one is kept for the failure
  // path below.
  const int before = id;
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeSave(this);
  // An id below 1 means a new row. A product that has its id but no MODIFIED flag writes no row
  // and counts as stored, so its after-save hook still runs and the unit is still committed.
  bool stored = id < 1 ? insertRow(db) : (!(flags & MODIFIED) || updateRow(db));
  // A hook that could not write its part undoes the save.
  stored = stored && (!hooks || hooks->afterSave(this, true));
  if (stored && unit->commit()) return true;
  // Reached when the row, a hook or the commit failed. The unit may have been rolled back by then,
  // so it is asked first.
  if (!unit->isRolledBack()) unit->rollback();
  id = before;
  return false;
}

void Product::insert(TobrelDatabase* db) { insertRow(db); }

void Product::update(TobrelDatabase* db) { updateRow(db); }

bool Product::insertRow(TobrelDatabase* db) {
  const int next = db->getNextSeqValue("t_product");
  // A counter value below 1 is a failure; leaving here keeps the product's id as it was.
  if (next < 1) return false;
  id = next;
  InsertStatement statement(db, "t_product");
  statement.setInt("t_product_id", id);
  bindColumns(statement);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

// True says that the statement ran, not that a row with this id was there: an SQL update that
// matches nothing is no error.
bool Product::updateRow(TobrelDatabase* db) {
  UpdateStatement statement(db, "t_product", "t_product_id=%t_product_id");
  statement.setInt("t_product_id", id);
  bindColumns(statement);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

void Product::del(TobrelDatabase* db) { remove(db); }

// A refusal by a plug-in also returns true, with the row still in place, so true alone does not
// prove a deletion. The after-delete hook runs only once the statement has succeeded.
bool Product::remove(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks && !hooks->beforeDelete(this)) return true;
  Statement statement(db, "delete from t_product where t_product_id=%t_product_id;");
  statement.setInt("t_product_id", id);
  if (statement.execute(nullptr, true) != 0) return false;
  if (hooks) hooks->afterDelete(this);
  return true;
}

// Overwrites the id in either case. Without a match it becomes -1, which store() takes for a new
// product and inserts.
void Product::detectId(TobrelDatabase* db) {
  Statement statement(db, "select t_product_id from t_product where lower( name )=lower( %name ) and vtsz=%vtsz and "
                          "t_measure_1=%mea and t_vatrate_1=%vat;");
  statement.setString("name", name);
  statement.setString("vtsz", vtsz);
  statement.setInt("mea", t_measure_1);
  statement.setInt("vat", t_vatrate_1);
  id = statement.queryInt(-1);
}

void Product::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  const FX::FXString ns(ProductParser::NAMESPACE);
  XMLBuilder::Element* product = parent->createElement("Product", ns);
  if (XMLBuilder::Document* document = parent->getDocument()) document->addNamespace("product", ns);
  product->setAttribute("Id", FX::FXStringVal(id));
  // Creates each child in the product namespace and returns it, so that VatRate can be given
  // attributes as well as its text.
  auto child = [product, &ns](const char* element, const FX::FXString& text) {
    XMLBuilder::Element* created = product->createElement(element, ns);
    created->setTextNode(text);
    return created;
  };
  child("Name", name);
  child("Description", description);
  child("VTSZ", vtsz);
  child("ProductNumber", productnr);
  child("BarCode", barcode);
  child("Measurement", FX::FXStringVal(t_measure_1));
  XMLBuilder::Element* vatRate = child("VatRate", FX::FXStringVal(t_vatrate_1));
  vatRate->setAttribute("Value", vatratevalue.round(2).toString());
  vatRate->setAttribute("Name", vatratename);
  child("Price", price.toString());
  child("MinimalStock", minstock.toString());
  child("Inventory", inventory ? "1" : "0");
  child("Currency", FX::FXStringVal(t_currency_1));
  child("LastUpdated", updated);
  child("LastUpdatedBy", user);
  // Plug-ins come last and find the product element with its own children already in it.
  if (app && app->entityHooks) app->entityHooks->toXml(this, product);
}

int Product::detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& vtsz, int measureId,
                      bool* failed) {
  // Each thread has its own answers, so they need no lock between threads. The stored key holds
  // its own strings, while the tuple passed for the lookup only refers to the arguments of this
  // call.
  thread_local WatchedAnswers<std::tuple<FX::FXString, FX::FXString, int>, int> ids({"t_product"});
  return ids.of(db, std::forward_as_tuple(name, vtsz, measureId), failed, [&](bool* lookupFailed) {
    // In SQL a comparison with NULL is never true, so an empty code needs a query of its own that
    // accepts both NULL and ''. That query has no %vtsz, which is why the code is bound only when
    // it is not empty.
    Statement statement(db, vtsz.empty() ? "select t_product_id from t_product where lower( name )=lower( %name ) and "
                                           "(vtsz is null or vtsz='') and t_measure_1=%mea;"
                                         : "select t_product_id from t_product where lower( name )=lower( %name ) and "
                                           "vtsz=%vtsz and t_measure_1=%mea;");
    statement.setString("name", name);
    if (!vtsz.empty()) statement.setString("vtsz", vtsz);
    statement.setInt("mea", measureId);
    return statement.queryInt(-1, lookupFailed);
  });
}

int Product::getInventory(TobrelDatabase* db, int productId, bool* failed) {
  Statement statement(db, "select inventory from t_product where t_product_id=%id;");
  statement.setInt("id", productId);
  return statement.queryInt(-1, failed);
}

int Product::getInventoryId(TobrelDatabase* db, int productId, bool* failed) {
  // The left join gives a product without stock one row with a NULL id, which coalesce turns into
  // 0. An unknown product gives no row at all, and the default -1 remains.
  Statement statement(db, "select coalesce(t_inventory_id,0) from  t_product left join t_inventory on "
                          "t_product_id=t_product_1 where t_product_id=%id;");
  statement.setInt("id", productId);
  return statement.queryInt(-1, failed);
}

FXExt::FXDecimal Product::countProductInInventory(TobrelDatabase* db, int productId) {
  // A product without a stock row gives 0 by way of ifnull; for an unknown product there is no row
  // and the empty default text is converted.
  Statement statement(db, "select ifnull(count,0) from  t_product left join  t_inventory on t_product_id=t_product_1 "
                          "where t_product_id=%id;");
  statement.setInt("id", productId);
  return FXExt::FXDecimal(statement.queryString("", true), 4);
}

FX::FXString Product::getProductName(TobrelDatabase* db, int productId) {
  Statement statement(db, "select name from t_product where t_product_id=%id;");
  statement.setInt("id", productId);
  return statement.queryString("", false);
}

int Product::countProductByName(TobrelDatabase* db, const FX::FXString& name) {
  // count() gives a row even when nothing matches, so an unknown name returns 0 and not -1.
  Statement statement(db, "select count( t_product_id ) from t_product where lower( name )=lower( %product );");
  statement.setString("product", name);
  return statement.queryInt(-1);
}

int Product::getMeasureIsProduct(TobrelDatabase* db, int measureId) {
  // The comparison reduces the column to 1 or 0: a value of 2 gives 1, a NULL gives 0.
  Statement statement(db, "select ifnull( isproduct, 0 ) > 0 from t_measure where t_measure_id=%measureid;");
  statement.setInt("measureid", measureId);
  return statement.queryInt(-1);
}

void ProductList::load(TobrelDatabase* db) {
  // Each product is loaded by the id it already carries, so the ids must be set beforehand.
  for (FX::FXint i = 0; i < no(); i++) at(i)->load(db);
}

void ProductList::save(TobrelDatabase* db) {
  // The products are saved one by one and no transaction is opened here; a caller that wants all
  // or none has to open one around the call.
  for (FX::FXint i = 0; i < no(); i++) at(i)->save(db);
}

void ProductList::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  for (FX::FXint i = 0; i < no(); i++) at(i)->toXml(app, parent);
}

ProductListParser* ProductList::getParser(Tobrel* app) {
  // The parser keeps a pointer to this list, which must therefore live until the parse is over.
  return new ProductListParser(this, app);
}

}
