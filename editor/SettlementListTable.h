/*
 * Declares the payments table of the invoice editor, a DBTable that asks its window whether rows
 * may change and tells it after a deletion.
 */
#ifndef KORVANE_SETTLEMENTLISTTABLE_H
#define KORVANE_SETTLEMENTLISTTABLE_H

#include "DBTable.h"

namespace Korvane {

class Invoice;
class InvoiceDataWindow;

// The payments of a document on the editor's settlements page.
class SettlementListTable : public DBTable {
  FXDECLARE(SettlementListTable)
public:
  // COLUMNS comes last and so counts the six before it; setUp() lists its titles in this order.
  enum { DATE, AMOUNT, ACCOUNT, OWNER, NOTICE, INVOICE, COLUMNS };

  SettlementListTable(InvoiceDataWindow* window, Invoice* invoice, FX::FXComposite* parent, FX::FXObject* target,
                      FX::FXSelector selector, FX::FXuint options = 0);

  // No rows and the six columns.
  void setUp();

  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long isNewItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  // For FOX's object creation by class; window stays null.
  SettlementListTable() {}

private:
  InvoiceDataWindow* window = nullptr;
  Invoice* invoice = nullptr;
};

}

#endif
