/*
 * Prints the rows of an on-screen list as a paged A4 table. A bit mask of chosen columns runs
 * through it all: it is first derived from the header widths, can be edited in a dialog, and then
 * decides which columns get a share of the page width and which cells become spans of the print
 * document. The preview shows that document and, after OK and a printer prompt, sends it to a
 * device built from the settings. Mask, dialog and layout must agree that column i of n is bit
 * n-1-i.
 */
#include "ListPrinting.h"

#include "BitmaskDataTarget.h"
#include "DBIconList.h"
#include "Document.h"
#include "FXScreenFit.h"
#include "PrinterConfirmation.h"
#include "Span.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace ListPrinting {

namespace {

// Points to the engine's units.
const float SCALE = 1.41f;
// In engine units a portrait page is about 838.95 wide and 1185.81 high.
const float A4_WIDTH = 595 * SCALE;
const float A4_HEIGHT = 841 * SCALE;
const float SPACING = 2;

}

float pageWidth(bool landscape) {
  return landscape ? A4_HEIGHT : A4_WIDTH;
}

float pageHeight(bool landscape) {
  return landscape ? A4_WIDTH : A4_HEIGHT;
}

float margin(int millimetres) {
  // 360/127 is 72 points over 25.4 mm in whole numbers. Multiplying first keeps the precision: 10
  // mm gives 3600 / 127 = 28 points, cut from 28.3, and so 39.48 units.
  return float(millimetres * 360 / 127) * SCALE;
}

// Builds the mask from the left, one shift per column. Widths 200, 20 and 100 in a header of 320
// have a threshold of 0.65 / 3 = 0.217; their shares are 0.625, 0.063 and 0.313, so the mask grows
// 1, 2, 4, 5 and ends as binary 101.
long long initialColumns(const std::vector<FX::FXint>& widths, FX::FXint headerWidth) {
  const int n = int(widths.size());
  long long columns = 0;
  for (int i = 0; i < n; i++) {
    // A header without width chooses nothing and avoids the division by zero.
    if (headerWidth > 0 && float(widths[size_t(i)]) / float(headerWidth) > 0.65f / float(n)) columns |= 1;
    // No shift after the last column, which has to end up in bit 0.
    if (i < n - 1) columns <<= 1;
  }
  return columns;
}

bool chosen(long long columns, int i, int n) {
  // The bit of a column is formed in 32 bits, as the check buttons' target does it.
  const int bit = n - 1 - i;
  // Columns whose bit would be 32 or higher count as not chosen; with 40 columns these are the
  // first eight.
  return bit >= 0 && bit < 32 && (columns & Korvane::BitmaskDataTarget::maskOf(FX::FXSelector(bit))) != 0;
}

// Shares the width among the chosen columns only. Widths 200, 20 and 100 with mask 5 have a sum of
// 300; on 760 units they get 506, 0 and 253.
std::vector<float> printWidths(const std::vector<FX::FXint>& widths, long long columns, float usableWidth) {
  const int n = int(widths.size());
  float sum = 0;
  for (int i = n - 1; i >= 0; i--) {
    if (chosen(columns, i, n)) sum += float(widths[size_t(i)]);
  }
  std::vector<float> result(widths.size(), 0.0f);
  for (int i = 0; i < n; i++) {
    // Rounding down keeps the columns together within the usable width. The sum is 0 when nothing
    // is chosen or the chosen columns have no width, and the results then stay 0.
    if (chosen(columns, i, n) && sum > 0) result[size_t(i)] = std::floor(float(widths[size_t(i)]) / sum * usableWidth);
  }
  return result;
}

// Copies the values, so a later change of the settings does not reach a page set-up already taken.
PageSetUp pageSetUp(Korvane::TobrelSettings* settings) {
  PageSetUp page;
  page.landscape = settings->Landscape->getValue();
  page.top = settings->Top->getValue();
  page.right = settings->Right->getValue();
  page.bottom = settings->Bottom->getValue();
  page.left = settings->Left->getValue();
  return page;
}

// Fills a new document with title spans, then the cells row by row, then the footer. Titles and
// cells take their width from the same index, which keeps them aligned. With no column chosen,
// only the footer spans are made.
Printing::Document* layout(DBIconList* list, long long columns, FX::FXFont* titleFont, FX::FXFont* contentFont,
                           const PageSetUp& page) {
  const float width = pageWidth(page.landscape);
  const float right = margin(page.right), left = margin(page.left);
  Printing::Document* document = new Printing::Document(list->getApp(), width, pageHeight(page.landscape),
                                                        margin(page.top), right, margin(page.bottom), left);

  const int n = list->getNumHeaders();
  std::vector<FX::FXint> headerWidths;
  for (int i = 0; i < n; i++) headerWidths.push_back(list->getHeaderSize(i));
  const float usable = width - right - left;
  const std::vector<float> widths = printWidths(headerWidths, columns, usable);

  using Printing::BorderedPrintable;
  for (int i = 0; i < n; i++) {
    if (!chosen(columns, i, n)) continue;
    (new Printing::Span(document, list->getHeaderText(i), BorderedPrintable::HEADER | BorderedPrintable::ALIGN_LEFT |
                                                              BorderedPrintable::LINE_BOTTOM,
                        0, 0, widths[size_t(i)], 0, SPACING, SPACING, SPACING, SPACING))
        ->setFont(titleFont);
  }
  for (FX::FXint row = 0; row < list->getNumItems(); row++) {
    const FX::FXString text = list->getItemText(row);
    for (int i = 0; i < n; i++) {
      // The section index is the list's own column number, so columns left out still count. A
      // missing section gives an empty text, and its span still holds the place of the cell.
      if (!chosen(columns, i, n)) continue;
      (new Printing::Span(document, text.section('\t', i), BorderedPrintable::CONTENT | BorderedPrintable::ALIGN_LEFT,
                          0, 0, widths[size_t(i)], 0, SPACING, SPACING, SPACING, SPACING))
          ->setFont(contentFont);
    }
  }
  // The rule and the page numbers span the usable width, so that the
  // numbers stand in the middle of the page.
  (new Printing::Span(document, "", BorderedPrintable::FOOTER | BorderedPrintable::ALIGN_LEFT |
                                        BorderedPrintable::LINE_TOP,
                      0, 0, usable, SPACING, SPACING, SPACING, SPACING, SPACING))
      ->setFont(contentFont);
  (new Printing::Span(document, "PAGENO/PAGECNT", BorderedPrintable::FOOTER | BorderedPrintable::ALIGN_CENTER, 0, 0,
                      usable, 0, SPACING, SPACING, SPACING, SPACING))
      ->setFont(contentFont);
  // Runs last, when every span has been added.
  document->layout();
  return document;
}

// Replaces every "%TS", not just the first. If the local time cannot be had, the stamp stays empty
// and the marks simply vanish.
FX::FXString withTimeStamp(const FX::FXString& text) {
  char stamp[32] = "";
  const time_t now = ::time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  FX::FXString result = text;
  return result.substitute("%TS", stamp, TRUE);
}

// The prefix of the target, in lower case, decides the kind of device. "file:/tmp/list.pdf"
// becomes the path "/tmp/list.pdf" with the file flag and PDF output; a target without a prefix
// stays unchanged as the printer name.
FXExt::FXDCPrint::PrinterDevice device(const FX::FXString& target, bool landscape) {
  typedef FXExt::FXDCPrint::PrinterDevice Device;
  Device device;
  device.name = target;
  device.firstpage = device.lastpage = device.currentpage = device.frompage = 1;
  device.mediasize = 2;
  // The device takes plain points, without the factor the layout functions apply.
  device.mediawidth = landscape ? 841 : 595;
  device.mediaheight = landscape ? 595 : 841;
  device.numcopies = 1;
  device.flags = 0;
  device.copiesToMemory = false;
  if (target.left(5) == "file:") {
    device.flags |= FX::PRINT_DEST_FILE;
    device.name = withTimeStamp(target.mid(5, target.length()));
    // Compares the last four characters in upper case, so ".pdf" and ".PDF" are alike; any other
    // ending, or none, means PostScript.
    FX::FXString extension = device.name.right(4);
    extension.upper();
    if (extension == ".PDF") device.outputType = Device::PDF;
    else if (extension == ".SVG") device.outputType = Device::SVG;
    else if (extension == ".PNG") device.outputType = Device::PNG;
    else device.outputType = Device::POSTSCRIPT;
  } else if (target.left(4) == "cmd:") {
    // Unlike "file:", the "cmd:" prefix stays in the name.
    device.name = withTimeStamp(target);
  }
  return device;
}

}

// OK and Cancel are missing here because FXDialogBox handles ID_ACCEPT and ID_CANCEL itself.
FXDEFMAP(ColumnSelector) ColumnSelectorMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, ColumnSelector::ID_SELECT_NONE, ColumnSelector::onSelectAllOrNothing),
  FXMAPFUNC(FX::SEL_COMMAND, ColumnSelector::ID_SELECT_ALL, ColumnSelector::onSelectAllOrNothing),
};

FXIMPLEMENT(ColumnSelector, FX::FXDialogBox, ColumnSelectorMap, ARRAYNUMBER(ColumnSelectorMap))

ColumnSelector::ColumnSelector(FX::FXApp* app, long long* columns, const std::vector<FX::FXString>& titles)
    : FX::FXDialogBox(app, gettext("Nyomtatás"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      columns(columns),
      bits(*columns) {
  // Children packed to the bottom side come first: the buttons take the lowest strip, the
  // separator lies above them, and the list fills the rest.
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X |
                                                                       FX::PACK_UNIFORM_WIDTH,
                                                             0, 0, 0, 0, 0, 0, 0, 0);
  new FX::FXButton(buttons, gettext("&Ok"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
  new FX::FXButton(buttons, gettext("&Mégsem"), nullptr, this, ID_CANCEL,
                   FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
  new FX::FXHorizontalSeparator(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::SEPARATOR_GROOVE);
  FX::FXVerticalFrame* list = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0,
                                                      0, 0);
  new FX::FXLabel(list, gettext("Kérem, válassza ki a nyomtatandó oszlopokat:"));
  const int n = int(titles.size());
  // The message id of a check button is its bit number, as chosen() reads it: three titles get 2,
  // 1 and 0.
  for (int i = 0; i < n; i++) new FX::FXCheckButton(list, titles[size_t(i)], &bits, FX::FXSelector(n - 1 - i));
  FX::FXHorizontalFrame* choice = new FX::FXHorizontalFrame(list, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0,
                                                            0, 0, 0, 0, 8, 0);
  new FX::FXButton(choice, gettext("&Kijelölések törlése"), nullptr, this, ID_SELECT_NONE,
                   FX::FRAME_RAISED | FX::FRAME_THICK);
  new FX::FXButton(choice, gettext("&Mindent kijelöl"), nullptr, this, ID_SELECT_ALL, FX::FRAME_RAISED | FX::FRAME_THICK);
}

// Writes straight into the caller's mask, which must outlive the dialog. Selecting all sets all 64
// bits, also those without a column; chosen() looks only at the bits of real columns.
long ColumnSelector::onSelectAllOrNothing(FX::FXObject*, FX::FXSelector selector, void*) {
  *columns = FXSELID(selector) == ID_SELECT_NONE ? 0 : ~0LL;
  return 1;
}

// The page is drawn on the canvas's update message, not on its paint message.
FXDEFMAP(PrintPreview) PrintPreviewMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, PrintPreview::ID_CANVAS, PrintPreview::onPreview),
};

FXIMPLEMENT(PrintPreview, FX::FXDialogBox, PrintPreviewMap, ARRAYNUMBER(PrintPreviewMap))

PrintPreview::PrintPreview(FX::FXApp* app, Printing::Document* document, float width, float height)
    : FX::FXDialogBox(app, gettext("Lista nyomtatása"), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_MENU, 0, 0, 800,
                      600, 10, 10, 10, 10, 4, 4),
      document(document) {
  // One column, so that the filling preview leaves the buttons their room under it.
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 4, 4);
  FX::FXHorizontalFrame* top = new FX::FXHorizontalFrame(content, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FX::FXLabel(top, gettext("Aktuális oldal:"));
  FX::FXVerticalFrame* middle = new FX::FXVerticalFrame(content, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                                        0, 0, 0);
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(middle, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* sheet = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // The canvas has the fixed size of the page, and the scroll window shows what does not fit.
  // Adding 1 before the cut to whole pixels keeps the fraction inside: 838.95 gives 839.
  canvas = new FX::FXCanvas(sheet, this, ID_CANVAS, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0,
                            FX::FXint(width + 1), FX::FXint(height + 1));
  new FX::FXHorizontalSeparator(content, FX::LAYOUT_FILL_X | FX::SEPARATOR_GROOVE);
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(content, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0,
                                                             0, 0, 0, 0, 0, 0);
  new FX::FXButton(buttons, gettext("&Mégsem\tA nyomtatási előkép bezárása"), nullptr, this, ID_CANCEL,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
  new FX::FXButton(buttons, gettext("&OK\tAktuális dokumentum kinyomtatása"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
}

// Places the dialog over the main window before the base class creates it. Without a main window
// it keeps its initial size of 800 by 600.
void PrintPreview::create() {
  Korvane::Tobrel* app = dynamic_cast<Korvane::Tobrel*>(getApp());
  if (app && app->mainWindow) {
    FX::FXMainWindow* main = app->mainWindow;
    position(main->getX(), main->getY(), main->getWidth(), main->getHeight());
  }
  // The main window may be larger than the screen; the buttons must show.
  FXExt::fitOnScreen(this);
  FX::FXDialogBox::create();
  // Comes after create(), as there is no window on the display to maximise before that.
  maximize();
}

long PrintPreview::onPreview(FX::FXObject*, FX::FXSelector, void*) {
  document->show(canvas, 1, 1);
  return 1;
}

// Returns the answer to the preview itself, so a non-zero result does not mean that anything was
// printed: the user may still have cancelled the printer prompt. The application must be a Tobrel
// here, while create() also copes with another.
FX::FXuint PrintPreview::execute(FX::FXuint placement) {
  const FX::FXuint answer = FX::FXDialogBox::execute(placement);
  if (!answer) return answer;
  Korvane::Tobrel* app = static_cast<Korvane::Tobrel*>(getApp());
  Korvane::TobrelSettings* settings = app->settings;
  Korvane::PrinterConfirmation prompt(this, settings->DefaultPrinter);
  prompt.create();
  if (prompt.execute(FX::PLACEMENT_OWNER)) {
    // Built after the prompt closes, from the same printer setting the prompt was given. Landscape
    // is read anew, so it must still match the page the document was laid out for.
    FXExt::FXDCPrint::PrinterDevice device =
        ListPrinting::device(settings->DefaultPrinter->getValue(), settings->Landscape->getValue());
    document->layout();
    FX::FXObjectListOf<Printing::CopyData>* copies = document->print(device);
    // The list may be null; otherwise it is released here, as nothing else uses it.
    if (copies) Printing::CopyData::release(copies);
  }
  return answer;
}
