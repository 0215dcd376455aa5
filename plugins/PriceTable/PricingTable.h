#ifndef KORVANE_PLUGIN_PRICETABLE_PRICINGTABLE_H
#define KORVANE_PLUGIN_PRICETABLE_PRICINGTABLE_H

#include "DBTable.h"
#include "ProductPrices.h"

#include <vector>

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace UI {

// The products with their prices (row label: the product id); the popup
// changes the prices of the selected rows with one number asked.
class PricingTable : public DBTable {
  FXDECLARE(PricingTable)
public:
  enum {
    ID_CHANGE_WITH_PCT = 93,
    ID_CHANGE_WITH_VALUE = 94,
    ID_CHANGE_WITH_PCT_IN = 95,
    ID_CHANGE_WITH_VALUE_IN = 96,
    ID_CHANGE_TO_VALUE = 97
  };
  enum { NAME, PRICE, COLUMNS };

  PricingTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options);

  void fill(const std::vector<Model::ProductPrice>& products);
  const FXExt::FXDecimal& getPurchasePrice(FX::FXint row) const { return purchases[size_t(row)]; }

  // The operation on every selected row with `x`; false, naming the first
  // row whose price is no number or whose result is too large, when none
  // was changed for it.
  bool changeSelected(Model::Operation operation, const FXExt::FXDecimal& x, FX::FXString& refused);
  // The rows whose price differs from the loaded text; false, naming the
  // first row whose price is no number.
  bool changes(std::vector<Model::PriceChange>& found, FX::FXString& refused) const;

  long onCmdChangeWithPct(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdChangeWithValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdChangeToValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdChangeWithPctIn(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdChangeWithValueIn(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The editable table's row keys add and delete no product.
  long onCmdKeepRows(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PricingTable() {}

private:
  std::vector<FXExt::FXDecimal> purchases;

  // Asks the number for `operation`, then changes the selected rows.
  long change(Model::Operation operation);
};

}
}
}
}

#endif
