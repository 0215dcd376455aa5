/*
 * Builds the wizard's pages, previews the invoices the filters select and starts the export once
 * the wizard is finished. The widgets hold the settings: filter and getFolder read them afresh at
 * each call, for the preview as well as for the export. Arriving at the preview page from either
 * side runs the selection again. execute shows the pages first and calls runExport after they
 * close, leaving the outcome in result for the caller.
 */
#include "ExportWizard.h"

#include "DataBaseValueLoader.h"
#include "Export2RLBDBFTexts.h"
#include "FXDateInput.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "FXWindowHeader.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace GUI {

// Next and Back are taken over from FXWizard only to refresh the preview; both handlers still call
// the base class to change the page.
FXDEFMAP(ExportWizard) ExportWizardMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWizard::ID_NEXT, ExportWizard::onNext),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWizard::ID_BACK, ExportWizard::onBack),
  FXMAPFUNC(FX::SEL_COMMAND, ExportWizard::ID_EXPERT, ExportWizard::onExpert),
};

FXIMPLEMENT(ExportWizard, FX::FXWizard, ExportWizardMap, ARRAYNUMBER(ExportWizardMap))

namespace {

const FX::FXuint FIELD = FX::FRAME_SUNKEN | FX::FRAME_THICK;

FX::FXLabel* textLabel(FX::FXComposite* parent, const char* text) {
  return new FX::FXLabel(parent, translate(text), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
}

// A date pair "from" and "to" in one row of the filter grid.
void datePair(FX::FXComposite* grid, const char* label, FXExt::FXDateInput*& from, FXExt::FXDateInput*& to) {
  new FX::FXLabel(grid, translate(label), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  FX::FXHorizontalFrame* pair = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  from = new FXExt::FXDateInput(pair, nullptr, nullptr, 0, FIELD);
  new FX::FXLabel(pair, "-", nullptr, FX::LAYOUT_CENTER_Y);
  to = new FXExt::FXDateInput(pair, nullptr, nullptr, 0, FIELD);
}

// A tab inside a shown text would split it into columns.
FX::FXString cell(const char* value) {
  FX::FXString text(value ? value : "");
  return text.substitute("\t", "   ");
}

}

// The pages are made in the order of the PAGE_ values, since onNext and onBack compare the current
// panel's index with PAGE_PREVIEW. A page put in before the preview needs its own value at the
// same place in that enum.
ExportWizard::ExportWizard(Tobrel* app, FX::FXImage* picture)
    : FX::FXWizard(app, translate("RLB kettős könyvelés export"), picture, FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 640,
                   480),
      app(app),
      openedAt(FX::FXSystem::getTempDirectory() + "/") {
  page(N_("Üdvözöljük az RLB-export varázslóban!"),
       N_("\nA következő képernyőkön az export fájl elkészítéséhez szükséges információkat fogjuk bekérni.\n"
          "Lehetősége lesz az exportálandó számlák előzetes megtekintésére is."));

  FX::FXVerticalFrame* filters = page(N_("Exportálandó számlák szűrése"), N_("\nKérem adja meg a szűrési feltételeket:"));
  FX::FXMatrix* grid = new FX::FXMatrix(filters, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  new FX::FXLabel(grid, translate("Vevő neve:"), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  buyerName = new FX::FXTextField(grid, 30, nullptr, 0, FIELD | FX::LAYOUT_FILL_X);
  datePair(grid, N_("Kiállítás dátuma:"), createdFrom, createdTo);
  datePair(grid, N_("Fizetési határidő:"), deadlineFrom, deadlineTo);
  new FX::FXLabel(grid, translate("Fizetve:"), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  paymentState = new FX::FXComboBox(grid, 20, nullptr, 0, FX::COMBOBOX_STATIC | FIELD);
  // filter compares the index of the chosen line with ExportFilter's payment values and casts it
  // to them, so the order of these lines has to follow that enum.
  paymentState->fillItems(translate("Mindegy\nFizetve\nNincs fizetve"));
  paymentState->setNumVisible(paymentState->getNumItems());
  paymentState->setCurrentItem(ExportFilter::ANY);
  FX::FXGroupBox* box = new FX::FXGroupBox(filters, "", FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  expert = new FX::FXCheckButton(box, translate("Szakértő beállítások"), this, ID_EXPERT,
                                 FX::CHECKBUTTON_NORMAL | FX::LAYOUT_FILL_X);
  expert->setBackColor(app->getSelMenuBackColor());
  expert->setTextColor(app->getSelMenuTextColor());
  expert->setCheck(TRUE);
  reexport = new FX::FXCheckButton(box, translate("Előzőleg exportált adatok ismételt elküldése"));
  reexport->setCheck(FALSE);
  reexport->hide();

  // This page has no introductory text; refreshPreviewList fills the label with the number of
  // invoices.
  FX::FXVerticalFrame* previewPage = page(N_("Exportálandó adatok előnézete"), nullptr);
  count = new FX::FXLabel(previewPage, "", nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* border =
      new FX::FXHorizontalFrame(previewPage, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  preview = new FX::FXIconList(border, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);

  FX::FXVerticalFrame* target = page(N_("Exportálás célkönyvtárának megadása"),
                                     N_("\nKérem válassza ki, hová készítsük el a KSZLAKET.DBF nevű fájlt!"));
  FX::FXHorizontalFrame* treeBorder =
      new FX::FXHorizontalFrame(target, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  folders = new FX::FXDirList(treeBorder, nullptr, 0,
                              FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_BROWSESELECT |
                                  FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // The tree opens at the temporary directory, which getFolder also returns while the tree has no
  // current item.
  folders->setDirectory(openedAt);
}

ExportWizard::~ExportWizard() {}

// Each frame made in the wizard's container becomes one panel, so the order of the calls gives the
// page numbers. A null text leaves out the label below the header.
FX::FXVerticalFrame* ExportWizard::page(const char* header, const char* text) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(getContainer(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXExt::FXWindowHeader(frame, translate(header), nullptr);
  if (text) textLabel(frame, text);
  return frame;
}

void ExportWizard::create() {
  FX::FXWizard::create();
  // create can run again on the same list, and a second pass would double the columns.
  if (preview->getNumHeaders() > 0) return;
  // The titles stand in the order in which IconListLoader joins its texts with tabs: number,
  // buyer, due date, issue date, total, settled amount.
  preview->appendHeader(translate("Számla sorszám"), nullptr, 100);
  preview->appendHeader(translate("Vevő"), nullptr, 200);
  preview->appendHeader(translate("Fizetési határidő"), nullptr, 75);
  preview->appendHeader(translate("Kiállítva"), nullptr, 75);
  preview->appendHeader(translate("Végösszeg"), nullptr, 100);
  preview->appendHeader(translate("Fizetve"), nullptr, 100);
}

ExportFilter ExportWizard::filter() const {
  ExportFilter settings;
  settings.buyerName = buyerName->getText();
  settings.createdFrom = createdFrom->getValue();
  settings.createdTo = createdTo->getValue();
  settings.deadlineFrom = deadlineFrom->getValue();
  settings.deadlineTo = deadlineTo->getValue();
  const FX::FXint state = paymentState->getCurrentItem();
  // Any other index, including -1 for no selection, counts as no payment filter.
  settings.paymentState = state == ExportFilter::PAID || state == ExportFilter::UNPAID
                              ? ExportFilter::PAYMENT_STATE(state)
                              : ExportFilter::ANY;
  // A check button can also be in a third, undecided state; only a full tick asks for a repeated
  // export.
  settings.reexport = reexport->getCheck() == TRUE;
  return settings;
}

FX::FXString ExportWizard::getFolder() const {
  const FX::FXString picked = folders->getCurrentFile();
  return picked.empty() ? openedAt : picked;
}

long ExportWizard::onNext(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base class has to move first, so that getCurrentPanel gives the page just reached: Next on
  // the filter page (1) arrives at 2 and loads the preview.
  FX::FXWizard::onCmdNext(sender, selector, data);
  if (getCurrentPanel() == PAGE_PREVIEW) refreshPreviewList();
  return 1;
}

long ExportWizard::onBack(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXWizard::onCmdBack(sender, selector, data);
  // Back from the target page (3) also arrives at 2, so the list is read again there.
  if (getCurrentPanel() == PAGE_PREVIEW) refreshPreviewList();
  return 1;
}

long ExportWizard::onExpert(FX::FXObject*, FX::FXSelector, void*) {
  if (reexport->shown()) reexport->hide();
  else reexport->show();
  // Showing or hiding the button changes the size the group box needs, so its layout has to be
  // worked out again.
  reexport->getParent()->recalc();
  return 1;
}

void ExportWizard::refreshPreviewList() {
  // Issue date, due date, number and buyer, then the total and the settled amount in the home currency.
  class IconListLoader : public DataBaseValueLoader {
  public:
    explicit IconListLoader(FX::FXIconList* list) : list(list) {}
    // Values come one column at a time, so the texts are kept in members until column 19 completes
    // the row. The numbers are positions in the selection; 1, 3, 4 and 6 are the same ones
    // Loader.cpp names, and a change in the selected columns has to be followed in both places.
    int processValue(int column, const char* name, const char* value) override {
      DataBaseValueLoader::processValue(column, name, value);
      const FX::FXString text(value ? value : "");
      switch (column) {
        case 1: created = text; break;
        case 3: deadline = text; break;
        case 4: reference = cell(value); break;
        case 6: buyer = cell(value); break;
        case 18: total = text; break;
        case 19:
          // The list splits an item's text at tabs, one part for each header. That is why the
          // number and the buyer went through cell: a tab in a buyer's name would push the dates
          // and amounts one column to the right.
          list->appendItem(reference + "\t" + buyer + "\t" + deadline + "\t" + created + "\t" + total + "\t" + text);
          break;
        default: break;
      }
      return 1;
    }

  private:
    FX::FXIconList* list;
    FX::FXString created, deadline, reference, buyer, total;
  };

  FXExt::FXWaitCursor waiting(app);
  createExportTable(app->getDB());
  // The list is emptied before each load; otherwise a second visit to the page would add the same
  // invoices again and raise the count below.
  preview->clearItems();
  IconListLoader loader(preview);
  Statement selection = selectionStatement(app->getDB(), filter());
  selection.execute(&loader, true);
  count->setText(FX::FXStringFormat(translate("Exportálandó: %d db számla"), preview->getNumItems()));
}

FX::FXuint ExportWizard::execute(FX::FXuint placement) {
  // Reset first, so that a cancelled run does not show the outcome of an earlier one.
  result = ExportResult();
  if (!FX::FXWizard::execute(placement)) return FALSE;
  runExport();
  // True means only that the wizard was finished: the export may have failed, or the user may have
  // declined to overwrite the file. The caller has to look at getResult.
  return TRUE;
}

void ExportWizard::runExport() {
  const FX::FXString path = getFolder() + "/" + EXPORT_FILE_NAME;
  // When the user declines, result stays as execute reset it, with neither success nor an error
  // text, and the existing file is not touched.
  if (FX::FXStat::exists(path) &&
      FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, translate("RLB-export"),
                                translate("A %s fájl már létezik, felülírjam?"), path.text()) != FX::MBOX_CLICKED_YES)
    return;
  // The wait cursor starts only after the question has been answered, so it does not cover the
  // prompt.
  FXExt::FXWaitCursor waiting(app);
  // The export gets the filters, not the previewed rows, and makes its own selection.
  result = exportInvoices(app->getDB(), filter(), getFolder());
}

}
}
}
}
