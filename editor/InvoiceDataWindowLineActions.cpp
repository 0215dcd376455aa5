/*
 * Carries out the line table's menu commands and answers the GUI update requests that enable, show
 * or check their entries. The decisions come from LineActions; the handlers apply them to the
 * invoice and bring the table back in step. Invoice lines and table rows are parallel lists
 * matched by index, so a command that drops lines must drop the same rows before new ones are
 * appended. Commands that change lines or the tax direction end in calculateAll, which refreshes
 * the amounts.
 */
#include "InvoiceDataWindow.h"

#include "EditorRules.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "InvoiceItemListTable.h"
#include "LineActions.h"
#include "Partner.h"
#include "PricingEnumerator.h"
#include "Tobrel.h"

#include <cfloat>
#include <libintl.h>

namespace Korvane {

namespace {

// Replies to a GUI update in the FOX way, by sending the asking widget an ID_ENABLE or ID_DISABLE
// command. A null sender is ignored, as in showEntry.
void enableEntry(FX::FXObject* sender, FX::FXObject* window, bool enabled) {
  if (sender) sender->handle(window, FXSEL(FX::SEL_COMMAND, enabled ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE),
                             nullptr);
}

void showEntry(FX::FXObject* sender, FX::FXObject* window, bool shown) {
  if (sender) sender->handle(window, FXSEL(FX::SEL_COMMAND, shown ? FX::FXWindow::ID_SHOW : FX::FXWindow::ID_HIDE),
                             nullptr);
}

}

// The indexes count rows as they stood before the removal and must be ascending. Each deletion
// moves the later rows up by one, so k is subtracted: 2, 5, 6 deletes row 2, then 4, then 4 again.
void InvoiceDataWindow::removeRows(const FX::FXArray<int>& indexes) {
  for (FX::FXint k = 0; k < indexes.no(); k++) removeFromList(unsigned(indexes[k] - k));
}

// Rows are appended without a check for existing ones, so the old rows of this source must be gone
// first. Both take-over commands see to that with clearInvoiceItems and removeRows.
void InvoiceDataWindow::addInvoiceItemsWithSourceType(InvoiceItem::ITEM_SOURCE_TYPE source) {
  for (FX::FXint i = 0; i < invoice->items.no(); i++) {
    InvoiceItem* line = invoice->items[i];
    if (line->sourceType == source && line->quantity > FXExt::FXDecimal(0, 0, 4)) addItemRow(line);
  }
  setItemsVisibility();
}

bool InvoiceDataWindow::deliveryMenuItemEnabled() const {
  return LineActions::deliveryTakeOverEnabled(*invoice);
}

long InvoiceDataWindow::isAddItemsFromDeliveryEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  enableEntry(sender, this, deliveryMenuItemEnabled());
  return 1;
}

long InvoiceDataWindow::isAddItemsFromAdvanceEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  enableEntry(sender, this, LineActions::advanceTakeOverEnabled(*invoice));
  return 1;
}

// Replaces the delivery lines rather than adding to them: the old lines and their rows go first,
// then the current ones are loaded. If the load finds nothing, the old lines are still gone and
// the user gets the explanatory message.
long InvoiceDataWindow::onAddItemsFromDelivery(FX::FXObject*, FX::FXSelector, void*) {
  getApp()->beginWaitCursor();
  // On an incoming invoice the other party is the seller, so the deliveries are looked up for that
  // side.
  const Partner* partner = invoice->status == Invoice::OPEN_INCOMING ? invoice->seller : invoice->buyer;
  int added = 0;
  // Without a stored partner and a currency the lines stay untouched; added remains 0, which leads
  // to the message below.
  if (partner->getId() > 0 && invoice->currencyId > 0) {
    removeRows(invoice->clearInvoiceItems(InvoiceItem::SOURCE_DELIVERY));
    added = invoice->loadDeliveryInvoiceItems(database());
    addInvoiceItemsWithSourceType(InvoiceItem::SOURCE_DELIVERY);
    calculateAll();
  }
  // The wait cursor has to end before the modal prompt, or it would stay on while the user reads.
  getApp()->endWaitCursor();
  if (added > 0) return 1;
  FXExt::FXPrompt::information(this, FX::MBOX_OK, gettext("Tételek hozzáadása szállítólevelek alapján"), "%s",
                               LineActions::noDeliveryText(*invoice).text());
  return 1;
}

long InvoiceDataWindow::onAddItemsFromAdvance(FX::FXObject*, FX::FXSelector, void*) {
  getApp()->beginWaitCursor();
  int added = 0;
  if (invoice->buyer->getId() > 0 && invoice->currencyId > 0) {
    // The rows of the lines the document removes, whether or not they still name their advance.
    removeRows(invoice->clearInvoiceItems(InvoiceItem::SOURCE_ADVANCE));
    added = invoice->loadAdvanceInvoiceItems(database());
    // A correction can also gain lines from this second call; they count as added, so the message
    // is held back even if the first load returned 0.
    if (invoice->status == Invoice::OPEN_CORRECTION) added += invoice->addCorrigatedAdvanceItems(database());
    addInvoiceItemsWithSourceType(InvoiceItem::SOURCE_ADVANCE);
    calculateAll();
  }
  getApp()->endWaitCursor();
  if (added > 0) return 1;
  FXExt::FXPrompt::information(this, FX::MBOX_OK, gettext("Tételek hozzáadása előlegszámlák alapján"), "%s",
                               LineActions::noAdvanceText(*invoice).text());
  return 1;
}

long InvoiceDataWindow::onResetItemPriceClicked(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint row = itemTable->getCurrentRow();
  if (row < 0 || row >= invoice->items.no()) return 1;
  // The row is recalculated when resetPrice reports a change, whereas the totals are refreshed
  // either way.
  if (LineActions::resetPrice(*invoice, *invoice->items[row])) calculate(row);
  calculateAll();
  return 1;
}

long InvoiceDataWindow::isResetItemPriceEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  const FX::FXint row = itemTable->getCurrentRow();
  if (row < 0) return 1;
  // A table row past the last invoice line has no item type, so -1 is passed to the rule instead
  // of reading beyond the list.
  const int itemType = row < invoice->items.no() ? invoice->items[row]->itemType : -1;
  showEntry(sender, this, LineActions::priceEntriesShown(invoice->status, itemType));
  return 1;
}

long InvoiceDataWindow::onEnableAllowanceClicked(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXint row = itemTable->getCurrentRow();
  if (row < 0 || row >= invoice->items.no()) return 1;
  // FOX passes the new check state in the data pointer: null means unchecked.
  LineActions::enableAllowance(*invoice, *invoice->items[row], data != nullptr);
  calculateAll();
  return 1;
}

long InvoiceDataWindow::isEnableAllowanceEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  const FX::FXint row = itemTable->getCurrentRow();
  if (row >= 0) {
    const bool line = row < invoice->items.no();
    showEntry(sender, this, LineActions::priceEntriesShown(invoice->status, line ? invoice->items[row]->itemType : -1));
    if (line && sender) {
      // The check mark mirrors the line's price type: set for anything but PRICE_FIXED.
      const bool open = invoice->items[row]->priceType != InvoiceItem::PRICE_FIXED;
      sender->handle(this, FXSEL(FX::SEL_COMMAND, open ? FX::FXWindow::ID_CHECK : FX::FXWindow::ID_UNCHECK), nullptr);
    }
  }
  // Must stay after the row-based reply, because it overrides it: with no pricing module the entry
  // is hidden whatever the line allows.
  if (!pricing || pricing->count() == 0) showEntry(sender, this, false);
  return 1;
}

long InvoiceDataWindow::onSetItemAllowance(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXdouble percentage = 0;
  // The limits span the whole double range, so negative percentages also reach allowanceFactor.
  // Cancelling leaves the lines as they are.
  if (!FX::FXInputDialog::getReal(percentage, this, gettext("Tételhez tartozó kedvezmény"),
                                  gettext("Kérem, adja meg a kedvezmény (%-ban kifejezett) mértékét:"), nullptr, -DBL_MAX,
                                  DBL_MAX))
    return 1;
  const FXExt::FXDecimal factor = LineActions::allowanceFactor(percentage);
  // Starts at the last row that has both a table row and an invoice line: with 5 rows and 4 lines
  // that is row 3. With either list empty it starts at -1 and the loop does not run.
  for (FX::FXint row = (itemTable->getNumRows() < invoice->items.no() ? itemTable->getNumRows() : invoice->items.no()) - 1; row >= 0; row--) {
    if (itemTable->isRowSelected(row) && LineActions::applyAllowance(*invoice, *invoice->items[row], factor))
      calculate(row);
  }
  calculateAll();
  return 1;
}

long InvoiceDataWindow::isSetItemAllowanceEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  enableEntry(sender, this, getItemCommentEnable());
  return 1;
}

long InvoiceDataWindow::onSetReverseVat(FX::FXObject*, FX::FXSelector, void* data) {
  const bool on = data != nullptr;
  if (on && LineActions::reverseChargeAsks(*invoice)) {
    const FX::FXuint answer = FXExt::FXPrompt::question(
        this, FX::MBOX_YES_NO, gettext("Fordított ÁFA beállítása  (figyelmeztetés)"), "%s",
        gettext("Biztosan megváltoztatja az adózás irányát?\n\nAmennyiben \"Igen\"-t válaszol, a hivatkozott "
                "szállítóleve(lek)ből/előleg(ek)ből beillesztett tételek törlésre kerülnek!\n\nIgen:         az adózás "
                "iránya megváltozik, a hivatkozott szállítóleve(lek)ből/előleg(ek)ből beillesztett tételek törlésre "
                "kerülnek!\nNem:        az adózás iránya nem változik\n"));
    if (answer == FX::MBOX_CLICKED_YES) {
      // Each clear returns indexes that fit the table at that moment, so its rows must be removed
      // before the next clear runs.
      removeRows(invoice->clearInvoiceItems(InvoiceItem::SOURCE_ADVANCE));
      removeRows(invoice->clearInvoiceItems(InvoiceItem::SOURCE_DELIVERY));
      invoice->novat = Invoice::NOVAT_REVERSE_CHARGE;
    } else if (answer == FX::MBOX_CLICKED_NO) {
      // The check box has already switched itself on by the time this handler runs, so a No has to
      // switch it back to match novat.
      reverseChargeCheck->setCheck(FALSE);
      invoice->novat = Invoice::NOVAT_NORMAL;
    } else {
      invoice->novat = Invoice::NOVAT_REVERSE_CHARGE;
    }
  } else {
    invoice->novat = on ? Invoice::NOVAT_REVERSE_CHARGE : Invoice::NOVAT_NORMAL;
  }
  proposeCheckAll();
  partnerChanged = true;
  calculateAll();
  return 1;
}

}
