/*
 * Asks where a print job should go and writes the answer into a string setting. The combo is bound
 * to that setting's data target, so a typed or picked name lands there while the question is open;
 * the file button writes a "file:" target itself and then accepts. Earlier print commands are
 * offered as list items when the dialog is built.
 */
#include "PrinterConfirmation.h"

#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(PrinterConfirmation) PrinterConfirmationMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PrinterConfirmation::ID_PRINT_TO_FILE, PrinterConfirmation::onCmdPrintToFile),
};

FXIMPLEMENT(PrinterConfirmation, PrintQuestion, PrinterConfirmationMap, ARRAYNUMBER(PrinterConfirmationMap))

PrinterConfirmation::PrinterConfirmation(FX::FXWindow* owner, FXExt::FXPortableStringSetting* printer)
    : PrintQuestion(owner), printer(printer) {
  new FX::FXLabel(body, gettext("Nyomtató neve:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
  FX::FXDataTarget* printerTarget = printer->getDataTarget();
  owned.append(printerTarget);
  FXExt::FXPrinterList* printers = new FXExt::FXPrinterList(
      body, 2, printerTarget, FX::FXDataTarget::ID_VALUE, FX::COMBOBOX_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                           FX::LAYOUT_FILL_X);
  TobrelSettings* settings = programSettings();
  if (settings && settings->printerHistory) {
    FXExt::FXHistory* history = settings->printerHistory;
    history->sort();
    const FX::FXObjectListOf<FXExt::FXPair<FX::FXString, int> > entries = history->getList();
    for (FX::FXint i = 0; i < entries.no(); i++) printers->appendItem(entries[i]->key);
  }
  // Shows between one and eight rows: no items give 1, five give 5, twelve give 8.
  printers->setNumVisible(printers->getNumItems() < 8 ? (printers->getNumItems() > 0 ? printers->getNumItems() : 1) : 8);
  // Sets the text itself, so a stored target that is not among the items still shows.
  printers->setText(printer->getValue());
  addDontAsk();
  new FX::FXButton(addButtons(), gettext("&Nyomtatás fájlba"), nullptr, this, ID_PRINT_TO_FILE,
                   FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
}

FX::FXuint PrinterConfirmation::execute(FX::FXuint placement) {
  PrintQuestion::execute(placement);
  if (TobrelSettings* settings = programSettings()) {
    const FX::FXString& value = settings->DefaultPrinter->getValue();
    // "cmd:lpr" joins the history; "file:" targets and plain printer names do not.
    if (value.left(4) == "cmd:") settings->printerHistory->append(value);
    stopAskingIfTicked(settings->ConfirmPrinter);
  }
  return 1;
}

long PrinterConfirmation::onCmdPrintToFile(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXDirDialog folders(this, gettext("PDF számla könyvtára"));
  folders.setDirectory(FX::FXSystem::getHomeDirectory());
  // Cancelling the folder choice changes nothing and leaves the question open.
  if (!folders.execute(FX::PLACEMENT_OWNER)) return 1;
  const FX::FXString folder = FX::FXPath::absolute(folders.getDirectory());
  // The folder /tmp/out gives "file:/tmp/out/%ID.pdf"; %ID is stored as it stands.
  printer->setValue("file:" + FX::FXPath::absolute(folder, "%ID.pdf"));
  // Comes after the setting is written, because accepting ends the question.
  handle(this, FXSEL(FX::SEL_COMMAND, ID_ACCEPT), nullptr);
  return 1;
}

}
