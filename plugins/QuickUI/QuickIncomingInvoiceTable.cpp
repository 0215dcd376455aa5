/*
 * Keeps the intake's table and the document's lines in step. Adding a row appends a line, and
 * deleting rows removes the lines with the same numbers, so that row i and line i stay a pair; the
 * owning window relies on this when it carries edits over. The table also owns the list of groups,
 * which its group cells share.
 */
#include "QuickIncomingInvoiceTable.h"

#include "DBTableItem.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "QuickIntake.h"
#include "Tobrel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace QuickUI {
namespace UI {

// onDeleteRow() needs no entry here, as it overrides a virtual method of DBTable.
FXDEFMAP(QuickIncomingInvoiceTable) QuickIncomingInvoiceTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_NEWROW, QuickIncomingInvoiceTable::onNewItem),
  FXMAPFUNC(FX::SEL_CLICKED, 0, QuickIncomingInvoiceTable::onClicked),
};

FXIMPLEMENT(QuickIncomingInvoiceTable, DBTable, QuickIncomingInvoiceTableMap, ARRAYNUMBER(QuickIncomingInvoiceTableMap))

QuickIncomingInvoiceTable::QuickIncomingInvoiceTable(FX::FXComposite* parent, Invoice* document, FX::FXObject* target,
                                                     FX::FXSelector selector, FX::FXuint options)
    : DBTable(parent, target, selector, options), document(document) {}

QuickIncomingInvoiceTable::~QuickIncomingInvoiceTable() {
  // The list holds plain pointers and does not delete its objects itself.
  for (FX::FXint i = 0; i < groups.no(); i++) delete groups[i];
}

// The groups are appended, so a second call would list each of them twice.
void QuickIncomingInvoiceTable::loadProductGroupItems(TobrelDatabase* db) { QuickIntake::loadGroups(db, groups); }

int QuickIncomingInvoiceTable::loadProductGroupForProduct(int id) {
  return QuickIntake::groupOfProduct(static_cast<Tobrel*>(getApp())->getDB(), id);
}

void QuickIncomingInvoiceTable::setGroup(int row, int id) {
  // The id is kept as text in the cell's record: setGroup(2, 7) stores "7", and getGroup(2) turns
  // it back into 7.
  ProductGroupTableItem* cell = new ProductGroupTableItem("", nullptr, new DBTableDataItem("", FX::FXStringVal(id)), &groups);
  cell->setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
  setItem(row, GROUP, cell, FALSE);
}

int QuickIncomingInvoiceTable::getGroup(int row) const {
  const DBTableDataItem* record = tableRecord(getItem(row, GROUP));
  return record ? int(strtol(record->value.text(), nullptr, 10)) : 0;
}

long QuickIncomingInvoiceTable::onNewItem(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXint before = getNumRows();
  DBTable::onAddRow(sender, selector, data);
  // When the base class added no row, no line may be added either, or the pairs would shift.
  if (getNumRows() <= before) return 1;
  InvoiceItem* line = new InvoiceItem(document);
  line->catalogueId = -1;
  line->sourceType = InvoiceItem::SOURCE_ENTERED;
  document->addInvoiceItem(line);
  setGroup(getNumRows() - 1, 0);
  document->calculate();
  return 1;
}

long QuickIncomingInvoiceTable::onClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The first row is made before the base class handles the click.
  if (getNumRows() == 0) onNewItem(this, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  return FX::FXTable::onClicked(sender, selector, data);
}

long QuickIncomingInvoiceTable::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  std::vector<FX::FXint> removed;
  deleteSelectedRows([&removed](FX::FXint row) {
    removed.push_back(row);
    return true;
  });
  std::sort(removed.begin(), removed.end());
  for (auto row = removed.rbegin(); row != removed.rend(); ++row)
    if (*row < document->items.no()) document->removeInvoiceItem(*row);
  document->calculate();
  return 1;
}

}
}
}
}
