/*
 * Carries out what ends or outputs a document: OK, Cancel, printing, deletion, revoking a delivery
 * note and XML export. Each database change runs in a DBTransaction whose commit is the last step
 * before the window closes, and a failure returns 1 with the window still open.
 * onOkButtonClicked() is the centre: it checks, asks, stores through saveDocument(), prints and
 * commits, and Cancel can lead into it. SavingRules decides which question to ask and which path
 * an answer selects. The shared flag keepForEditing tells the save whether the document keeps its
 * open status.
 */
#include "InvoiceDataWindow.h"

#include "DBTable.h"
#include "DBTransaction.h"
#include "EditorRules.h"
#include "FXArrayCopy.h"
#include "FXCheckedFileStream.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "InvoiceItemListTable.h"
#include "InvoiceTranslator.h"
#include "NrOfCopyConfirmation.h"
#include "PrintableInvoiceDialog.h"
#include "PrinterConfirmation.h"
#include "SavingRules.h"
#include "SettlementListTable.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "XMLBuilder.h"

#include <libintl.h>

#include <memory>

namespace Korvane {

namespace {

// The text goes in as an argument of "%s", so a percent sign in it is not read as a format. A kind
// without a case of its own is shown as a question; the result is the code of the clicked button.
FX::FXuint ask(FX::FXWindow* owner, const SavingRules::Question& question) {
  switch (question.kind) {
    case FXExt::FXPrompt::Warning:
      return FXExt::FXPrompt::warning(owner, question.buttons, question.caption.text(), "%s", question.text.text());
    case FXExt::FXPrompt::Error:
      return FXExt::FXPrompt::error(owner, question.buttons, question.caption.text(), "%s", question.text.text());
    case FXExt::FXPrompt::Information:
      return FXExt::FXPrompt::information(owner, question.buttons, question.caption.text(), "%s",
                                          question.text.text());
    default:
      return FXExt::FXPrompt::question(owner, question.buttons, question.caption.text(), "%s", question.text.text());
  }
}

void saveFailed(FX::FXWindow* owner, const char* text) {
  FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext("Számla mentése (hiba)"), "%s", text);
}

const char* notSaved() {
  return gettext("A számla mentése nem sikerült, ezért nem került kiállításra és nyomtatásra.\nAz adatbázis nem "
                 "változott; a számla tovább szerkeszthető.");
}

// The first settlement row whose amount reads as no number, -1 when every
// one does: such a row would be stored as a text in place of the amount.
int unreadableAmount(const SettlementListTable* table) {
  // A null table ends the loop at once and gives -1.
  for (FX::FXint row = 0; table && row < table->getNumRows(); row++) {
    const FX::FXString text = Invoice::unformatNumber(table->getItemText(row, SettlementListTable::AMOUNT));
    FX::FXint at = text.length() > 0 && text[0] == '-' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < text.length(); at++) {
      if (text[at] >= '0' && text[at] <= '9') digits = true;
      else if (text[at] == '.' && !point) point = true;
      else break;
    }
    // Accepted is an optional minus, then digits with at most one point. "-12.5" and ".5" pass; an
    // empty text and "-" fail for want of a digit; "1.2.3" stops at its second point, at 3 of 5
    // characters, and fails.
    if (!digits || at < text.length()) return row;
  }
  return -1;
}

// Every amount is written as the number it reads as (blanks dropped, a
// comma for the point), or, when one reads as none, nothing is written.
bool settlementsReadable(FX::FXWindow* owner, SettlementListTable* table) {
  // Both callers test the table pointer first and must go on doing so: a null table would give -1
  // here and then be dereferenced. Nothing is rewritten until every row has passed.
  const int row = unreadableAmount(table);
  if (row < 0) {
    for (FX::FXint i = 0; i < table->getNumRows(); i++)
      table->setItemText(i, SettlementListTable::AMOUNT,
                         Invoice::unformatNumber(table->getItemText(i, SettlementListTable::AMOUNT)));
    return true;
  }
  // Rows count from 0 but the message counts from 1, so row 0 is reported as 1. It quotes the text
  // as typed, not the unformatted one.
  FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext("Kiegyenlítések (hiba)"),
                         gettext("A(z) %d. kiegyenlítés összege nem szám: \"%s\"\nKérem, javítsa ki, mielőtt menti!"),
                         row + 1, table->getItemText(row, SettlementListTable::AMOUNT).text());
  return false;
}

// What the OK flow and the save change in the document, put back when the
// unit fails: a save whose unit is undone has stored nothing.
struct BeforeSave {
  Invoice::STATUS_TYPE status;
  FX::FXString comment;
  FX::FXArray<int> deletedItemIds;
  FX::FXbool settlementsByCaller;
  Invoice::SavedState saved;

  // The copies are taken here, so the object has to be built before saveDocument() touches the
  // invoice.
  explicit BeforeSave(Invoice& document)
      : status(document.status),
        comment(document.comment),
        settlementsByCaller(document.settlementsByCaller),
        saved(document) {
    FXExt::assignArray(deletedItemIds, document.deletedItemIds);
  }
  // Must get the same document as the constructor, since saved.restore() takes no argument of its
  // own.
  void restore(Invoice& document) {
    document.status = status;
    document.comment = comment;
    FXExt::assignArray(document.deletedItemIds, deletedItemIds);
    document.settlementsByCaller = settlementsByCaller;
    saved.restore();
  }
};

}

// The table must not be null. getSettlementPersister() first writes the invoice id into the rows,
// so a new invoice has to be stored before this runs.
bool InvoiceDataWindow::saveSettlements() {
  std::unique_ptr<DBTablePersister> persister(getSettlementPersister());
  return settlementTable->saveToDB(persister.get());
}

// Runs inside the caller's transaction and changes the invoice in memory as it goes. On false the
// caller has to drop the transaction and put the invoice back through BeforeSave.
bool InvoiceDataWindow::saveDocument() {
  TobrelDatabase* db = database();
  // find() gives a negative position when the reference is absent; a comment that already holds it
  // is left alone, so a repeated save does not add the note twice.
  if (needBaseReference() && invoice->comment.find(invoice->baseReference) < 0)
    invoice->comment = baseNote + " " + invoice->comment;
  // A document kept for editing retains its open status; otherwise the status becomes the one
  // getStatus4Save() maps it to.
  if (!keepForEditing) invoice->setStatus(Invoice::getStatus4Save(invoice->status));
  FX::FXArray<int> removed;
  for (int id : itemTable->getDeletedLineIds()) removed.append(id);
  invoice->deleteItems(removed);
  if (settlementTable) invoice->settlementsByCaller = true;
  // The invoice is stored ahead of its settlements because their rows take its id.
  if (!invoice->store(db)) return false;
  // A kept document writes no settlement rows unless it is an open advance invoice: a kept
  // OPEN_INVOICE skips this block, a kept OPEN_ADVANCE enters it.
  if (settlementTable && (!keepForEditing || invoice->status == Invoice::OPEN_ADVANCE)) {
    // These rows may have been loaded from the base document, so they are first turned into rows
    // of this invoice.
    if (invoice->baseStatus == Invoice::PROFORMA || invoice->baseStatus == Invoice::ADVANCE_REQUEST)
      rewriteSettlement();
    if (!saveSettlements()) return false;
  }
  return true;
}

long InvoiceDataWindow::onOkButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  if (isPartnerCheckRunning()) return 1;
  TobrelDatabase* db = database();
  TobrelSettings* settings = application()->settings;

  // On a closed document OK saves nothing but the settlements; without a settlement table it just
  // closes the window.
  if (invoice->isStatusClosed()) {
    if (settlementTable) {
      if (!settlementsReadable(this, settlementTable)) return 1;
      invoice->settlementsByCaller = true;
      std::unique_ptr<DBTransaction> unit(db->tx(""));
      if (!unit->isStarted() || !saveSettlements()) {
        // Ends the transaction before the modal box opens, so that it does not stay open until the
        // user answers.
        unit.reset();
        saveFailed(this, gettext("A kiegyenlítések mentése nem sikerült, az adatbázis nem változott."));
        return 1;
      }
      // The follow-up of a proforma or an advance request runs in the same transaction as its
      // settlements, ahead of the commit.
      if (invoice->status == Invoice::PROFORMA) callProforma();
      if (invoice->status == Invoice::ADVANCE_REQUEST) callAdvanceRequest();
      if (!unit->commit()) {
        saveFailed(this, gettext("A kiegyenlítések mentése nem sikerült, az adatbázis nem változott."));
        return 1;
      }
    }
    return onClose();
  }

  if (SavingRules::checkedOnOk(invoice->status, keepForEditing)) {
    const int result = checkAll();
    SavingRules::Question question;
    // Stays 0 when the check leads to no question; okPath() then decides with that value.
    FX::FXuint answer = 0;
    if (SavingRules::okQuestion(result, invoice->status, question)) answer = ask(this, question);
    switch (SavingRules::okPath(result, invoice->status, answer)) {
      // The save goes on, but the document stays open for editing.
      case SavingRules::OK_KEEP_AND_GO_ON: keepForEditing = true; break;
      case SavingRules::OK_CLOSE_WITHOUT_SAVING: return onClose();
      case SavingRules::OK_BACK_TO_EDITING: return 1;
      case SavingRules::OK_GO_ON: break;
    }
  }

  if (settlementTable && !settlementsReadable(this, settlementTable)) {
    // Cleared here and on the two failed-save exits below; otherwise a choice to keep the document
    // open would carry over to the next click on OK.
    keepForEditing = false;
    return 1;
  }
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  invoice->setTranslator(languages[selectedLanguage]);
  // Taken immediately before saveDocument(), the first step that changes what it holds.
  BeforeSave before(*invoice);
  if (!unit->isStarted() || !saveDocument()) {
    // The transaction goes first, then the invoice in memory, so both are back at the state before
    // the save when the message appears.
    unit.reset();
    before.restore(*invoice);
    keepForEditing = false;
    saveFailed(this, notSaved());
    return 1;
  }
  // The stored document's own number, not its draft reference, while it prints.
  setTitle(getName());
  // Without settings the plan is told not to print incoming invoices but to print proformas;
  // print() itself still returns at once in that case.
  const SavingRules::PrintPlan plan =
      SavingRules::printPlan(invoice->status, settings && settings->PrintIncomingInvoice->getValue(),
                             !settings || settings->PrintProForma->getValue());
  if (plan.print) {
    // print() runs while the transaction is still open, its dialogs included; the commit follows
    // when it returns.
    invoice->origin = plan.mode;
    print();
  }
  if (!unit->commit()) {
    before.restore(*invoice);
    // The title was set from the stored document above, so it is set again after the invoice is
    // restored.
    setTitle(getName());
    keepForEditing = false;
    saveFailed(this, notSaved());
    return 1;
  }
  return onClose();
}

// Closes, goes back to editing or runs the OK flow, as cancelPath() decides from status and
// answer. onOkButtonClicked() ignores its arguments, hence the 0 and null.
long InvoiceDataWindow::onCancelButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  if (isPartnerCheckRunning()) return 1;
  const bool closed = invoice->isStatusClosed();
  SavingRules::Question question;
  FX::FXuint answer = 0;
  if (SavingRules::cancelQuestion(invoice->status, closed, question)) answer = ask(this, question);
  switch (SavingRules::cancelPath(invoice->status, closed, answer)) {
    case SavingRules::CANCEL_CLOSE: return onClose();
    case SavingRules::CANCEL_RUN_OK: return onOkButtonClicked(this, 0, nullptr);
    case SavingRules::CANCEL_KEEP_AND_RUN_OK:
      // Has to be set before the OK flow starts, which reads it for the check and for the status
      // to store.
      keepForEditing = true;
      return onOkButtonClicked(this, 0, nullptr);
    case SavingRules::CANCEL_BACK_TO_EDITING: return 1;
  }
  return 1;
}

// Needs settings; without them nothing is printed. The invoice must already have its translator
// and origin, which the OK flow sets.
void InvoiceDataWindow::print() {
  TobrelSettings* settings = application()->settings;
  if (!settings) return;
  invoice->copies = settings->NrOfCopies->getValue();
  if (settings->ConfirmPrinter->getValue()) {
    PrinterConfirmation prompt(this, settings->DefaultPrinter);
    prompt.execute(FX::PLACEMENT_CURSOR);
  }
  const bool offer = SavingRules::isOffer(invoice->status);
  FX::FXint offerCopies = 1;
  // This count stands when the prompt below is switched off.
  invoice->copies = SavingRules::copiesBeforePrompt(invoice->status, invoice->copies);
  if (settings->ConfirmNrOfCopies->getValue()) {
    NrOfCopyConfirmation prompt(this);
    if (offer) {
      // An offer is counted in a local variable that starts at 1, so the answer does not alter the
      // setting. For other documents the prompt edits the setting itself, which is read back
      // below.
      prompt.setNumberOfCopiesDataTarget(new FX::FXDataTarget(offerCopies));
      prompt.showSaveSelection(false);
    } else {
      prompt.setNumberOfCopiesDataTarget(settings->NrOfCopies->getDataTarget());
    }
    prompt.execute(FX::PLACEMENT_CURSOR);
    invoice->copies = offer ? offerCopies : settings->NrOfCopies->getValue();
  }
  PrintableInvoiceDialog dialog(this);
  dialog.setInvoice(invoice);
  if (settings->ShowPreview->getValue()) {
    // The preview shows OK and hides the print button, because printing follows below anyway.
    dialog.showOK();
    dialog.hidePrint();
    dialog.execute(FX::PLACEMENT_MAXIMIZED);
  } else {
    // A dialog that is not executed still needs create() for its window resources before it
    // prints.
    dialog.create();
  }
  Printing::CopyData::release(dialog.printDocument());
  dialog.executeScript();
}

// Shows the invoice as it stands, without storing it. The buttons are the reverse of print(): here
// the user prints from the dialog, so print is shown and OK hidden.
long InvoiceDataWindow::onPrintPreview(FX::FXObject*, FX::FXSelector, void*) {
  PrintableInvoiceDialog dialog(this);
  dialog.setInvoice(invoice);
  invoice->setTranslator(languages[selectedLanguage]);
  invoice->origin = 2;
  dialog.showPrint();
  dialog.hideOK();
  dialog.execute(FX::PLACEMENT_MAXIMIZED);
  return 1;
}

long InvoiceDataWindow::onDeleteInvoiceButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  if (FXExt::FXPrompt::question(this, FX::MBOX_OK_CANCEL, gettext("Számla törlése (figyelmeztetés)"), "%s",
                                gettext("Biztosan törölni kívánja a megnyitott számlát?")) != FX::MBOX_CLICKED_OK)
    return 1;
  TobrelDatabase* db = database();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  // The tests run in order and stop at the first failure: remove() needs a started transaction,
  // and the commit happens only after a successful remove().
  if (!unit->isStarted() || !invoice->remove(db) || !unit->commit()) {
    unit.reset();
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Számla törlése (figyelmeztetés)"), "%s",
                           gettext("A számla törlése nem sikerült, a számla megmaradt."));
    return 1;
  }
  return onClose();
}

long InvoiceDataWindow::onRevokeDeliveryButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXuint answer = FXExt::FXPrompt::question(
      this, FX::MBOX_YES_NO_CANCEL, gettext("Szállítólevél visszavonása  (figyelmeztetés)"), "%s",
      gettext("Biztosan visszavonja a szállítólevelet?\n\nAmennyiben \"Igen\"-t válaszol, a szállítólevélre hivatkozó "
              "szerkesztés alatti számlák törlésre kerülnek!\nIgen:        a szállítólevél állapota visszavontra "
              "változik, a termékek a megadott mennyiséggel visszakerülnek a készletbe, az ablak bezárul\nNem:     "
              "   a szállítólevél állapota nem változik, az ablak bezárul\nMégsem:   visszatérés a szállítólevél "
              "adataihoz"));
  // No closes the window and leaves the status alone; Cancel returns to the window.
  if (answer == FX::MBOX_CLICKED_NO) return onClose();
  if (answer != FX::MBOX_CLICKED_YES) return 1;
  TobrelDatabase* db = database();
  const Invoice::STATUS_TYPE before = invoice->status;
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  invoice->setStatus(Invoice::REVOKED_DELIVERY);
  // Reloading comes before store() and only inside a started transaction.
  if (unit->isStarted()) invoice->reloadItems(db);
  if (!unit->isStarted() || !invoice->store(db) || !unit->commit()) {
    unit.reset();
    // The status was changed in memory before the store, so a failure has to put it back by hand.
    invoice->setStatus(before);
    saveFailed(this, gettext("A szállítólevél visszavonása nem sikerült, a szállítólevél változatlan maradt."));
    return 1;
  }
  return onClose();
}

// Reports a failure itself and also returns it.
bool InvoiceDataWindow::exportInvoiceXML(const FX::FXString& fileName) {
  XMLBuilder::Document document;
  XMLBuilder::Element* root = document.createDocumentElement("invoice");
  invoice->toXml(application(), root);
  const FX::FXString text = document.getXML();
  FXExt::FXCheckedFileStream stream;
  bool written = stream.open(fileName, FX::FXStreamSave, 8192);
  if (written) {
    stream.save(text.text(), text.length());
    written = stream.status() == FX::FXStreamOK;
    // The stream is buffered, so a write error may surface only on closing. close() stands first
    // so that it runs even when save() failed; the result is true only if both succeeded.
    written = stream.close() && written;
  }
  if (!written) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Exportálás XML fájlba"),
                           gettext("A(z) %s fájl nem írható, az exportálás nem sikerült!"), fileName.text());
  }
  return written;
}

long InvoiceDataWindow::onExportInvoiceXML(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXString fileName;
  // Refusing to overwrite leads back to the file dialog; an empty name, the sign of a cancelled
  // dialog, leaves without exporting.
  for (;;) {
    fileName = FX::FXFileDialog::getSaveFilename(this, gettext("Exportálás XML fájlba"), FX::FXSystem::getCurrentDirectory(),
                                                "*.xml");
    if (fileName.empty()) return 1;
    if (!FX::FXStat::exists(fileName)) break;
    if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Exportálás XML fájlba"),
                                  gettext("A %s fájl már létezik.\nFelülírjam?"), fileName.text()) == FX::MBOX_CLICKED_YES)
      break;
  }
  exportInvoiceXML(fileName);
  return 1;
}

}
