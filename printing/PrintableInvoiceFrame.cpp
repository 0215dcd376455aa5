/*
 * Sets up the page of the print preview and passes the finished print document to the screen or to
 * a printer. The constructor turns the settings into page size, margins, column shares and fonts,
 * and creates the Printing::Document that the layout methods fill through box(). After setInvoice,
 * createDocument has to run before showDocument or print have boxes to work on. The canvas's paint
 * message ends in showDocument, which refreshes the copy count from the invoice and the spinner's
 * page range from the document.
 */
#include "PrintableInvoiceFrame.h"

#include "Invoice.h"
#include "PagerTarget.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

#include <cstdlib>

namespace Korvane {

namespace {

// A4 in points times 1.41.
const float A4_WIDTH = 838.95f;
const float A4_HEIGHT = 1185.81f;
// In millimetres: 10 * 360 / 127 is 28 whole points, times 1.41 about 39.48 units.
const int DEFAULT_MARGIN = 10;

// The default share of the usable width of each line-table column.
const double DEFAULT_COLUMNS[8] = {0.295, 0.08, 0.1, 0.07, 0.13, 0.07, 0.13, 0.13};

// The caller owns the new font; the one held by the setting stays untouched.
FX::FXFont* copyOf(FXExt::FXPortableFontSetting* setting, FX::FXApp* app) {
  FX::FXFontDesc description;
  setting->getValue()->getFontDesc(description);
  return new FX::FXFont(app, description);
}

}

FXDEFMAP(PrintableInvoiceFrame) PrintableInvoiceFrameMap[] = {
  FXMAPFUNC(FX::SEL_PAINT, PrintableInvoiceFrame::ID_CANVAS, PrintableInvoiceFrame::onPaint),
};

FXIMPLEMENT(PrintableInvoiceFrame, FX::FXVerticalFrame, PrintableInvoiceFrameMap, ARRAYNUMBER(PrintableInvoiceFrameMap))

float PrintableInvoiceFrame::marginToUnits(int millimetres) { return float(millimetres * 360 / 127) * 1.41f; }

bool PrintableInvoiceFrame::readColumnWidths(const FX::FXString& setting, FX::FXArray<double>& fractions,
                                             double& sum) {
  // Both results are reset first, so each failure below leaves no fractions and a sum of 0, which
  // getColumnWidth answers with the default shares.
  fractions.clear();
  sum = 0;
  if (setting.empty()) return false;
  FX::FXArray<double> numbers;
  const FX::FXint parts = setting.contains(' ') + 1;
  for (FX::FXint i = 0; i < parts; i++) {
    const FX::FXString part = setting.section(' ', i);
    // A blank at the end is tolerated, but a double blank between numbers ends the list early and
    // fails the count of eight.
    if (part.empty()) break;
    char* end = nullptr;
    double number = strtod(part.text(), &end);
    // Text that is not wholly a number counts as 0, so it narrows one column to nothing instead of
    // rejecting the setting.
    if (!end || *end != '\0') number = 0;
    numbers.append(number);
  }
  if (numbers.no() != 8) return false;
  double total = 0;
  for (FX::FXint i = 0; i < 8; i++) {
    if (numbers[i] < 0) return false;
    total += numbers[i];
  }
  // Written as a negation so that a NaN total is refused too.
  if (!(total > 0)) return false;
  sum = total;
  for (FX::FXint i = 0; i < 8; i++) fractions.append(numbers[i] / total);
  return true;
}

PrintableInvoiceFrame::PrintableInvoiceFrame(FX::FXComposite* parent)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0),
      application(dynamic_cast<Tobrel*>(getApp())) {
  TobrelSettings* settings = application->settings;
  pageWidth = A4_WIDTH;
  pageHeight = A4_HEIGHT;
  // Swapped before the margins are checked, because they must fit the page as it is turned.
  if (settings->Landscape->getValue()) std::swap(pageWidth, pageHeight);

  // A negative margin counts as none; margins that leave no page keep the default.
  const auto margin = [](int millimetres) { return marginToUnits(millimetres < 0 ? 0 : millimetres); };
  marginTop = margin(settings->Top->getValue());
  marginBottom = margin(settings->Bottom->getValue());
  marginLeft = margin(settings->Left->getValue());
  marginRight = margin(settings->Right->getValue());
  // The margins of a pair are replaced together, even if only one of them is too large.
  if (marginLeft + marginRight >= pageWidth) marginLeft = marginRight = marginToUnits(DEFAULT_MARGIN);
  if (marginTop + marginBottom >= pageHeight) marginTop = marginBottom = marginToUnits(DEFAULT_MARGIN);

  readColumnWidths(getApp()->reg().readStringEntry("Invoice", "ColumnWidth", ""), columnWidths, columnWidthSum);

  FX::FXHorizontalFrame* pages = new FX::FXHorizontalFrame(this, FX::LAYOUT_FILL_X);
  new FX::FXLabel(pages, gettext("Aktuális oldal:"), nullptr, FX::LAYOUT_CENTER_Y);
  pager = new FX::FXSpinner(pages, 2, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK);
  pager->setRange(1, 1);
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  canvas = new FX::FXCanvas(scroll, this, ID_CANVAS, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0,
                            FX::FXint(pageWidth) + 1, FX::FXint(pageHeight) + 1);

  document = new Printing::Document(getApp(), pageWidth, pageHeight, marginTop, marginRight, marginBottom, marginLeft);
  pagerTarget = new Printing::PagerTarget(currentPage, document, &copies, canvas);
  pager->setTarget(pagerTarget);
  pager->setSelector(FX::FXDataTarget::ID_VALUE);

  FXExt::FXPortableFontSetting* settingsFonts[FONT_COUNT] = {
      settings->InvoiceTitleFont, settings->InvoiceNameFont, settings->InvoiceHeaderFont,
      settings->InvoiceCellTitleFont, settings->InvoiceCellContentFont};
  for (int i = 0; i < FONT_COUNT; i++) fonts[i] = copyOf(settingsFonts[i], getApp());
}

PrintableInvoiceFrame::~PrintableInvoiceFrame() {
  // The spinner is a child window and outlives this body, so it must let go of its target before
  // that is deleted.
  pager->setTarget(nullptr);
  delete pagerTarget;
  delete document;
  for (FX::FXFont* font : fonts) delete font;
}

void PrintableInvoiceFrame::create() {
  for (FX::FXFont* font : fonts) font->create();
  FX::FXVerticalFrame::create();
}

void PrintableInvoiceFrame::setInvoice(Invoice* given) {
  invoice = given;
  built = false;
}

float PrintableInvoiceFrame::getColumnWidth(int column) const {
  if (column < 0 || column > 7) return 0;
  // With A4 upright and 10 mm margins the usable width is about 759.99, so the default share 0.295
  // makes column 0 about 224.2 wide.
  if (columnWidthSum > 0 && columnWidths.no() == 8) return float(usableWidth() * columnWidths[column]);
  return float(usableWidth() * DEFAULT_COLUMNS[column]);
}

FX::FXObjectListOf<Printing::CopyData>* PrintableInvoiceFrame::print(FXExt::FXDCPrint::PrinterDevice& device) {
  // The document already carries the page margins, so the device must not add its own.
  device.leftmargin = device.rightmargin = device.topmargin = device.bottommargin = 0;
  device.numcopies = invoice ? FX::FXuint(invoice->copies > 0 ? invoice->copies : 0) : 1;
  if (application->settings->Landscape->getValue()) device.flags |= FX::PRINT_LANDSCAPE;
  FX::FXString title = gettext("Számla-%s");
  title.substitute("%s", invoice ? invoice->reference : FX::FXString(), false);
  device.title = title;
  return document->print(device);
}

void PrintableInvoiceFrame::showDocument() {
  // A FOX window has no id until it is created, and there is nothing to draw on before that.
  if (!canvas->id()) return;
  copies = invoice ? invoice->copies : 1;
  if (document->getNumberOfPages() > 0) document->show(canvas, unsigned(currentPage), unsigned(copies));
  pager->setRange(1, document->getNumberOfPages() > 0 ? document->getNumberOfPages() : 1);
}

long PrintableInvoiceFrame::onPaint(FX::FXObject*, FX::FXSelector, void*) {
  showDocument();
  return 1;
}

}
