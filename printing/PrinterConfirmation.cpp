#include "PrinterConfirmation.h"

#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(PrinterConfirmation) PrinterConfirmationMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PrinterConfirmation::ID_PRINT_TO_FILE, PrinterConfirmation::onCmdPrintToFile),
};

FXIMPLEMENT(PrinterConfirmation, FX::FXDialogBox, PrinterConfirmationMap, ARRAYNUMBER(PrinterConfirmationMap))

PrinterConfirmation::PrinterConfirmation(FX::FXWindow* owner, FXExt::FXPortableStringSetting* printer)
    : FX::FXDialogBox(owner, gettext("Nyomtatás"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                      4),
      printer(printer) {
  FX::FXVerticalFrame* body =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FX::FXLabel(body, gettext("Nyomtató neve:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
  FX::FXDataTarget* printerTarget = printer->getDataTarget();
  owned.append(printerTarget);
  FXExt::FXPrinterList* printers = new FXExt::FXPrinterList(
      body, 2, printerTarget, FX::FXDataTarget::ID_VALUE, FX::COMBOBOX_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                           FX::LAYOUT_FILL_X);
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  if (app && app->settings && app->settings->printerHistory) {
    FXExt::FXHistory* history = app->settings->printerHistory;
    history->sort();
    const FX::FXObjectListOf<FXExt::FXPair<FX::FXString, int> > entries = history->getList();
    for (FX::FXint i = 0; i < entries.no(); i++) printers->appendItem(entries[i]->key);
  }
  printers->setNumVisible(printers->getNumItems() < 8 ? (printers->getNumItems() > 0 ? printers->getNumItems() : 1) : 8);
  printers->setText(printer->getValue());
  FX::FXDataTarget* dontAskTarget = new FX::FXDataTarget(dontAsk);
  owned.append(dontAskTarget);
  new FX::FXCheckButton(body, gettext("Többször ne kérdezze meg"), dontAskTarget, FX::FXDataTarget::ID_VALUE,
                        FX::CHECKBUTTON_NORMAL);
  new FX::FXHorizontalSeparator(body, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(body, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXButton* ok = new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                                      FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK |
                                          FX::LAYOUT_RIGHT,
                                      0, 0, 0, 0, 20, 20, 2, 2);
  new FX::FXButton(buttons, gettext("&Nyomtatás fájlba"), nullptr, this, ID_PRINT_TO_FILE,
                   FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
  ok->setFocus();
}

FX::FXuint PrinterConfirmation::execute(FX::FXuint placement) {
  FX::FXDialogBox::execute(placement);
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  if (app && app->settings) {
    TobrelSettings* settings = app->settings;
    const FX::FXString& value = settings->DefaultPrinter->getValue();
    if (value.left(4) == "cmd:") settings->printerHistory->append(value);
    if (dontAsk) {
      settings->ConfirmPrinter->setValue(false);
      settings->save();
    }
  }
  return 1;
}

long PrinterConfirmation::onCmdPrintToFile(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXDirDialog folders(this, gettext("PDF számla könyvtára"));
  folders.setDirectory(FX::FXSystem::getHomeDirectory());
  if (!folders.execute(FX::PLACEMENT_OWNER)) return 1;
  const FX::FXString folder = FX::FXPath::absolute(folders.getDirectory());
  printer->setValue("file:" + FX::FXPath::absolute(folder, "%ID.pdf"));
  handle(this, FXSEL(FX::SEL_COMMAND, ID_ACCEPT), nullptr);
  return 1;
}

}
