/*
 * Carries out the corrections that the invoice editor's check offers, one event object per
 * problem, each created with the pointers and values it needs and run later through execute. The
 * constructors set the menu text, and execute receives the number of the chosen entry, so the
 * order of entries in a constructor and the branches in its execute must match. Page 0 of the
 * editor's switcher holds the document and page 1 the settlements. Partner repairs work on two
 * records: the document's own copy and the catalogue row with the same id. Some repairs change one
 * of them, others both, and several end by asking for a new check or calculation.
 */
#include "InvoiceRepairs.h"

#include "DBComboBox.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "DocumentClock.h"
#include "FXDateInput.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "Partner.h"
#include "SettlementListTable.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <libintl.h>

#include <memory>

namespace Korvane {

namespace {

// Page 0 is the document. A missing editor or switcher leaves the view as it is.
void showDocumentPage(InvoiceDataWindow* editor) {
  if (editor && editor->getSwitcher()) editor->getSwitcher()->setCurrent(0);
}

// Side 0 is the buyer and every other value the seller. The result refers to the invoice's own
// pointer, so callers work on the document's copy and not on a duplicate.
Partner*& copyOf(Invoice* invoice, unsigned side) {
  return side == 0 ? invoice->buyer : invoice->seller;
}

// Builds one tab-separated text with the "please choose" prompt at position 0, so the first entry
// passed in is choice 1, the second choice 2. Reordering the entries changes what the numbers in
// execute mean.
FX::FXString choices(std::initializer_list<const char*> entries) {
  FX::FXString text = gettext("--Kérem válasszon!--");
  for (const char* entry : entries) text += FX::FXString("\t") + gettext(entry);
  return text;
}

// The id the line table shows in a cell of the line's row, else the line's own.
int cellId(InvoiceItemListTable* table, int row, int column, int fallback) {
  // A missing table, a row past the end or a cell without a record counts as 0, and anything not
  // above 0 gives way to the fallback: a cell holding 7 yields 7, a cell holding 0 with fallback 3
  // yields 3. Only the upper bound of the row is tested, so the caller must pass a row that is not
  // negative.
  const DBTableDataItem* record = table && row < table->getNumRows() ? tableRecord(table->getItem(row, column)) : nullptr;
  const int shown = record ? FX::FXIntVal(record->value) : 0;
  return shown > 0 ? shown : fallback;
}

}

void Checker::action() {
  form->proposeCheckAll();
}

ItemlistEvent::ItemlistEvent(InvoiceDataWindow* editor, DBTable* table, int row, int column)
    : DBTableFocusEvent(table, row, column, true), editor(editor) {}

void ItemlistEvent::execute(Message* message, int choice) {
  showDocumentPage(editor);
  if (!table) return;
  // The pair -1, -1 stands for the table as a whole, so there is no cell to select and the base
  // class is not called.
  if (row == -1 && column == -1) {
    table->setFocus();
    return;
  }
  // The table may have changed since the event was created, so the position is tested again here.
  // Outside the table the selection stays put, though the base class still runs.
  if (row >= 0 && row < table->getNumRows() && column >= 0 && column < table->getNumColumns())
    table->setCurrentItem(row, column, FALSE);
  DBTableFocusEvent::execute(message, choice);
}

// The row is passed as -1 because the target is known only at execution, when the last row is
// looked up.
SettlementEvent::SettlementEvent(FX::FXSwitcher* switcher, DBTable* table, const FXExt::FXDecimal& amount,
                                 const FX::FXString& account, const FX::FXString& holder,
                                 const FX::FXString& reference, bool adding)
    : DBTableFocusEvent(table, -1, SettlementListTable::AMOUNT, true),
      switcher(switcher),
      amount(amount),
      account(account),
      holder(holder),
      reference(reference),
      adding(adding) {
  type = adding ? ACTION : FOCUS;
}

void SettlementEvent::execute(Message*, int) {
  if (switcher) switcher->setCurrent(1);
  if (!table) return;
  table->setFocus();
  if (adding) {
    // The table creates the row through its own new-row command, and the values below then go into
    // whichever row is last. With no row at all the method stops.
    table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
    const FX::FXint last = table->getNumRows() - 1;
    if (last < 0) return;
    table->setItemText(last, SettlementListTable::DATE, DocumentClock::today());
    table->setItemText(last, SettlementListTable::AMOUNT, amount.round(2).toString());
    table->setItemText(last, SettlementListTable::ACCOUNT, account);
    table->setItemText(last, SettlementListTable::OWNER, holder);
    table->setItemText(last, SettlementListTable::NOTICE,
                       FX::FXStringFormat(gettext("[%s] - törlesztés"), reference.text()));
    // An open cell editor is closed before the current cell moves. The new editor then starts on
    // the amount, so the user can correct the proposed sum at once.
    table->cancelInput();
    table->setCurrentItem(last, SettlementListTable::AMOUNT, FALSE);
    table->startInput(last, SettlementListTable::AMOUNT);
    return;
  }
  const FX::FXint last = table->getNumRows() - 1;
  if (last < 0) return;
  table->cancelInput();
  table->setCurrentItem(last, column, FALSE);
  table->startInput(last, column);
}

namespace IDWEvents {

DateCorrector::DateCorrector(InvoiceDataWindow* editor, FXExt::FXDateInput* input, const FX::FXString& date)
    : MessageEvent(REPAIR), editor(editor), date(date), input(input) {}

void DateCorrector::execute(Message*, int) {
  showDocumentPage(editor);
  // Works on a local copy with dots for dashes, 2024-03-05 becoming 2024.03.05, and leaves the
  // stored date unchanged.
  FX::FXString shown = date;
  shown.substitute('-', '.');
  if (input) input->setValue(shown, true);
}

FutureDateCorrector::FutureDateCorrector(InvoiceDataWindow* editor, Invoice* invoice)
    : RepairEvent(choices({"Biztosan jövőre vonatkozóan szeretnék számlát kiállítani",
                           "Legyen a kiállítás dátuma az aktuális dátum"}),
                  1),
      editor(editor),
      invoice(invoice) {}

void FutureDateCorrector::execute(Message*, int choice) {
  showDocumentPage(editor);
  // Accepting keeps the future date and only marks it as confirmed; the second choice replaces the
  // date and leaves the mark alone. The prompt itself, choice 0, changes nothing.
  if (choice == 1) invoice->setFutureDate(Invoice::FUTUREDATE_ACCEPTED);
  if (choice == 2) invoice->created = DocumentClock::today();
}

CurrencyCorrector::CurrencyCorrector(InvoiceDataWindow* editor, Invoice* invoice, const FX::FXString& wanted,
                                     DBComboBox* currencyCombo)
    : RepairEvent(choices({"Pénznem változtatása a tételek eltávolításával", "Pénznem megtartása"}), 1),
      editor(editor),
      invoice(invoice),
      wanted(wanted),
      currencyCombo(currencyCombo) {}

void CurrencyCorrector::execute(Message*, int choice) {
  // Keeping the currency only clears the held change and recalculates; lines, rate and combo box
  // stay untouched.
  if (choice == 2) {
    invoice->previousCurrency = FX::FXString();
    editor->calculateAll();
    return;
  }
  if (choice != 1) return;
  if (currencyCombo) {
    const FX::FXint index = currencyCombo->getItemIndexByDataText(wanted);
    // FALSE suppresses the combo box's notification, so selecting the currency here does not start
    // its change handling again. The id is read only after the selection.
    if (index >= 0) currencyCombo->setCurrentItem(index, FALSE);
    invoice->currencyId = FX::FXIntVal(currencyCombo->getDataValue());
  }
  invoice->currency = wanted;
  invoice->setRoundType(static_cast<Tobrel*>(editor->getApp())->getDB());
  // A correction, or a storno with a base invoice, keeps the rate it already has. A rate of 0 is
  // looked up in every case: a correction at 390 stays at 390, one at 0 gets the current rate, and
  // an ordinary document is always looked up anew.
  const bool keepsBaseRate = invoice->status == Invoice::OPEN_CORRECTION ||
                             (invoice->status == Invoice::OPEN_STORNO && invoice->baseInvoiceId > 0);
  if (invoice->currencyRate == 0 || !keepsBaseRate) invoice->currencyRate = invoice->getCurrencyRate(wanted);
  if (invoice->currencyRate > FXExt::FXDecimal(0, 0, 4))
    invoice->currencyRates.replace(wanted.text(), invoice->currencyRate);
  // Positions are collected first, in ascending order, because removing lines during the scan
  // would shift those still to be visited.
  FX::FXArray<int> takenOver;
  for (FX::FXint i = 0; i < invoice->items.no(); i++) {
    const InvoiceItem::ITEM_SOURCE_TYPE source = invoice->items[i]->sourceType;
    if (source == InvoiceItem::SOURCE_ADVANCE || source == InvoiceItem::SOURCE_DELIVERY) takenOver.append(i);
  }
  // Each removal moves the later lines up by one, hence the minus k: positions 1, 3 and 4 are
  // removed as 1, 2 and 2. The second loop applies the same positions to the invoice, so both must
  // start from the full, matching lists.
  for (FX::FXint k = 0; k < takenOver.no(); k++) editor->removeFromList(unsigned(takenOver[k] - k));
  for (FX::FXint k = 0; k < takenOver.no(); k++) invoice->removeInvoiceItem(takenOver[k] - k);
  invoice->previousCurrency = FX::FXString();
  editor->calculateAll();
}

// The limited form offers only loading the stored data, which is still choice 1, so execute needs
// no separate case for it.
ActorCorrector::ActorCorrector(InvoiceDataWindow* editor, Invoice* invoice, int side, TobrelDatabase* db, bool limited)
    : RepairEvent(limited ? choices({"Elmentett adatok betöltése"})
                          : choices({"Elmentett adatok betöltése", "Új adatok rámentése a jelenleg tárolt adatokra",
                                     "Mentés új ügyfélként"}),
                  1),
      editor(editor),
      invoice(invoice),
      side(side),
      db(db) {}

void ActorCorrector::execute(Message*, int choice) {
  showDocumentPage(editor);
  Partner* copy = copyOf(invoice, unsigned(side));
  if (choice == 1) {
    Partner stored(copy->getId());
    stored.load(db);
    copy->copy(&stored);
  } else if (choice == 2) {
    if (copy->getId() <= 0) return;
    Partner stored(copy->getId());
    stored.load(db);
    // The merge runs on a clone, so the document's copy keeps its contents while the result goes
    // to the catalogue. A copy without a catalogue id has nothing to merge with and was turned
    // away above.
    std::unique_ptr<Partner> merged(copy->clone());
    merged->merge(&stored);
    merged->save(db);
  } else if (choice == 3) {
    std::unique_ptr<Partner> added(copy->clone());
    // The id -1 marks the clone as a new partner. The id it has after saving goes back to the
    // document's copy, which links the two.
    added->setId(-1);
    added->save(db);
    copy->setId(added->getId());
  }
}

ActorInserter::ActorInserter(InvoiceDataWindow* editor, Invoice* invoice, int side, TobrelDatabase* db)
    : RepairEvent(), editor(editor), invoice(invoice), side(side), db(db) {}

void ActorInserter::execute(Message*, int) {
  showDocumentPage(editor);
  Partner* copy = copyOf(invoice, unsigned(side));
  std::unique_ptr<Partner> added(copy->clone());
  // Cleaning touches only the clone meant for the catalogue; the document's copy takes over the
  // new id and nothing else.
  added->cleanData();
  added->setId(-1);
  added->save(db);
  copy->setId(added->getId());
}

ActorTypeAndPaymentCorrector::ActorTypeAndPaymentCorrector(InvoiceDataWindow* editor, Invoice* invoice, unsigned side,
                                                           TobrelDatabase* db, unsigned what)
    : RepairEvent(), editor(editor), invoice(invoice), side(side), db(db), what(what) {}

void ActorTypeAndPaymentCorrector::execute(Message*, int) {
  showDocumentPage(editor);
  Partner* copy = copyOf(invoice, side);
  // Without a catalogue id no case runs, not even the name change, but the check at the end is
  // still proposed.
  if (copy->getId() > 0) {
    const char* role = nullptr;
    switch (what) {
      case PAYMENT:
        if (invoice->paymentId >= 1) {
          Statement update(db, "update t_partner set t_payment_1=%payment where t_partner_id=%pid;");
          update.setInt("payment", invoice->paymentId);
          update.setInt("pid", copy->getId());
          update.execute(nullptr, true);
        }
        break;
      case BUYER: role = "update t_partner set buyer=1 where t_partner_id=%aid;"; break;
      case CONTRACTOR: role = "update t_partner set contractor=1 where t_partner_id=%aid;"; break;
      case ENTREPRENEUR:
        // This role is set on the document's copy as well as in the catalogue, unlike buyer and
        // contractor, which only update the row.
        copy->entrepreneur = 1;
        role = "update t_partner set entrepreneur=1 where t_partner_id=%aid;";
        break;
      case ENTREPRENEUR_NAME:
        // Changes the name on the document's copy only, and only where the copy permits it; the
        // catalogue name is not written.
        if (copy->isChangeAllowed(&copy->name)) {
          copy->name += gettext(" egyéni vállalkozó");
          copy->lock(&copy->name);
        }
        break;
      default: break;
    }
    // Shared by the three role cases; the payment case runs its own statement and leaves role
    // null.
    if (role) {
      Statement update(db, role);
      update.setInt("aid", copy->getId());
      update.execute(nullptr, true);
    }
  }
  editor->proposeCheckAll();
}

ActorEutaxAndCountryCorrector::ActorEutaxAndCountryCorrector(InvoiceDataWindow* editor, Invoice* invoice,
                                                             unsigned side, TobrelDatabase* db)
    : RepairEvent(), editor(editor), invoice(invoice), side(side), db(db) {}

void ActorEutaxAndCountryCorrector::execute(Message*, int) {
  showDocumentPage(editor);
  Partner* copy = copyOf(invoice, side);
  FX::FXString prefix = copy->eutaxnr.left(2);
  prefix.upper();
  // Greek EU tax numbers begin with EL while the country code is GR, so el123 gives EL and then
  // GR. Other prefixes are used as they are.
  if (prefix == "EL") prefix = "GR";
  const int country = Partner::detectCountryId(FX::FXString(), prefix, db);
  // Code, id and name are set together so that they describe the same country. The database is
  // used for lookups here, and the catalogue partner is not updated.
  copy->countrycode = prefix;
  copy->t_country_1 = country;
  copy->countryname = Invoice::getCountry2Id(db, country);
  editor->proposeCheckAll();
}

ItemCorrector::ItemCorrector(InvoiceDataWindow* editor, Invoice* invoice, InvoiceItemListTable* table, int line,
                             TobrelDatabase* db)
    : RepairEvent(choices({"Új termék felvétele", "Új szolgáltatás felvétele"}), 1),
      editor(editor),
      invoice(invoice),
      table(table),
      line(line),
      db(db) {}

void ItemCorrector::execute(Message*, int choice) {
  showDocumentPage(editor);
  if (line < 0 || line >= invoice->items.no()) return;
  InvoiceItem* item = invoice->items[line];
  if (choice == 1 || choice == 2) {
    const bool product = choice == 1;
    const char* tableName = product ? "t_product" : "t_service";
    // The id is drawn before the insert because the line needs it afterwards as its catalogue
    // reference.
    const int id = db->getNextSeqValue(tableName);
    InsertStatement insert(db, tableName);
    insert.setInt(product ? "t_product_id" : "t_service_id", id);
    insert.setString("name", item->name);
    insert.setDouble("price", item->itemPrice.toString());
    insert.setString(product ? "vtsz" : "szj", item->vtsz);
    // Unit and VAT rate come from the table cell when it shows an id, otherwise from the line, so
    // a choice visible in the table takes precedence.
    insert.setInt("t_measure_1", cellId(table, line, InvoiceItemListTable::UNIT, item->measurementId));
    insert.setInt("t_vatrate_1", cellId(table, line, InvoiceItemListTable::VAT, item->vatId));
    insert.setInt("active", 1);
    insert.setInt(product ? "minstock" : "vat46", 0);
    insert.setInt("t_currency_1", invoice->currencyId);
    // The line is linked to the catalogue only after a successful insert; on failure its type, id
    // and prices stay as they were.
    if (id > 0 && insert.execute(nullptr, true) == 0) {
      item->itemType = product ? InvoiceItem::ITEM_PRODUCT : InvoiceItem::ITEM_SERVICE;
      item->catalogueId = id;
      // An existing base price is kept with its currency, and only a zero one is filled from the
      // line. The original price below is overwritten every time.
      if (item->basePrice == 0) {
        item->basePrice = item->itemPrice;
        item->basePriceCurrency = invoice->currency;
      }
      item->origPrice = item->itemPrice;
      item->origCurrency = invoice->currency;
    }
  }
  editor->setItemVisibility(line);
}

}

}
