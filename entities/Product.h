#ifndef KORVANE_PRODUCT_H
#define KORVANE_PRODUCT_H

#include "DataBaseValueLoader.h"
#include "Entity.h"
#include "FXDecimal.h"
#include "FXManagedObjectListOf.h"

class Statement;

namespace Korvane {

class ProductListParser;

// A stock-keeping catalogue record, a row of t_product. Plug-ins read and
// write the fields directly; the row loader applies cells by position with
// the entity's lock idiom.
class Product : public Entity, public DataBaseValueLoader {
  FXDECLARE(Product)
public:
  FX::FXuchar active;
  FX::FXString name;
  FX::FXString description;
  FX::FXString vtsz;
  FX::FXString productnr;
  FX::FXString barcode;
  FX::FXint t_measure_1;
  FX::FXint t_vatrate_1;
  FX::FXString vatratename;     // read only, from t_vatrate
  FXExt::FXDecimal vatratevalue; // read only, from t_vatrate
  FXExt::FXDecimal price;
  FXExt::FXDecimal minstock;
  FX::FXuchar inventory;        // the program keeps the product's stock
  FX::FXint t_currency_1;
  FX::FXString updated;         // read only
  FX::FXString user;            // read only

  Product();
  explicit Product(int id);

  // Minimum stock 0, active and stock-kept.
  void init();
  void init(TobrelDatabase* db) override;

  void load(TobrelDatabase* db) override;
  // Finds a stored product of the same name, VTSZ code, unit and VAT rate; -1 when none.
  void detectId(TobrelDatabase* db) override;
  void save(TobrelDatabase* db) override;
  // The same as one unit inside a savepoint: true when the row and every
  // after-save hook were written. Otherwise nothing of it is stored and the
  // product keeps the id it had; a unit around it that rolls back later
  // leaves the caller to forget the id.
  bool store(TobrelDatabase* db);
  // Deletes nothing when a plug-in refuses.
  void del(TobrelDatabase* db) override;
  // The same; false only when a statement failed (a refusing plug-in is no failure).
  bool remove(TobrelDatabase* db);
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  void insert(TobrelDatabase* db) override;
  void update(TobrelDatabase* db) override;
  int processValue(int column, const char* name, const char* value) override;

  // The id of the product of that name (any case), VTSZ code (an empty code
  // also matches an empty or missing one) and unit; -1 when none.
  static int detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& vtsz, int measureId,
                      bool* failed = nullptr);
  static int getInventory(TobrelDatabase* db, int productId, bool* failed = nullptr);
  // The product's t_inventory row, 0 when it has none, -1 for an unknown product.
  static int getInventoryId(TobrelDatabase* db, int productId, bool* failed = nullptr);
  static FXExt::FXDecimal countProductInInventory(TobrelDatabase* db, int productId);
  static FX::FXString getProductName(TobrelDatabase* db, int productId);
  static int countProductByName(TobrelDatabase* db, const FX::FXString& name);
  // 1 when products may use the unit, 0 when not, -1 for an unknown unit.
  static int getMeasureIsProduct(TobrelDatabase* db, int measureId);

private:
  void bindColumns(Statement& statement) const;
  // The row written; false when the counter or the statement failed.
  bool insertRow(TobrelDatabase* db);
  bool updateRow(TobrelDatabase* db);
};

// An owning list of products.
class ProductList : public FX::FXManagedObjectListOf<Product> {
public:
  void load(TobrelDatabase* db);
  void save(TobrelDatabase* db);
  // The products become sibling "Product" elements under `parent`.
  void toXml(Tobrel* app, XMLBuilder::Element* parent);
  // A new reader of product XML into this list, with the plug-ins' readers
  // attached; the caller deletes it after the parse.
  ProductListParser* getParser(Tobrel* app);
};

}

#endif
