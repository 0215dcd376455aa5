/*
 * Reads the products with their purchase prices, computes new prices and writes them back. The
 * query delivers one cell at a time, and ProductLoader builds each product across several calls,
 * so its column numbers must follow the select list. Cell texts become four-place decimals in
 * readPrice(), changePrice() calculates with them, and storePrices() writes the results in one
 * transaction. Failures are reported through return values; messages are left to the callers.
 */
#include "ProductPrices.h"

#include "CheckRoutines.h"
#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace Model {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);
const FXExt::FXDecimal ONE(1, 0, 4);
const FXExt::FXDecimal HUNDRED(100, 0, 4);

// A rate as stored; 1 when none or not above 0.
FXExt::FXDecimal rateOf(const FX::FXString& text) {
  if (text.empty()) return ONE;
  const FXExt::FXDecimal rate(text, 4);
  // The result is above 0 in every case, so callers may divide by it: "0" and "-2" both give 1.
  return rate.noValue || !(rate > ZERO) ? ONE : rate;
}

// The rows of the product query, one cell at a time.
class ProductLoader : public DataBaseValueLoader {
public:
  explicit ProductLoader(std::vector<ProductPrice>& products) : products(products) {}

  // Column 0 opens a new product and the later columns fill the last one in the vector. Rates and
  // currencies wait in members until column 8, the last one, when everything for the conversion
  // has arrived.
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    const FX::FXString text = value ? value : "";
    if (column == 0) {
      products.push_back(ProductPrice());
      products.back().id = FX::FXIntVal(text);
      hasPurchase = false;
      return 0;
    }
    if (products.empty()) return 0;
    ProductPrice& product = products.back();
    switch (column) {
      case 1: product.name = text; break;
      case 2: product.price = text; break;
      case 3:
        // A null cell means there is no intake price, and `purchase` then keeps its default. An
        // empty text would not show this, since null has already become "" in `text`.
        hasPurchase = value != nullptr;
        if (hasPurchase) product.purchase = FXExt::FXDecimal(text, 4);
        break;
      case 4: documentRate = text; break;
      case 5: documentCurrency = text; break;
      case 6: productCurrency = text; break;
      case 7: documentCurrencyRate = text; break;
      case 8:
        // Example: an item price of 10 at a document rate of 400, for a product whose currency
        // rate is 200, gives 10 * 400 / 200 = 20. Equal currencies need no conversion, and for a
        // product without a currency the value stays in the base currency, here 4000.
        if (hasPurchase && documentCurrency != productCurrency) {
          // Into the base currency at the intake document's rate, then into the product's.
          // A document without a rate of its own goes by its currency's.
          const FXExt::FXDecimal stored(documentRate.empty() ? FX::FXString("0") : documentRate, 4);
          const FXExt::FXDecimal rate = !stored.noValue && stored > ZERO ? stored : rateOf(documentCurrencyRate);
          product.purchase = product.purchase * rate;
          if (!productCurrency.empty()) product.purchase = product.purchase / rateOf(text);
        }
        break;
    }
    return 0;
  }

private:
  std::vector<ProductPrice>& products;
  bool hasPurchase = false;
  FX::FXString documentRate;
  FX::FXString documentCurrency;
  FX::FXString productCurrency;
  FX::FXString documentCurrencyRate;
};

}

bool loadProductPrices(TobrelDatabase* db, std::vector<ProductPrice>& products) {
  products.clear();
  // The left joins keep a product in the list when it has no stock, invoice or currency row; the
  // cells concerned arrive as null.
  Statement query(db,
                  "select p.t_product_id, p.name, p.price, ii.itemprice inprice, inv.currencyrate, inv.t_currency_1, "
                  "p.t_currency_1, dc.rate, pc.rate from t_product p left join t_inventory i on i.t_product_1=p.t_product_id "
                  "left join t_invoiceitem ii on ii.t_invoiceitem_id=i.t_invoiceitem_1 left join t_invoice inv on "
                  "inv.t_invoice_id=ii.t_invoice_1 left join t_currency dc on dc.t_currency_id=inv.t_currency_1 left join "
                  "t_currency pc on pc.t_currency_id=p.t_currency_1 order by p.name");
  ProductLoader loader(products);
  return query.execute(&loader, true) == SQLITE_OK;
}

bool storePrices(TobrelDatabase* db, const std::vector<PriceChange>& changes) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  if (!unit->isStarted()) return false;
  bool stored = true;
  // The first failing update ends the loop, and the rollback below undoes those before it. With no
  // changes the loop does nothing and the commit alone decides the result.
  for (size_t i = 0; stored && i < changes.size(); i++) {
    UpdateStatement update(db, "t_product", "t_product_id=%t_product_id");
    update.setInt("t_product_id", changes[i].id);
    update.setString("price", changes[i].price.toString());
    stored = update.execute(nullptr, true) == SQLITE_OK;
  }
  if (stored && unit->commit()) return true;
  // A failed commit may have rolled the unit back already, so this is asked first.
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

// The way through text rounds the double to four places: 12.34567 becomes "12.3457".
FXExt::FXDecimal typedNumber(double typed) {
  return FXExt::FXDecimal(FX::FXStringFormat("%.4f", typed), 4);
}

bool readPrice(const FX::FXString& text, FXExt::FXDecimal& price) {
  FX::FXString number(text);
  // Works on a copy, so the cell's text is not altered: "1 234,5" becomes "1234.5" before it is
  // checked.
  number.substitute(',', '.');
  number.substitute(" ", "");
  if (number.empty()) {
    price = ZERO;
    return true;
  }
  if (!CheckRoutines::checkDouble(number)) return false;
  price = FXExt::FXDecimal(number, 4);
  return !price.noValue;
}

Outcome changePrice(Operation operation, const FXExt::FXDecimal& price, const FXExt::FXDecimal& purchase,
                    const FXExt::FXDecimal& x, FXExt::FXDecimal& result) {
  const bool fromPurchase = operation == Operation::PURCHASE_PERCENT || operation == Operation::PURCHASE_AMOUNT;
  // Tested before `x`, so a product without a purchase price is skipped even when the typed number
  // itself is unusable.
  if (fromPurchase && purchase.noValue) return Outcome::SKIPPED;
  if (x.noValue) return Outcome::TOO_LARGE;
  FXExt::FXDecimal changed;
  // With x = -10, PERCENT turns a price of 200 into 200 * (90 / 100) = 180, and PURCHASE_PERCENT
  // turns a purchase price of 150 into 150 * 90 / 100 = 135.
  switch (operation) {
    case Operation::PERCENT: changed = price * ((HUNDRED + x) / HUNDRED); break;
    case Operation::AMOUNT: changed = price + x; break;
    case Operation::TO_VALUE: changed = x; break;
    case Operation::PURCHASE_PERCENT: changed = (purchase * (HUNDRED + x)) / HUNDRED; break;
    case Operation::PURCHASE_AMOUNT: changed = purchase + x; break;
  }
  if (changed.noValue) return Outcome::TOO_LARGE;
  // Rebuilding the value from its text brings it to four places like the other prices. This step
  // can yield "no value" too, hence the second test.
  changed = FXExt::FXDecimal(changed.toString(), 4);
  if (changed.noValue) return Outcome::TOO_LARGE;
  // PERCENT with -150 on 200 gives -100, which becomes 0; TO_VALUE with -5 stays -5.
  if (operation != Operation::TO_VALUE && changed < ZERO) changed = ZERO;
  result = changed;
  return Outcome::CHANGED;
}

}
}
}
}
