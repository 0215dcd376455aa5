#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEITEMPRICEPROVIDERPLUGIN_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCEITEMPRICEPROVIDERPLUGIN_H

#include "DataBaseValueLoader.h"
#include "FXDecimal.h"
#include "InvoiceItemPriceProviderPlugin.h"

#include <FXArray.h>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Allowance {

// The integer of column 0 of every row (NULL gives 0), in row order.
class Loader : public DataBaseValueLoader {
public:
  explicit Loader(FX::FXArray<unsigned>& ids) : ids(ids) {}
  int processValue(int column, const char* name, const char* value) override;

private:
  FX::FXArray<unsigned>& ids;
};

// Prices a document line by the discount rules that apply to its item, the
// document's buyer and its issue date: the lowest positive price among the
// line's catalogue price and what each kind of rule makes of it. Reads the
// tables afresh at every call.
class AllowanceItemPriceProviderPlugin : public InvoiceItemPriceProviderPlugin {
  FXDECLARE_ABSTRACT(AllowanceItemPriceProviderPlugin)
public:
  explicit AllowanceItemPriceProviderPlugin(PluginContainer* container);
  ~AllowanceItemPriceProviderPlugin() override;

  // In the document's currency, unrounded.
  FXExt::FXDecimal getItemPriceForRow(const Invoice* invoice, int row) override;

  FX::FXArray<unsigned> getPartnerGroups(int partnerId) const;
  // The item's groups (kind 1 product, 2 service, 3 suite) and all their ancestors.
  FX::FXArray<unsigned> getProductGroups(unsigned kind, int itemId) const;
  // Appends the ancestors of the listed groups; a cycle of parents ends once
  // all its groups are listed.
  void getParentGroupIds(FX::FXArray<unsigned>& ids) const;
  // The largest value (percent, amount) or the smallest (fixed price,
  // markups) among the rules of `kind` that apply; 0 when none does.
  // `price` is the line's price in the base currency: a fixed price counts
  // only below it.
  FXExt::FXDecimal getAllowance(const FX::FXArray<unsigned>& productGroups, const FX::FXArray<unsigned>& partnerGroups,
                                const FX::FXString& date, FXExt::FXDecimal price, int kind) const;
  FX::FXString getAllowanceStatement(const FX::FXArray<unsigned>& productGroups,
                                     const FX::FXArray<unsigned>& partnerGroups, int kind) const;
  // The first candidate, replaced by every later one that is lower and above 0.
  FXExt::FXDecimal getAllowancePrice(const FX::FXArray<FXExt::FXDecimal>& candidates) const;
  // The unit price of the product's last intake line in the base currency; 0 when it has none.
  FXExt::FXDecimal getPurchasePrice(int productId) const;

private:
  TobrelDatabase* db() const;
};

}
}
}

#endif
