#ifndef KORVANE_PRINTABLEINVOICEDIALOG_H
#define KORVANE_PRINTABLEINVOICEDIALOG_H

#include "Document.h"

#include <fx.h>

#include <ctime>

namespace Korvane {

class Invoice;
class PrintableInvoiceFrame;

// The one way documents are printed: a preview of the document's print with
// OK, Nyomtatás and Mégsem, the print targets of the settings (a printer, a
// "file:" path whose ending picks the format, or "cmd:" and a command that
// gets PostScript), printing into memory, and the command run after
// printing. It does not own the document.
class PrintableInvoiceDialog : public FX::FXDialogBox {
  FXDECLARE(PrintableInvoiceDialog)
public:
  // The print button's selector is the number callers rely on.
  enum { ID_PRINT = FX::FXDialogBox::ID_LAST + 1, ID_LAST };

  // Set before printDocument: one whole output per copy, nothing written.
  bool inMemory = false;

  explicit PrintableInvoiceDialog(FX::FXWindow* owner);

  // The document to print; before the dialog is created.
  void setInvoice(Invoice* document);
  // Prints to that file instead of the default printer target.
  void printToFile(const FX::FXString& name);
  void showOK();
  void hideOK();
  void showPrint();
  void hidePrint();
  // Placed over the main window, created, maximised, its print built.
  void create() override;
  // 1 for OK, 0 for Mégsem or the window's close.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_DEFAULT) override;
  // The engine's copy list, or null when there is nothing to print or the
  // destination failed (after its box).
  FX::FXObjectListOf<Printing::CopyData>* printDocument();
  // Runs the command of ExecuteCmdAfterPrint with the document's XML and a
  // printed copy as new files in the temporary folder.
  void executeScript();

  long onCmdPrint(FX::FXObject* sender, FX::FXSelector selector, void* data);

  PrintableInvoiceFrame* getFrame() const { return frame; }
  FX::FXButton* getOKButton() const { return okButton; }
  FX::FXButton* getPrintButton() const { return printButton; }
  FX::FXButton* getCancelButton() const { return cancelButton; }

  // The device record of a print target text ("file:" + path, "cmd:" +
  // command, or a printer name), with "%TS" taken from `now` and "%ID" from
  // the reference.
  static FXExt::FXDCPrint::PrinterDevice deviceFor(const FX::FXString& target, const FX::FXString& reference,
                                                   bool landscape, bool inMemory, time_t now);
  // Where the post-print files' names and "%TS" come from; tests replace them.
  static FX::FXString (*drawBaseName)();
  static time_t (*clock)();

protected:
  PrintableInvoiceDialog() {}

private:
  PrintableInvoiceFrame* frame = nullptr;
  FX::FXString outputFile;
  FX::FXButton* okButton = nullptr;
  FX::FXButton* printButton = nullptr;
  FX::FXButton* cancelButton = nullptr;
};

}

#endif
