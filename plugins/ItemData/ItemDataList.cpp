/*
 * Keeps the item data of one document line as a flat list: per-line entries first (row 0), then
 * per-unit entries grouped by row. lineEntryCount marks the border, or is -1 when there is no
 * per-unit part. One loader reads both the catalogue item's settings and the stored rows. A
 * template list supplies the columns and their options, and table rows are added by cloning its
 * per-unit entries. Deleting a row only marks its stored entries, which a later save removes from
 * the database.
 */
#include "ItemDataList.h"

#include "Invoice.h"
#include "InvoiceItem.h"
#include "ItemDataTexts.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "XMLBuilder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <set>

namespace Korvane {
namespace Plugin {
namespace ItemData {

namespace {

int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// The queries return their columns in the order ItemDataListLoader expects. Sorting by process
// puts per-line entries (0) before per-unit ones, which lineEntryCount depends on. The null in the
// second column marks the rows as settings, not stored values.
const char* settingsQuery(int itemType) {
  switch (itemType) {
    case InvoiceItem::ITEM_SERVICE:
      return "select type,null,t_itemvariable_1,name,mandatory,process,vvalue from t_serviceitemdata join "
             "t_itemvariable on  t_itemvariable_1= t_itemvariable_id where direction=%direction and t_service_1=%id "
             "order by process, position";
    case InvoiceItem::ITEM_SUITE:
      return "select type,null,t_itemvariable_1,name,mandatory,process,vvalue from t_suiteitemdata join t_itemvariable "
             "on  t_itemvariable_1= t_itemvariable_id where direction=%direction and t_suite_1=%id order by process, "
             "position";
    case InvoiceItem::ITEM_PRODUCT:
      return "select type,null,t_itemvariable_1,name,mandatory,process,vvalue from t_productitemdata join "
             "t_itemvariable on  t_itemvariable_1= t_itemvariable_id where direction=%direction and t_product_1=%id "
             "order by process, position";
    default:
      return nullptr;
  }
}

FX::FXString located(const char* format, const FX::FXString& text) { return FX::FXStringFormat(format, text.text()); }

}

ItemDataList::ItemDataList()
    : OwningListOfEntityMiscData<ItemDataEntry>(nullptr), columnCount(0), lineEntryCount(-1), lastRow(0),
      templateList(nullptr) {}

// Takes ownership of templateList, so two lists must not share one. An unsaved line gets copies of
// the per-line entries at once; its per-unit rows come later through addRows.
ItemDataList::ItemDataList(Entity* line, ItemDataList* templateList)
    : OwningListOfEntityMiscData<ItemDataEntry>(line), columnCount(0), lineEntryCount(-1), lastRow(0),
      templateList(templateList) {
  if (!templateList) return;
  columnCount = templateList->columnCount;
  lineEntryCount = templateList->lineEntryCount;
  if (line && line->getId() <= 0) cloneItemsFrom(templateList, false);
}

ItemDataList::~ItemDataList() { delete templateList; }

InvoiceItem* ItemDataList::line() const { return dynamic_cast<InvoiceItem*>(owner); }

// lastRow follows the entry appended last, not the highest row, so entries have to come in
// ascending row order.
void ItemDataList::append(ItemDataEntry* entry) {
  lastRow = entry->row;
  FX::FXObjectListOf<ItemDataEntry>::append(entry);
}

void ItemDataList::cloneItemsFrom(const ItemDataList* source, unsigned char all) {
  const FX::FXint count = all || source->lineEntryCount < 0 ? source->no() : source->lineEntryCount;
  for (FX::FXint i = 0; i < count && i < source->no(); i++) {
    ItemDataEntry* copy = (*source)[i]->clone(owner);
    copy->pk = 0;
    append(copy);
  }
}

EntityMiscData* ItemDataList::clone(Entity* line) const {
  ItemDataList* copiedTemplate = templateList ? static_cast<ItemDataList*>(templateList->clone(line)) : nullptr;
  if (copiedTemplate) {
    copiedTemplate->lastRow = templateList->lastRow;
    copiedTemplate->columnCount = templateList->columnCount;
    copiedTemplate->lineEntryCount = templateList->lineEntryCount;
  }
  // Built without the template's per-line copies: the entries below bring them.
  ItemDataList* copy = new ItemDataList(line, nullptr);
  copy->templateList = copiedTemplate;
  copy->cloneItemsFrom(this, true);
  // Set after the copying, because append() has moved lastRow along with the entries.
  copy->lastRow = lastRow;
  copy->columnCount = columnCount;
  copy->lineEntryCount = lineEntryCount;
  return copy;
}

// A table row holds several entries with the same row number, so distinct numbers are counted:
// entries in rows 1, 1, 2, 2 give 2. A row whose entries are all marked for deletion does not
// count.
int ItemDataList::getRowNum() const {
  if (lineEntryCount < 0) return 0;
  std::set<int> rows;
  for (FX::FXint i = lineEntryCount; i < no(); i++)
    if (!(*this)[i]->del) rows.insert((*this)[i]->row);
  return int(rows.size());
}

bool ItemDataList::hasQuantityColumn() const {
  for (FX::FXint i = 0; i < no(); i++) {
    const ItemDataEntry* entry = (*this)[i];
    if (!entry->del && entry->type == ItemDataEntry::QUANTITY && entry->row > 0) return true;
  }
  return false;
}

FXExt::FXDecimal ItemDataList::getQuantityForRow(int row) const {
  // Walks from the end, so the entry appended last wins if a row has two quantities.
  for (FX::FXint i = no() - 1; i >= 0; i--) {
    const ItemDataEntry* entry = (*this)[i];
    if (!entry->del && entry->type == ItemDataEntry::QUANTITY && entry->row == row)
      return FXExt::FXDecimal(entry->getValue(), 4);
  }
  return FXExt::FXDecimal();
}

FXExt::FXDecimal ItemDataList::getSumQuantity() const {
  FXExt::FXDecimal sum(0, 0, 4);
  for (FX::FXint i = 0; i < no(); i++) {
    const ItemDataEntry* entry = (*this)[i];
    if (!entry->del && entry->type == ItemDataEntry::QUANTITY) sum += FXExt::FXDecimal(entry->getValue(), 4);
  }
  return sum;
}

void ItemDataList::addRows(int n) {
  if (!templateList || templateList->lineEntryCount < 0 || lineEntryCount < 0 || n < 1) return;
  // Fixed before the loop, since append() moves lastRow. With lastRow 2, n 2 and two per-unit
  // columns in the template, four entries are appended, in rows 3 and 4.
  const int first = lastRow + 1;
  for (int row = first; row < first + n; row++) {
    for (FX::FXint i = templateList->lineEntryCount; i < templateList->no(); i++) {
      ItemDataEntry* entry = (*templateList)[i]->clone(owner);
      entry->row = row;
      entry->pk = 0;
      append(entry);
    }
  }
}

void ItemDataList::markRowForDelete(int row) {
  // Walks backward because erasing shifts the entries behind.
  for (FX::FXint i = no() - 1; i >= 0; i--) {
    ItemDataEntry* entry = (*this)[i];
    if (entry->row != row) continue;
    // A stored entry has to stay until save() deletes its row. An unstored one is freed here, so
    // no table cell may write to it afterwards.
    if (entry->pk != 0) {
      if (!entry->del) entry->markForDelete(1);
    } else {
      erase(i);
      delete entry;
    }
    if (lastRow == row) lastRow = row - 1;
  }
}

void ItemDataList::setStatus(TobrelDatabase*, unsigned int status) {
  const InvoiceItem* item = line();
  const bool derived = item && item->invoice && item->invoice->baseInvoiceId > 0;
  // OPEN_INVOICE, OPEN_INCOMING and OPEN_DELIVERY reach the entries only when the document has a
  // base invoice; OPEN_STORNO and REVOKED_DELIVERY do so regardless, and other statuses stop here.
  const bool passes = status == Invoice::OPEN_STORNO || status == Invoice::REVOKED_DELIVERY ||
                      ((status == Invoice::OPEN_INVOICE || status == Invoice::OPEN_INCOMING ||
                        status == Invoice::OPEN_DELIVERY) &&
                       derived);
  if (!passes) return;
  for (FX::FXint i = 0; i < no(); i++) (*this)[i]->setStatus(status);
}

int ItemDataList::direction(int status) {
  switch (status) {
    case Invoice::PRODUCT_ISSUE: case Invoice::OPEN_DELIVERY: case Invoice::DELIVERY: return 100;
    case Invoice::OPEN_INCOMING_DELIVERY: case Invoice::INCOMING_DELIVERY: return 200;
    // Integer division drops the last two digits, so 312 gives 300. The statuses named above get a
    // fixed direction instead.
    default: return status / 100 * 100;
  }
}

bool ItemDataList::loadSettings(TobrelDatabase* db, int status, InvoiceItem* item) {
  const char* query = item ? settingsQuery(item->itemType) : nullptr;
  // A missing item or an item type without settings is not a failure; there is just nothing to
  // read.
  if (!query) return true;
  Statement statement(db, query);
  statement.setInt("id", item->catalogueId);
  statement.setInt("direction", direction(status));
  columnCount = 0;
  ItemDataListLoader loader(this, item);
  return statement.execute(&loader, true) == SQLITE_OK;
}

bool ItemDataList::loadSavedItemData(TobrelDatabase* db) {
  InvoiceItem* item = line();
  if (!item) return true;
  Statement statement(db);
  const bool takenOver = item->sourceType == InvoiceItem::SOURCE_DELIVERY && item->invoiceItem >= 1;
  if (takenOver) {
    statement.sql = "select type,0,t_itemvariable_1,name,mandatory,row,value from t_invoiceitemdata left join "
                    "t_itemvariable on t_itemvariable_1=t_itemvariable_id where t_invoiceitem_1=%id order by row, "
                    "t_invoiceitemdata_id";
    statement.setInt("id", item->invoiceItem);
  } else if (item->getId() >= 1) {
    statement.sql = "select type,t_invoiceitemdata_id,t_itemvariable_1,name,mandatory,row,value from t_invoiceitemdata "
                    "left join t_itemvariable on t_itemvariable_1=t_itemvariable_id where t_invoiceitem_1=%id order by "
                    "row, t_invoiceitemdata_id";
    statement.setInt("id", item->getId());
  } else {
    return true;
  }
  columnCount = 0;
  ItemDataListLoader loader(this, item);
  const bool read = statement.execute(&loader, true) == SQLITE_OK;
  // Stored rows say where the per-line entries end, whatever the template says now.
  if (!takenOver && no() > 0) {
    // The query sorts by row, so row 0 comes first: stored rows 0, 0, 1, 1, 2, 2 put the border at
    // index 2. Without per-unit rows the border moves to the end, so that addRows can still append
    // table rows.
    if (loader.firstUnitIndex() >= 0)
      lineEntryCount = loader.firstUnitIndex();
    else if (lineEntryCount >= 0)
      lineEntryCount = no();
  }
  return read;
}

bool ItemDataList::load(TobrelDatabase* db) {
  bool read = true;
  if (no() == 0) read = loadSavedItemData(db);
  // load() stands before read so that one failed entry does not keep the following ones from
  // loading.
  for (FX::FXint i = 0; i < no(); i++) read = (*this)[i]->load(db) && read;
  // A template without rows would leave stored rows without columns.
  if (templateList && templateList->columnCount > 0) columnCount = templateList->columnCount;
  takeParametersFromTemplate();
  return read;
}

// Stored rows carry the value but not the options, so a choice entry needs vvalue from the
// template entry with the same variable. The first match wins; an entry without a match keeps what
// it has.
void ItemDataList::takeParametersFromTemplate() {
  if (!templateList) return;
  for (FX::FXint i = 0; i < no(); i++) {
    ItemDataEntry* entry = (*this)[i];
    for (FX::FXint t = 0; t < templateList->no(); t++) {
      if ((*templateList)[t]->itemvariable != entry->itemvariable) continue;
      entry->vvalue = (*templateList)[t]->vvalue;
      break;
    }
  }
}

bool ItemDataList::save(TobrelDatabase* db) {
  int skippedRow = -1;
  int skippedLine = -1;
  for (FX::FXint i = 0; i < no(); i++) {
    ItemDataEntry* entry = (*this)[i];
    const int lineId = entry->owner ? entry->owner->getId() : 0;
    // An unstored zero quantity is nothing to keep, nor the batch taken for it.
    if (entry->pk == 0 && entry->getValue() == "0") {
      // Remembered for the entries that follow, so the quantity has to stand before its batch: in
      // row 2, an unstored "0" followed by an unstored OUTGOING_BATCH entry leaves both out.
      skippedRow = entry->row;
      skippedLine = lineId;
      continue;
    }
    if (entry->pk == 0 && entry->row == skippedRow && lineId == skippedLine &&
        entry->type == ItemDataEntry::OUTGOING_BATCH)
      continue;
    // Stops at the first failure; the statements of earlier entries have already run by then.
    if (!entry->save(db)) return false;
  }
  return true;
}

void ItemDataList::check(int lineNumber, ListOfMessage& messages, const FX::FXString& prefix) {
  InvoiceItem* item = line();
  Invoice* document = item ? item->invoice : nullptr;
  // Rows of 2 and 3 against a line quantity of 6 sum to 5 and give the LESSTHAN error; equal
  // amounts pass silently. Closed documents, OPEN_STORNO and lines without a per-unit part are not
  // compared.
  if (lineEntryCount >= 0 && item && document && !document->isStatusClosed() &&
      document->status != Invoice::OPEN_STORNO) {
    const FXExt::FXDecimal sum = getSumQuantity();
    const char* code = nullptr;
    const char* format = nullptr;
    if (sum > item->quantity) {
      code = "%s_ITEMDATAQUANTITYMORETHAN";
      format = gettext("Egyéb tételadatok: Az összmennyiség (%s) több, mint a tétellistában megadott (%s).");
    } else if (sum < item->quantity) {
      code = "%s_ITEMDATAQUANTITYLESSTHAN";
      format = gettext("Egyéb tételadatok: Az összmennyiség (%s) kevesebb, mint a tétellistában megadott (%s).");
    }
    if (code)
      messages.append(new Message(located(code, prefix), Message::LEVEL_ERROR,
                                  FX::FXStringFormat(format, sum.toString().text(), item->quantity.toString().text()),
                                  located(gettext("Számla: Tételek listája\n[%s]\n"), document->reference)));
  }
  // One marked entry condemns its whole row. The row numbers are collected first because
  // markRowForDelete may erase entries, which must not happen while the list is being walked.
  std::set<int> doomedRows;
  for (FX::FXint i = 0; i < no(); i++)
    if ((*this)[i]->del && (*this)[i]->row > 0) doomedRows.insert((*this)[i]->row);
  for (int row : doomedRows) markRowForDelete(row);
  for (FX::FXint i = 0; i < no(); i++)
    if (!(*this)[i]->del) (*this)[i]->check(lineNumber, messages, prefix);
}

void ItemDataList::toXml(XMLBuilder::Element* parent) const {
  if (XMLBuilder::Document* document = parent->getDocument()) document->addNamespace("itemdata", XML_NAMESPACE);
  XMLBuilder::Element* element = parent->createElement("itemdata", XML_NAMESPACE);
  for (FX::FXint i = 0; i < no(); i++) (*this)[i]->toXml(element);
}

FX::FXString ItemDataList::getPrintableText() const {
  FX::FXString text;
  if (hasQuantityColumn()) {
    // The last entry that printed something, so empty pieces do not affect the separators. Row 1
    // with 2 kg, A1, red and row 2 with 3 kg, B2 give "2 kg A1, red; 3 kg B2".
    const ItemDataEntry* previous = nullptr;
    for (FX::FXint i = 0; i < no(); i++) {
      const ItemDataEntry* entry = (*this)[i];
      const FX::FXString piece = entry->getPrintableText();
      if (piece.empty()) continue;
      if (!text.empty()) {
        if (entry->row == 0 || !previous || entry->row != previous->row)
          text += "; ";
        else
          text += previous->type == ItemDataEntry::QUANTITY ? " " : ", ";
      }
      text += piece;
      previous = entry;
    }
    return text;
  }
  CountingList counts;
  for (FX::FXint i = 0; i < no(); i++) {
    const FX::FXString piece = (*this)[i]->getPrintableText();
    if (!piece.empty()) counts.count(piece);
  }
  // A total above the number of distinct texts means that one repeats: A, A, B with the unit pcs
  // prints "A (2 pcs), B (1 pcs)", while A, B prints "A, B".
  const bool repeated = counts.total != counts.no();
  const InvoiceItem* item = line();
  const FX::FXString unit = item ? item->measurement : FX::FXString();
  for (FX::FXint i = 0; i < counts.no(); i++) {
    if (i > 0) text += ", ";
    if (repeated)
      text += FX::FXStringFormat("%s (%d %s)", counts[i]->key.text(), counts[i]->value, unit.text());
    else
      text += counts[i]->key;
  }
  return text;
}

// New texts go to the end, so the printed order is that of first appearance.
void CountingList::count(const FX::FXString& text) {
  total++;
  for (FX::FXint i = 0; i < no(); i++) {
    if ((*this)[i]->key != text) continue;
    (*this)[i]->value++;
    return;
  }
  append(new FXExt::FXPair<FX::FXString, int>(text, 1));
}

ItemDataListLoader::ItemDataListLoader(ItemDataList* list, InvoiceItem* line)
    : entry(nullptr), list(list), line(line), firstStoredRow(-2), firstUnitAt(-1) {}

// An entry is still held here only if reading stopped before its last column; finished ones have
// gone to the list.
ItemDataListLoader::~ItemDataListLoader() { delete entry; }

// Expects columns 0 to 6 in order: 0 creates the entry, 1 to 5 fill it and 6 hands it to the list.
// The key in column 1 decides how 5 and 6 are read, so it has to come before them.
int ItemDataListLoader::processValue(int column, const char*, const char* text) {
  if (column == 0) {
    delete entry;
    // A deleted variable (no type) or a type no kind handles: the row is left out.
    entry = plugins.getByType(number(text), line);
    return 1;
  }
  if (!entry) return 1;
  switch (column) {
    case 1:
      if (text) entry->pk = number(text);
      break;
    case 2: entry->itemvariable = number(text); break;
    case 3:
      if (text) entry->name = text;
      break;
    case 4: entry->mandatory = number(text) == 1; break;
    case 5: {
      const int value = number(text);
      // Key 0 means a setting or a row taken over from another line. With two per-line settings
      // followed by two per-unit ones, the border becomes 2, a quantity entry goes in at index 2
      // and columnCount ends at 3.
      if (entry->pk == 0) {
        entry->process = value != 0;
        if (!entry->process) break;
        if (list->lineEntryCount == -1) {
          list->lineEntryCount = list->no();
          // Rows taken over from another line bring their own quantity column.
          ItemDataEntry* quantity = entry->type == ItemDataEntry::QUANTITY ? nullptr : plugins.getByType(-1, line);
          if (quantity) {
            quantity->name = gettext("Mennyiség");
            // -1 also serves as the variable's id, which is how ItemDataEntry::load recognises a
            // quantity.
            quantity->itemvariable = ItemDataEntry::QUANTITY;
            quantity->mandatory = true;
            quantity->process = true;
            quantity->row = 1;
            list->append(quantity);
            list->columnCount++;
          }
        }
        list->columnCount++;
        entry->row = value;
      } else {
        entry->row = value;
        entry->process = value != 0;
        if (value == 0) break;
        if (firstStoredRow == -2) {
          firstStoredRow = value;
          firstUnitAt = list->no();
        }
        // Counts the entries of the first stored row only; counting later rows too would multiply
        // the columns.
        if (value == firstStoredRow) list->columnCount++;
      }
      break;
    }
    case 6:
      // Stored rows deliver their value here, settings their options. For rows taken over the text
      // lands in vvalue, and ItemDataEntry::load fetches the value afterwards.
      if (entry->pk != 0)
        entry->value = text ? text : "";
      else
        entry->vvalue = text ? text : "";
      list->append(entry);
      // The list holds the entry now; left set, the next row or the destructor would delete it.
      entry = nullptr;
      break;
    default: break;
  }
  return 1;
}

}
}
}
