/*
 * Breaks a suite down into the product quantities it takes from stock. expand adds up the member
 * rows of one suite, puts its products into drops, then calls itself for the nested suites with a
 * multiplied factor. All levels share drops and path. A failed statement ends the whole expansion,
 * and drops then keeps what was added before it.
 */
#include "Suite.h"

#include "DataBaseValueLoader.h"
#include "Statement.h"

#include <vector>

namespace Korvane {

namespace {

// Member rows of one kind: column 0 the member's id, column 1 its quantity;
// rows of the same member add up.
class MemberQuantities : public DataBaseValueLoader {
public:
  DecimalDict quantities;

  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) {
      // Remembered until the quantity cell of the same row arrives, so the queries must select the
      // id first.
      key = value ? value : "";
    } else if (column == 1) {
      FXExt::FXDecimal quantity(value ? value : "", 4);
      FXExt::FXDecimal stored = quantities.find(key.text());
      // noValue marks a member not met before; rows of 2 and 3 for the same member are stored as
      // 5.
      quantities.replace(key.text(), stored.noValue ? quantity : stored + quantity);
    }
    return 1;
  }

private:
  FX::FXString key;
};

bool collect(TobrelDatabase* db, const char* sql, int suiteId, MemberQuantities& members) {
  Statement statement(db, sql);
  statement.setInt("suiteId", suiteId);
  return statement.execute(&members, true) == 0;
}

// `path` holds the suites being expanded above this one.
bool expand(TobrelDatabase* db, int suiteId, DecimalDict& drops, const FXExt::FXDecimal& factor, std::vector<int>& path) {
  // A suite already open on this branch would recurse without end, so it counts as done, not as an
  // error.
  for (int open : path) {
    if (open == suiteId) return true;
  }
  path.push_back(suiteId);

  MemberQuantities products;
  if (!collect(db, "select t_product_1,quantity from t_suiteitem where t_product_1 is not null and t_suite_2=%suiteId;",
               suiteId, products))
    return false;
  const DecimalDict& perProduct = products.quantities;
  for (FX::FXint slot = perProduct.first(); slot < perProduct.size(); slot = perProduct.next(slot)) {
    const char* productId = perProduct.key(slot);
    Statement stockKept(db, "select inventory from t_product where t_product_id=%id;");
    stockKept.setInt("id", FX::FXString(productId));
    bool failed = false;
    // A product without a row gives -1 and passes the test below; only a 0 leaves a product out.
    const int kept = stockKept.queryInt(-1, &failed);
    if (failed) return false;
    if (kept == 0) continue;
    // With 2 pieces in the suite and a factor of 3, 6 are added to what other branches put there.
    FXExt::FXDecimal amount = perProduct.data(slot) * factor;
    FXExt::FXDecimal stored = drops.find(productId);
    drops.replace(productId, stored.noValue ? amount : stored + amount);
  }

  MemberQuantities suites;
  if (!collect(db, "select t_suite_1,quantity from t_suiteitem where t_suite_1 is not null and t_suite_2=%suiteId and t_suite_1!=''",
               suiteId, suites))
    return false;
  const DecimalDict& perSuite = suites.quantities;
  for (FX::FXint slot = perSuite.first(); slot < perSuite.size(); slot = perSuite.next(slot)) {
    int nested = FX::FXIntVal(FX::FXString(perSuite.key(slot)));
    // Factors multiply on the way down: 2 outer suites with 3 nested ones each pass on 6.
    if (!expand(db, nested, drops, factor * perSuite.data(slot), path)) return false;
  }

  // Removed again so that a sibling branch can expand the same suite and count it once more. The
  // failing returns skip this, as no level goes on after them.
  path.pop_back();
  return true;
}

}

Suite::Suite(int id) : CatalogueEntity(id, "t_suite") {}

bool Suite::getSuiteDrops(TobrelDatabase* db, int suiteId, DecimalDict& drops, FXExt::FXDecimal factor) {
  std::vector<int> path;
  return expand(db, suiteId, drops, factor, path);
}

}
