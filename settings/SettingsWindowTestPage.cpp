/*
 * Shows a sample invoice in the printable invoice dialog, with the number of copies currently set
 * in the settings object.
 */
#include "SettingsWindow.h"

#include "FXPortableSetting.h"
#include "PrintableInvoiceDialog.h"
#include "TestInvoice.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

namespace Korvane {

long SettingsWindow::onPrintTestPage(FX::FXObject*, FX::FXSelector, void*) {
  TestInvoice* invoice = new TestInvoice;
  invoice->copies = application()->settings->NrOfCopies->getValue();
  PrintableInvoiceDialog* dialog = new PrintableInvoiceDialog(this);
  dialog->setInvoice(invoice);
  dialog->hideOK();
  dialog->execute();
  // The dialog was given the invoice, so it goes first.
  delete dialog;
  delete invoice;
  return 1;
}

}
