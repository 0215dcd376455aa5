/*
 * Shows a document's payments as an editable table and ties its changes to the invoice window that
 * holds it. setUp() gives the table its columns, and the message map sends row deletion and the
 * enabling of the row commands to this class. The window decides whether rows may be added or
 * deleted.
 */
#include "SettlementListTable.h"

#include "InvoiceDataWindow.h"

#include <libintl.h>

namespace Korvane {

// New rows have only an update entry here; their command goes on to the DBTable map.
FXDEFMAP(SettlementListTable) SettlementListTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, SettlementListTable::onDeleteRow),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, SettlementListTable::isDeleteItemEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_NEWROW, SettlementListTable::isNewItemEnabled),
};

FXIMPLEMENT(SettlementListTable, DBTable, SettlementListTableMap, ARRAYNUMBER(SettlementListTableMap))

SettlementListTable::SettlementListTable(InvoiceDataWindow* window, Invoice* invoice, FX::FXComposite* parent,
                                         FX::FXObject* target, FX::FXSelector selector, FX::FXuint options)
    : DBTable(parent, target, selector, options), window(window), invoice(invoice) {}

void SettlementListTable::setUp() {
  setTableSize(0, COLUMNS);
  struct Column { const char* title; int width; bool left; };
  const Column columns[] = {{"Dátum", 100, true},           {"Összeg", 100, false},   {"Számlaszám", 150, true},
                            {"Számlatulajdonos", 200, true}, {"Közlemény", 200, true}, {"t_invoice_1", 0, false}};
  for (int i = 0; i < COLUMNS; i++) {
    // The last title is a database column name, so it is not translated; its width of 0 hides it.
    setColumnText(i, i == INVOICE ? FX::FXString(columns[i].title) : FX::FXString(gettext(columns[i].title)));
    setColumnWidth(i, columns[i].width);
    if (columns[i].left) setColumnCellJustify(i, FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
  }
  // The first DATE is the column index of this class, the second the column type of DBTable.
  setColumnType(DATE, DBTable::DATE);
}

long SettlementListTable::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  // The rows go first, so that the window's two calls work on the payments that remain.
  deleteSelectedRows();
  window->fillsummaMatrix();
  window->proposeCheckAll();
  return 1;
}

long SettlementListTable::isNewItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, window->getSettlementListEnable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long SettlementListTable::isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, window->getSettlementListEnable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

}
