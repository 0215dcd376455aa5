#ifndef KORVANE_PLUGIN_PRICETABLE_PRODUCTPRICES_H
#define KORVANE_PLUGIN_PRICETABLE_PRODUCTPRICES_H

#include "FXDecimal.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace Model {

// One product as the price editor lists it.
struct ProductPrice {
  int id = 0;
  FX::FXString name;
  // The stored price as text; empty for none.
  FX::FXString price;
  // The unit price of the product's last intake line in the product's price
  // currency; "no value" when it was never taken into stock.
  FXExt::FXDecimal purchase;
};

// Every product by name, with its purchase price; false when the query failed.
bool loadProductPrices(TobrelDatabase* db, std::vector<ProductPrice>& products);

// A product's new price.
struct PriceChange {
  int id = 0;
  FXExt::FXDecimal price;
};
// Writes the prices in one unit: all of them, or none when a statement fails.
bool storePrices(TobrelDatabase* db, const std::vector<PriceChange>& changes);

// The price editor's changes of the selected rows.
enum class Operation { PERCENT, AMOUNT, TO_VALUE, PURCHASE_PERCENT, PURCHASE_AMOUNT };
enum class Outcome {
  CHANGED,
  // A purchase-price change on a product that has none.
  SKIPPED,
  // The result is beyond what a price can hold.
  TOO_LARGE
};

// The number typed into the number prompt, as a decimal of four places.
FXExt::FXDecimal typedNumber(double typed);
// A price cell's text ("," or "." before the decimals, blanks between
// groups) as a decimal; an empty text is 0. False when it is no number.
bool readPrice(const FX::FXString& text, FXExt::FXDecimal& price);
// The new price of one row with the number `x`: a percent or an amount on
// the price, the value itself, or a percent or an amount on the purchase
// price; a change below 0 gives 0, the value is taken as it is.
Outcome changePrice(Operation operation, const FXExt::FXDecimal& price, const FXExt::FXDecimal& purchase,
                    const FXExt::FXDecimal& x, FXExt::FXDecimal& result);

}
}
}
}

#endif
