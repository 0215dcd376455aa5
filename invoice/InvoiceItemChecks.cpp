/*
 * Checks the lines of a document against the catalogue and the stock, and reports what it finds as
 * messages tied to rows. checkInvoiceItems first detaches lines whose product or service is gone,
 * then reports empty lists, zero quantities and differing prices, and passes the rows without a
 * catalogue record to checkNewItems. checkInvoiceItemsInventory adds up what the lines request of
 * each product, with suites broken down into their contents, and warns where the stock is smaller.
 * Both work from ProductFacts, which reads a long document's products in one statement and leaves
 * a short document to single look-ups.
 */
#include "Invoice.h"

#include "ArrayDict.h"
#include "DataBaseValueLoader.h"
#include "FXArrayCopy.h"
#include "InvoiceCheckMessages.h"
#include "ListOfMessage.h"
#include "Product.h"
#include "Statement.h"
#include "Suite.h"

#include <algorithm>
#include <cstdlib>
#include <libintl.h>
#include <map>
#include <string>
#include <vector>

namespace Korvane {

namespace {

const FX::FXuint ERROR_LEVEL = Message::LEVEL_ERROR;
const FX::FXuint WARNING_LEVEL = Message::LEVEL_WARNING;

// Serves for comparisons and for changing a sign, as in ZERO - quantity.
const FXExt::FXDecimal ZERO(0, 0, 4);

// A linked line whose price differs from the catalogue's.
struct PriceDifference {
  // Index into items, counted from 0; the message text adds 1.
  int row;
  // The line's unit price converted into the catalogue's currency and rounded to two decimals, so
  // that it compares with cataloguePrice.
  FXExt::FXDecimal price;
  FXExt::FXDecimal cataloguePrice;
  FX::FXString currency;
};

// The dictionaries here are keyed by text, so an id such as 12 is stored under "12".
FX::FXString keyOf(int id) { return FX::FXStringVal(id); }

// The item list's area with the document's label, made when first needed:
// every message of the list shares it.
class ListArea {
public:
  // Keeps a reference and a bare pointer, so both the messages object and the area text must
  // outlive it.
  ListArea(const InvoiceCheckMessages& messages, const char* area) : messages(messages), area(area) {}

  const FX::FXString& operator()() {
    if (made.empty()) made = messages.located(area);
    return made;
  }

private:
  const InvoiceCheckMessages& messages;
  const char* const area;
  FX::FXString made;
};

// Adds to the sum kept under the key. The first amount is stored as it is, because a missing key
// gives a decimal marked noValue, which must not enter an addition: 2 and then 3 leave 5.
void addQuantity(DecimalDict& quantities, const FX::FXString& key, const FXExt::FXDecimal& amount) {
  const FXExt::FXDecimal stored = quantities.find(key.text());
  quantities.replace(key.text(), stored.noValue ? amount : stored + amount);
}

// The entry of `key`, created empty when missing.
FX::FXArray<int>* entryOf(ArrayDict& dict, const FX::FXString& key) {
  FX::FXArray<int>* entry = dict.find(key.text());
  return entry ? entry : dict.insert(key.text(), new FX::FXArray<int>);
}

// What the checks ask of a long document's catalogue products, read for
// all of them in one statement. A short document asks line by line: its
// look-ups are few, and inside a transaction remembered from document to
// document.
class ProductFacts : public DataBaseValueLoader {
public:
  // Gathers the ids as a JSON array, for example "[12,7,12]". A product on two lines counts twice
  // towards the limit, and the repeated id does no harm in the "in" list.
  ProductFacts(TobrelDatabase* db, const FX::FXObjectListOf<InvoiceItem>& items) {
    std::string ids;
    int lines = 0;
    for (FX::FXint i = 0; i < items.no(); i++) {
      if (items[i]->itemType != InvoiceItem::ITEM_PRODUCT) continue;
      ids.append(ids.empty() ? "[" : ",").append(std::to_string(items[i]->catalogueId));
      lines++;
    }
    // Leaves read and batched false, which sends the callers to their look-ups line by line.
    if (lines < LONG_DOCUMENT) return;
    // The left join keeps products that have no t_inventory row, with a count of 0. A product
    // deleted from the catalogue yields no row at all, and count() relies on that to answer 0.
    Statement select(db, "select t_product_id, inventory, ifnull(count,0) from t_product left join t_inventory on "
                         "t_product_id=t_product_1 where t_product_id in (select value from json_each(%ids));");
    select.setString("ids", FX::FXString(ids.append("]").c_str()));
    read = select.execute(this, true) == 0;
    // Set even when the statement failed. count() then answers -1, and checkInvoiceItems leaves
    // the lines attached instead of taking every product for deleted.
    batched = true;
  }

  // Whether the facts were read for the whole document.
  bool ofWholeDocument() const { return batched; }
  // Whether the catalogue holds product `id` and it was read.
  bool knows(int id) const { return read && products.count(id) > 0; }
  // 1 for a product of the catalogue, 0 for none, -1 when it could not be read.
  int count(int id) const { return read ? int(products.count(id)) : -1; }
  // Its stock-keeping column, -1 for none.
  int inventory(int id) const {
    // A product that is missing and one whose column is null both give -1. The stock check skips 0
    // only, so such lines are still checked.
    auto found = products.find(id);
    return found == products.end() ? -1 : found->second.inventory;
  }
  // Call it only after knows(id) was true: the result of the search is used without a test for the
  // end of the map.
  FXExt::FXDecimal stock(int id) const { return FXExt::FXDecimal(products.find(id)->second.stock, 4); }

  // The id in column 0 opens a record and the next two cells go into it, so the order of the
  // select list must stay as it is.
  int processValue(int column, const char*, const char* value) override {
    if (column == 0) row = &products[value ? int(strtol(value, nullptr, 10)) : 0];
    else if (column == 1) row->inventory = value ? int(strtol(value, nullptr, 10)) : -1;
    else row->stock = value ? value : "";
    return 0;
  }

private:
  struct Facts {
    int inventory = -1;
    FX::FXString stock;
  };
  std::map<int, Facts> products;
  // The record being filled. It points into products, which is possible because a std::map does
  // not move its entries when others are added.
  Facts* row = nullptr;
  bool read = false;
  bool batched = false;
  // The fewest product lines for which the single statement is used: 7 lines are asked one by one,
  // 8 together.
  static const int LONG_DOCUMENT = 8;
};

void appendOnce(FX::FXArray<int>& values, int value) {
  for (FX::FXint i = 0; i < values.no(); i++) {
    if (values[i] == value) return;
  }
  values.append(value);
}

}

// Changes the document as well as checking it: detached lines stay new items afterwards. Detaching
// has to come first, since the loop after it recognises new items by ITEM_NONE and compares prices
// only where catalogueId is above 0.
void Invoice::checkInvoiceItems(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  // A line whose catalogue record was deleted becomes a new item.
  const ProductFacts products(db, items);
  for (FX::FXint i = 0; i < items.no(); i++) {
    InvoiceItem* line = items[i];
    // -1 stands for not asked or not known. Only a definite 0 detaches the line, so suites and
    // advance lines pass through untouched.
    int found = -1;
    if (line->itemType == InvoiceItem::ITEM_PRODUCT)
      found = products.ofWholeDocument() ? products.count(line->catalogueId) : countProductWithId(line->catalogueId, db);
    else if (line->itemType == InvoiceItem::ITEM_SERVICE) found = countServiceWithId(line->catalogueId, db);
    if (found == 0) {
      line->itemType = InvoiceItem::ITEM_NONE;
      line->catalogueId = 0;
    }
  }

  FX::FXArray<int> zeroRows;
  FX::FXArray<int> newRows;
  std::vector<PriceDifference> priceDifferences;
  for (FX::FXint j = 0; j < items.no(); j++) {
    InvoiceItem* line = items[j];
    if (line->quantity == 0) zeroRows.append(j);
    if (line->itemType == InvoiceItem::ITEM_NONE) newRows.append(j);
    if (line->catalogueId > 0) {
      // Compared in the catalogue's currency. A difference that comes only from converting the
      // catalogue price into the document's currency is let through by keepsCataloguePrice().
      const FXExt::FXDecimal price = line->getPriceInOrigCurrency().round(2);
      if (price != line->origPrice && !line->keepsCataloguePrice()) priceDifferences.push_back({j, price, line->origPrice, line->origCurrency});
    }
  }

  InvoiceCheckMessages messages(this, list, prefix);
  ListArea location(messages, gettext("Számla: Tételek listája\n%s"));
  if (items.no() == 0) messages.add("EMPTY_ITEMLIST", ERROR_LEVEL, true, gettext("A tételek listája üres!"), location());
  for (FX::FXint i = 0; i < zeroRows.no(); i++) {
    messages.addForRow("ZERO_QUANTITY", ERROR_LEVEL, true, zeroRows[i],
                       FX::FXStringFormat(gettext("A tételek listája 0 mennyiséget tartalmaz a(z) %d. sorban!"),
                                          zeroRows[i] + 1),
                       location());
  }
  if (newRows.no() > 0) checkNewItems(db, list, prefix, newRows);
  // The price comparison is left out for these two statuses, while the messages on empty lists and
  // zero quantities have already been added for them.
  if (status == OPEN_STORNO || status == OPEN_INCOMING) return;
  for (const PriceDifference& difference : priceDifferences) {
    messages.addForRow(
        "BASEPRICE_WARNING", WARNING_LEVEL, false, difference.row,
        FX::FXStringFormat(gettext("A tételek listájának a(z) %d. sorában a netto egységár ( %s %s )\na rendszerben "
                                   "tárolt netto egységártól ( %s %s ) különbözik!"),
                           difference.row + 1, formatNumber(difference.price.toString()).text(),
                           difference.currency.text(), formatNumber(difference.cataloguePrice.toString()).text(),
                           difference.currency.text()),
        location());
  }
}

// Expects rows to hold valid indexes into items. One line can get several messages, one for each
// thing that is missing.
void Invoice::checkNewItems(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, FX::FXArray<int> rows) {
  if (status == OPEN_STORNO) return;
  InvoiceCheckMessages messages(this, list, prefix);
  ListArea location(messages, gettext("Számla: Tételek listája\n"));
  for (FX::FXint i = 0; i < rows.no(); i++) {
    const int row = rows[i];
    const InvoiceItem* line = items[row];
    // A correction's new item taken back needs nothing for the catalogue.
    if (status == OPEN_CORRECTION && !(line->quantity > ZERO)) continue;
    const bool hasUnit = !line->measurement.empty();
    const bool hasVatKey = !line->getVATName(true).empty();
    if (!hasUnit) {
      messages.addForRow("NO_MEASUREMENT", ERROR_LEVEL, true, row,
                         InvoiceCheckMessages::filled(gettext("Új tétel felvételéhez kérem válasszon mennyiségi egységet a(z) "
                                                    "%d. sorban!"), row + 1),
                         location());
    }
    if (line->vtsz.empty()) {
      messages.addForRow("NO_VTSZJ", WARNING_LEVEL, true, row,
                         InvoiceCheckMessages::filled(gettext("Új tétel felvételéhez nem adott meg VTSZ/SZJ számot a(z) %d. "
                                                    "sorban!"), row + 1),
                         location());
    }
    if (!hasVatKey) {
      messages.addForRow("NO_VATKEY", ERROR_LEVEL, true, row,
                         InvoiceCheckMessages::filled(gettext("Új tétel felvételéhez kérem válasszon ÁFA-kulcsot a(z) %d. "
                                                    "sorban!"), row + 1),
                         location());
    }
    if (!(line->itemPrice > ZERO)) {
      messages.addForRow("NO_ITEMPRICE", WARNING_LEVEL, true, row,
                         InvoiceCheckMessages::filled(gettext("Új tétel felvételéhez negatív egységárat adott meg a(z) %d. "
                                                    "sorban!"), row + 1),
                         location());
    } else if (hasUnit && hasVatKey) {
      // Reached only with a price above zero, a unit and a VAT key. A missing vtsz does not
      // prevent it, so that warning and this one can stand together.
      messages.addForRow("NEW_ITEM", WARNING_LEVEL, false, row,
                         InvoiceCheckMessages::filled(gettext("A tételek listája új tételt tartalmaz a(z) %d. sorban!"), row + 1),
                         location());
    }
  }
}

void Invoice::checkInvoiceItemsInventory(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  // Signed total requested of each product id, from direct lines and suites together.
  DecimalDict requested;
  // Product id to the rows that name the product themselves with a quantity above zero.
  ArrayDict directRows;
  // Product id to the ids of the suites that contain it; suiteRows then leads from a suite to its
  // rows.
  ArrayDict containingSuites;
  ArrayDict suiteRows;
  const ProductFacts products(db, items);

  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    if (line->itemType != InvoiceItem::ITEM_PRODUCT) continue;
    const int inventory = products.ofWholeDocument() ? products.inventory(line->catalogueId)
                                                     : Product::getInventory(db, line->catalogueId);
    if (inventory == 0) continue;
    const FX::FXString key = keyOf(line->catalogueId);
    // A line priced below zero brings the goods back.
    addQuantity(requested, key, line->itemPrice < ZERO ? ZERO - line->quantity : line->quantity);
    // The first line with a quantity above zero collects the rows of all lines like it, and the
    // later ones find the entry and skip. With product 5 on rows 0 and 3, row 0 stores both and
    // row 3 adds only its quantity.
    if (!(line->quantity > ZERO) || directRows.find(key.text())) continue;
    FX::FXArray<int>* rows = entryOf(directRows, key);
    for (FX::FXint k = 0; k < items.no(); k++) {
      const InvoiceItem* other = items[k];
      if (other->itemType == InvoiceItem::ITEM_PRODUCT && other->catalogueId == line->catalogueId &&
          other->quantity > ZERO)
        rows->append(k);
    }
  }

  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    if (line->itemType != InvoiceItem::ITEM_SUITE) continue;
    const int suiteId = line->catalogueId;
    const FXExt::FXDecimal signedQuantity = line->itemPrice < ZERO ? ZERO - line->quantity : line->quantity;
    // Works on the same dictionary as the direct lines, so a product wanted both alone and inside
    // a suite is compared with the stock as one total.
    Suite::getSuiteDrops(db, suiteId, requested, signedQuantity);
    // A separate dictionary used for its keys alone: it tells which products this suite contains,
    // apart from those other lines requested.
    DecimalDict contents;
    Suite::getSuiteDrops(db, suiteId, contents, line->quantity);
    for (FX::FXint slot = contents.first(); slot < contents.size(); slot = contents.next(slot))
      appendOnce(*entryOf(containingSuites, contents.key(slot)), suiteId);
    const FX::FXString key = keyOf(suiteId);
    if (!(line->quantity > ZERO) || suiteRows.find(key.text())) continue;
    FX::FXArray<int>* rows = entryOf(suiteRows, key);
    for (FX::FXint k = 0; k < items.no(); k++) {
      const InvoiceItem* other = items[k];
      if (other->itemType == InvoiceItem::ITEM_SUITE && other->catalogueId == suiteId && other->quantity > ZERO)
        rows->append(k);
    }
  }

  // Products in the order of their ids, so that the messages keep one order.
  std::vector<int> requestedIds;
  for (FX::FXint slot = requested.first(); slot < requested.size(); slot = requested.next(slot))
    requestedIds.push_back(FX::FXIntVal(FX::FXString(requested.key(slot))));
  // Sorted as numbers, so 9 comes before 10, which text keys would reverse.
  std::sort(requestedIds.begin(), requestedIds.end());

  InvoiceCheckMessages messages(this, list, prefix);
  ListArea location(messages, gettext("Számla: Tételek listája\n%s"));
  for (int productId : requestedIds) {
    const FX::FXString key = keyOf(productId);
    const FXExt::FXDecimal wanted = requested.find(key.text());
    // Returned goods can outweigh the sold ones: 3 sold and 5 brought back make -2, and nothing is
    // needed from the stock.
    if (!(wanted > ZERO)) continue;
    // A suite's product may not be on the document itself.
    const FXExt::FXDecimal stock =
        products.knows(productId) ? products.stock(productId) : Product::countProductInInventory(db, productId);
    // Stock equal to the request is enough: 5 wanted of 5 gives no message.
    if (!(stock < wanted)) continue;
    const FX::FXString name = Product::getProductName(db, productId);
    FX::FXArray<int> rows;
    // Direct rows come first, then those of the suites. No row appears twice, because a line is
    // either a product or a suite and appendOnce lists each suite once.
    if (const FX::FXArray<int>* direct = directRows.find(key.text())) rows.append(*direct);
    if (const FX::FXArray<int>* suites = containingSuites.find(key.text())) {
      for (FX::FXint s = 0; s < suites->no(); s++) {
        // Null when the suite stands on the document only with quantities of zero or below; such
        // rows get no message.
        const FX::FXArray<int>* ofSuite = suiteRows.find(keyOf((*suites)[s]).text());
        if (ofSuite) rows.append(*ofSuite);
      }
    }
    for (FX::FXint r = 0; r < rows.no(); r++) {
      messages.addForRow("MUCH_ITEM", WARNING_LEVEL, false, rows[r],
                         FX::FXStringFormat(gettext("A tételek listája készleten felül tartalmaz terméket a(z) %d. "
                                                    "sorban!\n   - %s: összesen igényelt: %.1lf aktuális készlet: "
                                                    "%.1lf"),
                                            rows[r] + 1, name.text(), wanted.toDouble(), stock.toDouble()),
                         location());
    }
  }
}

// Only notes the ids in deletedItemIds; no line is removed from items here.
void Invoice::deleteItems(const FX::FXArray<int>& ids) { FXExt::assignArray(deletedItemIds, ids); }

}
