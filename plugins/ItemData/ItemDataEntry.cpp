/*
 * Holds one item data value and moves it between its document line, the t_invoiceitemdata table,
 * the dialog's cells, XML and printed text. The owner line supplies the ids that load and save
 * work with, so both fail for an entry without a line. The key pk tells the states apart: 0 means
 * not stored and leads to an insert, anything else to an update or, with del set, a delete. New
 * entries come from the registry, which clones the first prototype that accepts the type.
 */
#include "ItemDataEntry.h"

#include "AfterCommit.h"
#include "DataBaseValueLoader.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ItemDataList.h"
#include "ItemDataTexts.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "XMLBuilder.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(ItemDataEntry, FX::FXObject, nullptr, 0)

ItemDataPluginList plugins;

namespace {

// The value and key of the read row; the last row wins.
class DBVL : public DataBaseValueLoader {
public:
  explicit DBVL(ItemDataEntry* entry) : entry(entry) {}
  int processValue(int column, const char*, const char* text) override {
    // A null column clears the field. When the query finds no row this is not called, and value
    // and pk keep what they had.
    if (column == 0) entry->value = text ? text : "";
    if (column == 1) entry->pk = text ? int(strtol(text, nullptr, 10)) : 0;
    return 1;
  }

private:
  ItemDataEntry* entry;
};

// The source row's quantity less what issued invoices drawn from the same
// source line took of it, plus what storno invoices gave back.
const char* const OPEN_QUANTITY =
    "select iid.value-ifnull(rst.value,0) as value, 0 from t_invoiceitemdata iid left join ( select "
    "(ifnull(n.value,0)+ifnull(s.value,0)) as value, %t_invoiceitem_1 as item from ( select sum(value) value, row from "
    "t_invoiceitemdata iid where  t_itemvariable_1=%t_itemvariable_1 and iid.row=%row and iid.t_invoiceitem_1 in ( "
    "select t_invoiceitem_id from t_invoiceitem ii join t_invoice i on ii.t_invoice_1=i.t_invoice_id and "
    "i.t_invoicestatus_1=%closed and ii.t_invoiceitem_1=%t_invoiceitem_1) ) n left join ( select sum(-1*value) value, "
    "row  from t_invoiceitemdata iid where t_itemvariable_1=%t_itemvariable_1 and row=%row and iid.t_invoiceitem_1 in "
    "(select t_invoiceitem_id from t_invoiceitem ii join t_invoice i on ii.t_invoice_1=i.t_invoice_id and "
    "i.t_invoicestatus_1=%storno and ii.t_invoiceitem_1=%t_invoiceitem_1) ) s on (s.row=n.row) ) rst on "
    "iid.t_invoiceitem_1=rst.item where t_itemvariable_1=%t_itemvariable_1 and t_invoiceitem_1=%t_invoiceitem_1 and "
    "row=%row";

FX::FXString formatted(const char* format, const FX::FXString& text) {
  return FX::FXStringFormat(format, text.text());
}

}

ItemDataEntry::ItemDataEntry(Entity* owner)
    : EntityMiscData(owner),
      pk(0),
      itemvariable(0),
      type(0),
      mandatory(true),
      process(false),
      row(0),
      del(false) {}

ItemDataEntry::~ItemDataEntry() {}

// pk, del and the rollback token are not copied: the copy starts as an unstored entry, so saving
// it inserts a row of its own and leaves this one's alone.
ItemDataEntry* ItemDataEntry::copyInto(ItemDataEntry* copy) const {
  copy->name = name;
  copy->itemvariable = itemvariable;
  copy->type = type;
  copy->mandatory = mandatory;
  copy->process = process;
  copy->vvalue = vvalue;
  copy->value = value;
  copy->row = row;
  return copy;
}

InvoiceItem* ItemDataEntry::line() const { return dynamic_cast<InvoiceItem*>(owner); }

ItemDataList* ItemDataEntry::list() const {
  return owner ? dynamic_cast<ItemDataList*>(owner->getMiscData(MISCDATA_NAME)) : nullptr;
}

bool ItemDataEntry::save(TobrelDatabase* db) {
  InvoiceItem* item = line();
  if (!item) return false;
  if (pk != 0) {
    if (del) {
      DeleteStatement statement(db, "t_invoiceitemdata");
      statement.setInt("t_invoiceitemdata_id", pk);
      return statement.execute(nullptr, true) == SQLITE_OK;
    }
    UpdateStatement statement(db, "t_invoiceitemdata", "t_invoiceitemdata_id=%t_invoiceitemdata_id");
    // An entry without a variable leaves the stored column as it is, while the insert below has to
    // write NULL.
    if (itemvariable != 0) statement.setInt("t_itemvariable_1", itemvariable);
    statement.setInt("t_invoiceitem_1", item->getId());
    // getValue() and not value, so that a kind can store something other than its raw text, as the
    // choice does for its blank option.
    statement.setString("value", getValue());
    statement.setInt("row", row);
    statement.setInt("t_invoiceitemdata_id", pk);
    return statement.execute(nullptr, true) == SQLITE_OK;
  }
  // Added and deleted again before it was stored: there is no row to remove.
  if (del) return true;
  // The new row's key, read on the same connection, so that a second save updates it.
  Statement statement(db, "insert into t_invoiceitemdata ( t_itemvariable_1, t_invoiceitem_1, value, row ) values ( "
                          "%t_itemvariable_1, %t_invoiceitem_1, %value, %row ); select last_insert_rowid();");
  if (itemvariable != 0)
    statement.setInt("t_itemvariable_1", itemvariable);
  else
    statement.setNULL("t_itemvariable_1");
  statement.setInt("t_invoiceitem_1", item->getId());
  statement.setString("value", getValue());
  statement.setInt("row", row);
  const int key = statement.queryInt(0);
  // SQLite numbers the rows of a fresh table from 1 upward, so 0 or less is taken as a failed
  // insert.
  if (key <= 0) return false;
  pk = key;
  // After a rollback the inserted row is gone; with the key kept, the next save would update a row
  // that does not exist instead of inserting it again.
  AfterCommit::onRollback(db, life, [this]() { pk = 0; });
  return true;
}

bool ItemDataEntry::load(TobrelDatabase* db) {
  InvoiceItem* item = line();
  if (!item) return false;
  Statement statement(db);
  // An unsaved line drawn from a delivery note has no rows of its own yet, so the values come from
  // the source line, invoiceItem. Once the line has an id, its own rows are read.
  const bool takenOver = item->getId() <= 0 && item->sourceType == InvoiceItem::SOURCE_DELIVERY && item->invoiceItem > 0;
  if (takenOver) {
    if (itemvariable == QUANTITY) {
      // For a source row of 10, with 4 taken by issued invoices and 1 given back by storno
      // invoices, the result is 10 - (4 - 1) = 7.
      statement.sql = OPEN_QUANTITY;
      statement.setInt("closed", Invoice::INVOICE);
      statement.setInt("storno", Invoice::STORNO);
    } else if (itemvariable != 0) {
      statement.sql = "select value, 0 from t_invoiceitemdata where t_invoiceitem_1=%t_invoiceitem_1 and "
                      "t_itemvariable_1=%t_itemvariable_1 and row=%row";
    } else {
      statement.sql = "select value, 0 from t_invoiceitemdata where t_invoiceitem_1=%t_invoiceitem_1 and "
                      "t_itemvariable_1 is NULL and row=%row";
    }
    statement.setInt("t_invoiceitem_1", item->invoiceItem);
    // The queries above select 0 as the key, but may return no row at all. A key of the source
    // line must not get in here, or save would update the source's row.
    pk = 0;
  } else {
    statement.sql = itemvariable != 0 ? "select value, t_invoiceitemdata_id from t_invoiceitemdata where "
                                        "t_invoiceitem_1=%t_invoiceitem_1 and t_itemvariable_1=%t_itemvariable_1 and "
                                        "row=%row"
                                      : "select value, t_invoiceitemdata_id from t_invoiceitemdata where "
                                        "t_invoiceitem_1=%t_invoiceitem_1 and t_itemvariable_1 is NULL and row=%row";
    statement.setInt("t_invoiceitem_1", item->getId());
  }
  if (itemvariable != 0) statement.setInt("t_itemvariable_1", itemvariable);
  statement.setInt("row", row);
  DBVL loader(this);
  const bool read = statement.execute(&loader, true) == SQLITE_OK;
  if (item->invoice) item->invoice->lineData = true;
  return read;
}

// The entry stays in the list with its key so that save() can delete the row. A flag of 0 lifts
// the mark but does not bring the value back.
void ItemDataEntry::markForDelete(unsigned char flag) {
  value = FX::FXString();
  del = flag != 0;
}

void ItemDataEntry::setStatus(unsigned int) {}

void ItemDataEntry::check(int lineNumber, ListOfMessage& messages, FX::FXString prefix) {
  InvoiceItem* item = line();
  Invoice* document = item ? item->invoice : nullptr;
  // getValue() makes a blank choice count as missing. On an OPEN_STORNO document nothing is
  // reported; an entry without a document is still checked, with an empty reference in the
  // message.
  if (!getValue().empty() || (document && document->status == Invoice::OPEN_STORNO)) return;
  const FX::FXString reference = document ? document->reference : FX::FXString();
  const FX::FXString text = FX::FXStringFormat(
      mandatory ? gettext("A(z) %d. tételhez rögzíteni kell néhány egyéb adatot!\nMező neve:%s")
                : gettext("A(z) %d. tételhez lehet rögzíteni néhány egyéb adatot!\nMező neve:%s"),
      lineNumber, name.text());
  messages.append(new Message(formatted("%s_ITEMDATAWANTED", prefix), mandatory ? Message::LEVEL_ERROR : Message::LEVEL_WARNING,
                              text, formatted(gettext("Számla: Tételek listája\n[%s]\n"), reference)));
}

FX::FXTableItem* ItemDataEntry::getTableItem() {
  ItemDataEntryTableItem* cell = new ItemDataEntryTableItem(this);
  const FX::FXString shown = getValue();
  cell->FX::FXTableItem::setText(shown);
  // Cell and entry start from the same text even where a kind's getValue() differs from its raw
  // value.
  value = shown;
  return cell;
}

FX::FXString ItemDataEntry::getValue() const { return value; }

void ItemDataEntry::toXml(XMLBuilder::Element* parent) const {
  XMLBuilder::Element* element = parent->createElement("itemdata", XML_NAMESPACE);
  element->setAttribute("row", FX::FXStringVal(row));
  element->setAttribute("name", name);
  element->setTextNode(value);
}

FX::FXString ItemDataEntry::getPrintableText() const { return value; }

FX::FXString ItemDataEntry::toDebugString() const {
  return FX::FXStringFormat("ItemDataEntry@%p: pk: %d, name: %s, itemvariable: %d, type:%d, mandatory:%d, process: %d, "
                            "vvalue:%s, value: %s, row: %d, del: %d ",
                            static_cast<const void*>(this), pk, name.text(), itemvariable, type, mandatory ? 1 : 0,
                            process ? 1 : 0, vvalue.text(), value.text(), row, del ? 1 : 0);
}

FXExt::FXDecimal ItemDataEntry::getQuantity() const {
  const ItemDataList* entries = list();
  return entries ? entries->getQuantityForRow(row) : FXExt::FXDecimal();
}

void ItemDataEntry::onQuantityChanged(const FX::FXString&) {}

ItemDataEntryTableItem::ItemDataEntryTableItem(ItemDataEntry* entry)
    : FX::FXTableItem(FX::FXString(), nullptr, entry) {
  setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
}

void ItemDataEntryTableItem::setText(const FX::FXString& text) {
  FX::FXTableItem::setText(text);
  // The constructor passed the data pointer as an ItemDataEntry*, so the cast back from void* must
  // name that very type.
  if (ItemDataEntry* entry = static_cast<ItemDataEntry*>(getData())) entry->value = text;
}

ItemDataEntry* ItemDataPluginList::getByType(int type, Entity* owner) const {
  for (FX::FXint i = 0; i < no(); i++) {
    if (!(*this)[i]->canHandleType(type)) continue;
    ItemDataEntry* entry = (*this)[i]->clone(owner);
    // A kind may handle several types, and the clone carries the prototype's: asked for -1, a
    // string entry has to be told that it is a quantity.
    entry->type = type;
    return entry;
  }
  return nullptr;
}

}
}
}
