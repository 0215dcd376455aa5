/*
 * Works out the discounted price of a document line. getItemPriceForRow collects the groups of the
 * buyer and of the item, asks getAllowance for the best rule value of each kind, turns these
 * values into candidate prices and lets getAllowancePrice choose among them. Rules are kept in the
 * base currency and the line's price in the document's, so values are converted on the way.
 * Nothing is cached between calls.
 */
#include "AllowanceItemPriceProviderPlugin.h"

#include "Invoice.h"
#include "InvoiceItem.h"
#include "Partner.h"
#include "PluginContainer.h"
#include "Statement.h"
#include "Tobrel.h"

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace Allowance {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);
const FXExt::FXDecimal HUNDRED(100, 0, 4);

// These are the ids of the rows in t_allowancetype and are compared with t_allowancetype_1, so
// they must not be renumbered.
enum { PERCENT = 1, AMOUNT = 2, FIXED = 3, PURCHASE_PERCENT = 4, PURCHASE_AMOUNT = 5 };

bool listed(const FX::FXArray<unsigned>& ids, unsigned id) {
  for (FX::FXint i = 0; i < ids.no(); i++)
    if (ids[i] == id) return true;
  return false;
}

// " ((column is null) or (column in (1, 2))) and", or " (column is null) and" for no groups.
void appendGroups(FX::FXString& sql, const char* column, const FX::FXArray<unsigned>& ids) {
  if (ids.no() == 0) {
    sql.append(FX::FXStringFormat(" (%s is null) and", column));
    return;
  }
  sql.append(FX::FXStringFormat(" ((%s is null) or (%s in (", column, column));
  for (FX::FXint i = 0; i < ids.no(); i++) {
    if (i > 0) sql.append(", ");
    sql.append(FX::FXStringVal(FX::FXuint(ids[i])));
  }
  sql.append("))) and");
}

}

int Loader::processValue(int column, const char*, const char* value) {
  if (column == 0) ids.append(value ? unsigned(strtoul(value, nullptr, 10)) : 0u);
  return 0;
}

FXIMPLEMENT_ABSTRACT(AllowanceItemPriceProviderPlugin, InvoiceItemPriceProviderPlugin, nullptr, 0)

AllowanceItemPriceProviderPlugin::AllowanceItemPriceProviderPlugin(PluginContainer* container)
    : InvoiceItemPriceProviderPlugin(container) {}

AllowanceItemPriceProviderPlugin::~AllowanceItemPriceProviderPlugin() {}

TobrelDatabase* AllowanceItemPriceProviderPlugin::db() const { return container->app->getDB(); }

FX::FXArray<unsigned> AllowanceItemPriceProviderPlugin::getPartnerGroups(int partnerId) const {
  FX::FXArray<unsigned> ids;
  Statement query(db(), "select t_partnergroup_1 from t_partnerpartnergroup where t_partner_1=%partnerid");
  query.setInt("partnerid", partnerId);
  Loader loader(ids);
  query.execute(&loader, true);
  return ids;
}

FX::FXArray<unsigned> AllowanceItemPriceProviderPlugin::getProductGroups(unsigned kind, int itemId) const {
  FX::FXArray<unsigned> ids;
  const char* column = kind == 1 ? "t_product_1" : kind == 2 ? "t_service_1" : kind == 3 ? "t_suite_1" : nullptr;
  if (!column) return ids;
  // The doubled percent sign survives the formatting as a single one, which leaves "%itemid" as
  // the statement's own parameter.
  Statement query(db(), FX::FXStringFormat("select t_productgroup_1 from t_productproductgroup where %s=%%itemid", column));
  query.setInt("itemid", itemId);
  Loader loader(ids);
  query.execute(&loader, true);
  // A rule set for a parent group also covers the items of the groups below it.
  getParentGroupIds(ids);
  return ids;
}

void AllowanceItemPriceProviderPlugin::getParentGroupIds(FX::FXArray<unsigned>& ids) const {
  Statement parent(db(), "select t_productgroup_1 from t_productgroup where t_productgroup_id=%pgid;");
  // Climbs one level or more in each round until a round finds nothing new. If 7 lies under 3 and
  // 3 under 1, the list [7] becomes [7, 3], then [7, 3, 1], and the third round returns. Every
  // further round needs an unlisted group, which is what stops a cycle.
  for (;;) {
    FX::FXArray<unsigned> found;
    for (FX::FXint i = 0; i < ids.no(); i++) {
      parent.setInt("pgid", int(ids[i]));
      const int id = parent.queryInt(-1);
      // The -1 for no result and a parent of 0 both mean that there is no parent to add.
      if (id > 0 && !listed(ids, unsigned(id)) && !listed(found, unsigned(id))) found.append(unsigned(id));
    }
    if (found.no() == 0) return;
    for (FX::FXint i = 0; i < found.no(); i++) ids.append(found[i]);
  }
}

FX::FXString AllowanceItemPriceProviderPlugin::getAllowanceStatement(const FX::FXArray<unsigned>& productGroups,
                                                                     const FX::FXArray<unsigned>& partnerGroups,
                                                                     int kind) const {
  // For a percentage or an amount taken off, the largest value favours the buyer; for a fixed
  // price or a markup on the purchase price, the smallest does.
  FX::FXString sql(kind == FIXED || kind == PURCHASE_PERCENT || kind == PURCHASE_AMOUNT
                       ? "select min(value) from t_allowance where"
                       : "select max(value) from t_allowance where");
  appendGroups(sql, "t_productgroup_1", productGroups);
  appendGroups(sql, "t_partnergroup_1", partnerGroups);
  // Both limits belong to the period, and a null one leaves that side open: a rule up to
  // 2024-03-15 still applies on that day.
  sql.append(" ((aw_from is null) or (aw_from<=%create)) and");
  sql.append(" ((aw_to is null) or (%create<=aw_to)) and");
  if (kind == FIXED) sql.append(" value<%price and");
  sql.append(" t_allowancetype_1=%type;");
  return sql;
}

FXExt::FXDecimal AllowanceItemPriceProviderPlugin::getAllowance(const FX::FXArray<unsigned>& productGroups,
                                                                const FX::FXArray<unsigned>& partnerGroups,
                                                                const FX::FXString& date, FXExt::FXDecimal price,
                                                                int kind) const {
  Statement query(db(), getAllowanceStatement(productGroups, partnerGroups, kind));
  query.setString("create", date);
  query.setInt("type", kind);
  // The decimal's text: compared as a number, without a double between.
  if (kind == FIXED) query.setString("price", price.toString());
  return FXExt::FXDecimal(query.queryString("0", true), 4);
}

FXExt::FXDecimal AllowanceItemPriceProviderPlugin::getAllowancePrice(const FX::FXArray<FXExt::FXDecimal>& candidates) const {
  if (candidates.no() == 0) return ZERO;
  FXExt::FXDecimal result = candidates[0];
  // A price of 100 less an amount of 150 gives -50, which is passed over and leaves 100. A first
  // candidate of 0 stays, since nothing is both below it and above 0.
  for (FX::FXint i = 0; i < candidates.no(); i++)
    if (candidates[i] < result && candidates[i] > ZERO) result = candidates[i];
  return result;
}

FXExt::FXDecimal AllowanceItemPriceProviderPlugin::getPurchasePrice(int productId) const {
  // The item price times the rate of its own invoice gives the base currency: 2 at a rate of 400
  // is 800.
  Statement query(db(),
                  "select itemprice*currencyrate from t_inventory inv join t_invoiceitem ii on "
                  "ii.t_invoiceitem_id=inv.t_invoiceitem_1 join t_invoice i on i.t_invoice_id=ii.t_invoice_1 where "
                  "inv.t_product_1=%productid");
  query.setInt("productid", productId);
  const FX::FXString text = query.queryString("", true);
  return text.empty() ? ZERO : FXExt::FXDecimal(text, 4);
}

FXExt::FXDecimal AllowanceItemPriceProviderPlugin::getItemPriceForRow(const Invoice* invoice, int row) {
  FX::FXString date(invoice->created);
  // Rule dates are stored with hyphens and compared as text, so "2024.03.15" has to become
  // "2024-03-15".
  date.substitute('.', '-');
  const int partnerId = invoice->buyer ? invoice->buyer->getId() : 0;
  const InvoiceItem* line = invoice->items[row];
  const int kind = int(line->itemType);
  const FXExt::FXDecimal price = line->getOrigPriceInCurrency();
  const FX::FXArray<unsigned> partnerGroups = getPartnerGroups(partnerId);
  const FX::FXArray<unsigned> productGroups = getProductGroups(unsigned(kind), line->catalogueId);
  // Fixed prices are stored in the base currency, so the line's price is compared in it.
  const FXExt::FXDecimal basePrice = invoice->getPriceInBaseCurrency(price, invoice->currency);
  // Indexed by kind, which starts at 1, so slot 0 is not used.
  FXExt::FXDecimal allowances[6];
  for (int k = PERCENT; k <= PURCHASE_AMOUNT; k++)
    allowances[k] = getAllowance(productGroups, partnerGroups, date, basePrice, k);

  FX::FXArray<FXExt::FXDecimal> candidates;
  // The undiscounted price comes first, so it is what remains when no rule applies. For 1000, a 10
  // percent rule adds 900 and an amount of 150 adds 850, and 850 wins.
  candidates.append(price);
  if (allowances[PERCENT] > ZERO) candidates.append(price * ((HUNDRED - allowances[PERCENT]) / 100));
  if (allowances[AMOUNT] > ZERO) candidates.append(price - invoice->getPriceInCurrency(allowances[AMOUNT]));
  if (allowances[FIXED] > ZERO) candidates.append(invoice->getPriceInCurrency(allowances[FIXED]));
  const bool markups = allowances[PURCHASE_PERCENT] > ZERO || allowances[PURCHASE_AMOUNT] > ZERO;
  // Only products have a purchase price to mark up. At 600, a markup of 20 percent gives 720 and
  // one of 50 gives 650; either counts only if it is below the line's price.
  if (markups && kind == InvoiceItem::ITEM_PRODUCT) {
    const FXExt::FXDecimal purchase = getPurchasePrice(line->catalogueId);
    if (purchase > ZERO) {
      if (allowances[PURCHASE_PERCENT] > ZERO)
        candidates.append(invoice->getPriceInCurrency(((HUNDRED + allowances[PURCHASE_PERCENT]) / 100) * purchase));
      if (allowances[PURCHASE_AMOUNT] > ZERO)
        candidates.append(invoice->getPriceInCurrency(purchase + allowances[PURCHASE_AMOUNT]));
    }
  }
  return getAllowancePrice(candidates);
}

}
}
}
