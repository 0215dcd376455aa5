/*
 * Loads, sums and prepares the settlement rows of the invoice window. An invoice based on a
 * proforma or advance request starts from that base document's rows, which rewriteSettlement()
 * later turns into its own before they are saved. The table is optional, and the methods that
 * touch it test for null first.
 */
#include "InvoiceDataWindow.h"

#include "EditorRules.h"
#include "Invoice.h"
#include "SettlementListTable.h"
#include "SettlementPersister.h"
#include "Statement.h"
#include "Tobrel.h"

namespace Korvane {

void InvoiceDataWindow::setupSettlements() {
  if (!settlementTable) return;
  settlementTable->setUp();
  DataBaseValueLoader* loader = settlementTable->getLoader();
  const int base = invoice->baseStatus;
  if ((base != Invoice::PROFORMA && base != Invoice::ADVANCE_REQUEST) || invoice->isStatusClosed())
    loadSettlementList(loader, true);
  else if (invoice->status == Invoice::OPEN_INVOICE || invoice->status == Invoice::OPEN_ADVANCE)
    loadSettlementList(loader, false);
  // getLoader() leaves the loader to this method, so it is deleted once the rows are in.
  delete loader;
  if (!getSettlementListEnable()) settlementTable->disable();
}

void InvoiceDataWindow::loadSettlementList(DataBaseValueLoader* loader, bool own) {
  if (!settlementTable) return;
  Statement select(database(), "select * from t_settlement where t_invoice_1=%id;");
  // With own false and base id 40 the rows of 40 are read; a base id below 1 falls back to the
  // invoice's own id.
  select.setInt("id", own || invoice->baseInvoiceId < 1 ? invoice->getId() : invoice->baseInvoiceId);
  select.execute(loader, true);
}

FXExt::FXDecimal InvoiceDataWindow::getSettlements() const {
  FXExt::FXDecimal sum(0, 0, 4);
  if (!settlementTable) return sum;
  for (FX::FXint row = 0; row < settlementTable->getNumRows(); row++)
    sum += FXExt::FXDecimal(settlementTable->getItemText(row, SettlementListTable::AMOUNT), 4);
  return sum;
}

FX::FXString InvoiceDataWindow::getLastSettlementDate() const {
  FX::FXString latest;
  if (!settlementTable) return latest;
  for (FX::FXint row = 0; row < settlementTable->getNumRows(); row++) {
    const FX::FXString date = settlementTable->getItemText(row, SettlementListTable::DATE);
    // Dates are compared as text, which follows time only for year-first forms with padded fields.
    if (!date.empty() && date > latest) latest = date;
  }
  return latest;
}

// Stamps the current invoice id into every row; the caller owns the returned persister.
DBTablePersister* InvoiceDataWindow::getSettlementPersister() {
  if (settlementTable) {
    const FX::FXString id = FX::FXStringVal(invoice->getId());
    for (FX::FXint row = settlementTable->getNumRows() - 1; row >= 0; row--)
      settlementTable->setItemText(row, SettlementListTable::INVOICE, id);
  }
  return new SettlementPersister(database());
}

void InvoiceDataWindow::rewriteSettlement() {
  if (!settlementTable) return;
  const FX::FXString id = FX::FXStringVal(invoice->getId());
  for (FX::FXint row = 0; row < settlementTable->getNumRows(); row++) {
    settlementTable->setItemText(row, SettlementListTable::INVOICE, id);
    // Row 0 becomes "-1" and row 1 "-2", replacing the row texts that came with the base
    // document's rows.
    settlementTable->setRowText(row, FX::FXStringFormat("-%d", row + 1));
  }
}

long InvoiceDataWindow::onSettlementChange(FX::FXObject*, FX::FXSelector, void*) {
  fillsummaMatrix();
  checkAll();
  return 1;
}

}
