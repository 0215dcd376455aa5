#ifndef KORVANE_PRINTERCONFIRMATION_H
#define KORVANE_PRINTERCONFIRMATION_H

#include "PrintQuestion.h"

namespace FXExt {
class FXPortableStringSetting;
}

namespace Korvane {

// Asks for the print target kept in a setting: a printer, "cmd:" and a
// command, or "file:" and a PDF in a chosen folder. The choice is stored at
// once; a "cmd:" target joins the print-command history after the question.
class PrinterConfirmation : public PrintQuestion {
  FXDECLARE(PrinterConfirmation)
public:
  // The print-to-file button's selector is the number callers rely on.
  enum { ID_PRINT_TO_FILE = PrintQuestion::ID_LAST + 1, ID_LAST };

  PrinterConfirmation(FX::FXWindow* owner, FXExt::FXPortableStringSetting* printer);

  // Runs the question; always 1.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_OWNER) override;

  long onCmdPrintToFile(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PrinterConfirmation() {}

private:
  FXExt::FXPortableStringSetting* printer = nullptr;
};

}

#endif
