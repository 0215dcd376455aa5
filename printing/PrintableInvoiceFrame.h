#ifndef KORVANE_PRINTABLEINVOICEFRAME_H
#define KORVANE_PRINTABLEINVOICEFRAME_H

#include "Document.h"
#include "FXDecimal.h"

#include <fx.h>
#include <FXArray.h>

namespace Printing {
class PagerTarget;
class Span;
}

namespace Korvane {

class Invoice;
class InvoiceItem;
class Tobrel;
class VATItem;

// The VAT summary's rounding: to 2 decimals, or to whole numbers.
FXExt::FXDecimal roundNone(FXExt::FXDecimal value);
FXExt::FXDecimal roundInt(FXExt::FXDecimal value);
// Whether a's rate is below b's.
bool isLessVATItem2(const VATItem& a, const VATItem& b);
// Orders lines by group name, byte by byte; a missing line sorts last.
bool InvoiceItemSort(InvoiceItem* a, InvoiceItem* b);

// The preview of a document's print: it owns the print document of the
// invoice layout (page size, margins, fonts and column widths from the
// settings), shows one page of it and prints it. The document to print is
// not owned.
class PrintableInvoiceFrame : public FX::FXVerticalFrame {
  FXDECLARE(PrintableInvoiceFrame)
public:
  // The canvas's selector is the number callers rely on.
  enum { ID_CANVAS = FX::FXVerticalFrame::ID_LAST + 1, ID_LAST };
  enum { TITLE_FONT, NAME_FONT, HEADER_FONT, CELL_TITLE_FONT, CELL_CONTENT_FONT, FONT_COUNT };

  explicit PrintableInvoiceFrame(FX::FXComposite* parent);
  ~PrintableInvoiceFrame() override;

  void create() override;

  // Hands over the document to print; the print document is built anew.
  void setInvoice(Invoice* document);
  Invoice* getInvoice() const { return invoice; }
  // Builds the print document of the invoice once and lays it out.
  void createDocument();
  bool isBuilt() const { return built; }
  Printing::Document* getDocument() const { return document; }
  // The width of a line-table column (0 to 7) in drawing units.
  float getColumnWidth(int column) const;
  // Prints with the document's number of copies; the copy list of the engine.
  FX::FXObjectListOf<Printing::CopyData>* print(FXExt::FXDCPrint::PrinterDevice& device);
  // Draws the current page on the canvas.
  void showDocument();

  long onPaint(FX::FXObject* sender, FX::FXSelector selector, void* data);

  void createVATITemRow(const VATItem& row, unsigned char grid, FXExt::FXDecimal (*rounding)(FXExt::FXDecimal));
  void createVATSumRow(FXExt::FXDecimal net, FXExt::FXDecimal vat, FXExt::FXDecimal gross, unsigned char grid,
                       FX::FXString currency, FXExt::FXDecimal (*rounding)(FXExt::FXDecimal));

  FX::FXFont* getFont(int which) const { return fonts[which]; }
  float getPageWidth() const { return pageWidth; }
  float getPageHeight() const { return pageHeight; }
  FX::FXint getCurrentPage() const { return currentPage; }
  FX::FXCanvas* getCanvas() const { return canvas; }
  FX::FXSpinner* getPager() const { return pager; }

  // Page margins: whole points of the millimetres, times 1.41.
  static float marginToUnits(int millimetres);
  // The column fractions of a "ColumnWidth" text: eight numbers between
  // single blanks; false (no fractions) for any other count, a sum that is
  // not positive or a negative number.
  static bool readColumnWidths(const FX::FXString& setting, FX::FXArray<double>& fractions, double& sum);

protected:
  PrintableInvoiceFrame() {}

private:
  Tobrel* application = nullptr;
  bool built = false;
  Printing::Document* document = nullptr;
  Invoice* invoice = nullptr;
  FX::FXCanvas* canvas = nullptr;
  FX::FXSpinner* pager = nullptr;
  Printing::PagerTarget* pagerTarget = nullptr;
  FX::FXint currentPage = 1;
  FX::FXint copies = 1;
  float pageWidth = 0;
  float pageHeight = 0;
  float marginTop = 0;
  float marginRight = 0;
  float marginBottom = 0;
  float marginLeft = 0;
  FX::FXFont* fonts[FONT_COUNT] = {};
  double columnWidthSum = 0;
  FX::FXArray<double> columnWidths;
  // While the document is built.
  bool grid = false;
  FX::FXColor labelBack = 0;

  float usableWidth() const { return pageWidth - marginRight - marginLeft; }
  const char* tr(const char* text) const;
  // A text box of the layout: inner margins 2 unless given, the grid or the
  // plain flags by the grid setting.
  Printing::Span* box(const FX::FXString& text, float width, unsigned gridFlags, unsigned flags, int font,
                      float height = 0, float margin = 2);
  void createHeader();
  void createPartyRows();
  void createLines();
  void createTotals();
  void createVATSummary();
  void createFooter();
  void createSubtotalRows(const FX::FXString& net, const FX::FXString& gross);
  void createNoteRow(const FX::FXString& text);
};

}

#endif
