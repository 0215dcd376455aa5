/*
 * Stores an intake as one unit: the products typed in by name, their group memberships and the
 * incoming invoice. store() remembers the document's state, opens a transaction and runs
 * storeSteps(), which creates the products before the document so that its lines can refer to
 * them. On a failure the transaction is rolled back, the remembered state is put back and the
 * caller gets a message. The other functions serve the window while it is edited: they propose a
 * reference, load the groups and read numbers.
 */
#include "QuickIntake.h"

#include "CheckRoutines.h"
#include "Currency.h"
#include "DBTransaction.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "Product.h"
#include "ProductGroupTreeData.h"
#include "QuickUITexts.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace QuickUI {

namespace {

using ProductGroup::Model::ProductGroupTreeData;

// Rows of id, name and parent id, each a group appended to the list.
class GroupLoader : public DataBaseValueLoader {
public:
  explicit GroupLoader(FX::FXObjectListOf<ProductGroupTreeData>& groups) : groups(groups) {}

  // Values arrive one column at a time. Column 0 starts a new group and the later columns fill the
  // last one in the list, so the id has to stay first in the select. A null parent becomes 0,
  // which marks a top-level group.
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) {
      groups.append(new ProductGroupTreeData());
      groups[groups.no() - 1]->groupId = value ? int(strtol(value, nullptr, 10)) : 0;
    } else if (groups.no() > 0) {
      ProductGroupTreeData* group = groups[groups.no() - 1];
      if (column == 1) group->name = value ? value : "";
      if (column == 2) group->parentId = value ? int(strtol(value, nullptr, 10)) : 0;
    }
    return 0;
  }

private:
  FX::FXObjectListOf<ProductGroupTreeData>& groups;
};

// The lines' catalogue items as they were before the unit.
struct LineItem {
  int catalogueId;
  InvoiceItem::ITEM_TYPE itemType;
};

bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// A membership of the new product in a group that still exists.
bool addMembership(TobrelDatabase* db, int productId, int groupId, int row, FX::FXString& failure) {
  // The flag tells a query that failed from a count of 0, so that an unreadable table is not
  // reported as a group that has disappeared.
  bool failed = false;
  Statement exists(db, "select count(*) from t_productgroup where t_productgroup_id=%group;");
  exists.setInt("group", groupId);
  const int found = exists.queryInt(0, &failed);
  if (failed) {
    failure.format(translate("A(z) %d. sor termékcsoportja nem olvasható."), row);
    return false;
  }
  if (found == 0) {
    failure.format(translate("A(z) %d. sor termékcsoportja közben megszűnt; válasszon másikat."), row);
    return false;
  }
  InsertStatement insert(db, "t_productproductgroup");
  insert.setInt("t_product_1", productId);
  insert.setInt("t_productgroup_1", groupId);
  if (ran(insert)) return true;
  failure.format(translate("A(z) %d. sor termékcsoport-tagsága nem menthető."), row);
  return false;
}

// The steps of the unit; false at the first that failed, with `failure`.
bool storeSteps(TobrelDatabase* db, Invoice& document, const std::vector<IntakeRow>& rows, const IntakeChoice& unit,
                const IntakeChoice& vat, const FX::FXString& currency, FX::FXString& failure) {
  document.setStatus(Invoice::INCOMING);
  bool failed = false;
  // Looked up once for all lines. A currency that is not found refuses the intake only when a new
  // product needs its id, so an intake of catalogue items alone can still go on.
  const int currencyId = Currency::getCurrencyId(db, currency, &failed);
  if (failed) {
    failure = translate("A pénznem nem olvasható.");
    return false;
  }
  for (FX::FXint i = 0; i < document.items.no(); i++) {
    InvoiceItem* line = document.items[i];
    // Both values mean no catalogue item: -1 comes from a freshly added row, 0 from a name without
    // a catalogue record.
    const bool catalogued = line->catalogueId != 0 && line->catalogueId != -1;
    // The window's rate is for what is typed new; a catalogue item keeps its own.
    if (!catalogued || line->vatId < 1) {
      line->setVatId(vat.id);
      line->setVATName(vat.name);
    }
    // Unlike the VAT rate, the unit is set on each line and replaces the one taken from the
    // catalogue.
    line->setMeasurementId(unit.id);
    line->setMeasurement(unit.name);
    // A line without a name makes no product but stays in the document.
    if (catalogued || line->name.empty()) continue;
    if (currencyId < 1) {
      failure.format(translate("A(z) %s pénznem nem szerepel a pénznemek között: új termék nem menthető."),
                     currency.text());
      return false;
    }
    // A line beyond the end of the rows gets a default entry.
    const IntakeRow row = size_t(i) < rows.size() ? rows[size_t(i)] : IntakeRow();
    // No search for an equal name is made here, so two lines with the same typed name each try to
    // make a product.
    Product product(-1);
    if (product.isChangeAllowed(&product.name)) {
      product.name = line->name;
      product.lock(&product.name);
    }
    product.price = row.salePrice;
    product.t_measure_1 = unit.id;
    product.t_vatrate_1 = vat.id;
    product.t_currency_1 = currencyId;
    if (!product.store(db)) {
      failure.format(translate("A(z) %d. sor új terméke nem menthető."), i + 1);
      return false;
    }
    // The line is tied to the new product before document.store() writes it.
    line->catalogueId = product.getId();
    line->itemType = InvoiceItem::ITEM_PRODUCT;
    // Ids of 0 and -1 stand for no group and are skipped.
    if (row.groupId > 0 && !addMembership(db, product.getId(), row.groupId, i + 1, failure)) return false;
  }
  // The rates may have changed in the loop, so the totals are worked out again before they are
  // written.
  document.calculate();
  if (!document.store(db)) {
    failure = translate("A bizonylat nem menthető.");
    return false;
  }
  return true;
}

}

FX::FXString QuickIntake::proposedReference(TobrelDatabase* db, int year) {
  // Without a counter row the first document gets 1.
  const int sequence = db->getSeqValue("t_invoice");
  // For 2024, a counter of 41 gives "2024/00000042"; a negative counter is taken as 0 and gives
  // "2024/00000001".
  return FX::FXStringFormat("%04d/%08ld", year, long(sequence < 0 ? 0 : sequence) + 1);
}

void QuickIntake::loadGroups(TobrelDatabase* db, FX::FXObjectListOf<ProductGroupTreeData>& groups) {
  GroupLoader loader(groups);
  // Siblings come together, sorted by name. A parent may still follow its child: group 3 under 9
  // comes before group 9 under 10, so a tree cannot be built in one pass that expects parents
  // first.
  Statement select(db, "select t_productgroup_id, name, t_productgroup_1 from t_productgroup order by "
                       "t_productgroup_1, name");
  select.execute(&loader, true);
}

int QuickIntake::groupOfProduct(TobrelDatabase* db, int productId) {
  // The query sets no order, so for a product in several groups it is not fixed which one is
  // returned.
  Statement select(db, "select t_productgroup_1 from t_productproductgroup where t_product_1=%id");
  select.setInt("id", productId);
  return select.queryInt(-1);
}

// An empty text is a valid 0. On false, `value` keeps what it held, so a caller must not take it
// for the number in the text.
bool QuickIntake::readNumber(const FX::FXString& text, FXExt::FXDecimal& value) {
  if (text.empty()) {
    value = FXExt::FXDecimal(0, 0, 4);
    return true;
  }
  if (!CheckRoutines::checkDouble(text)) return false;
  const FXExt::FXDecimal read(Invoice::unformatNumber(text), 4);
  // Text can pass the check above and still give no value as a decimal; it is refused here too.
  if (read.noValue) return false;
  value = read;
  return true;
}

bool QuickIntake::store(TobrelDatabase* db, Invoice& document, const std::vector<IntakeRow>& rows,
                        const IntakeChoice& unit, const IntakeChoice& vat, const FX::FXString& currency,
                        FX::FXString& failure) {
  // Taken before the first step, because storeSteps() writes the ids of new products into the
  // lines. If they stayed after a rollback, a second try would take those lines for catalogue
  // items and refer to products that do not exist.
  std::vector<LineItem> items;
  for (FX::FXint i = 0; i < document.items.no(); i++)
    items.push_back({document.items[i]->catalogueId, document.items[i]->itemType});
  const Invoice::STATUS_TYPE status = document.status;
  Invoice::SavedState saved(document);

  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  // Nothing in the document has changed yet, so this way out needs no restoring.
  if (!transaction->isStarted()) {
    failure = translate("Az adatbázis nem írható.");
    return false;
  }
  if (storeSteps(db, document, rows, unit, vat, currency, failure)) {
    if (transaction->commit()) return true;
    failure = translate("A mentés lezárása nem sikerült.");
  }
  // Reached after a failed step or a failed commit; the test avoids rolling back a transaction
  // that has already ended.
  if (!transaction->isRolledBack() && !transaction->isCommitted()) transaction->rollback();
  // Nothing was kept: a second try must make every product again.
  saved.restore();
  document.setStatus(status);
  for (FX::FXint i = 0; i < document.items.no() && size_t(i) < items.size(); i++) {
    document.items[i]->catalogueId = items[size_t(i)].catalogueId;
    document.items[i]->itemType = items[size_t(i)].itemType;
  }
  return false;
}

}
}
}
