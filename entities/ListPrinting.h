#ifndef KORVANE_LISTPRINTING_H
#define KORVANE_LISTPRINTING_H

#include "BitmaskDataTarget.h"
#include "FXDCPrint.h"

#include <fx.h>

#include <vector>

class DBIconList;

namespace Printing { class Document; }
namespace Korvane { class TobrelSettings; }

// The page set-up and layout of a printed list, in the print engine's units
// (points times 1.41), from the invoice print settings.
namespace ListPrinting {

// An A4 page, turned when `landscape`.
float pageWidth(bool landscape);
float pageHeight(bool landscape);
// A margin of `millimetres`, as the invoice print sets it.
float margin(int millimetres);

// Paper and margins (millimetres) of a printed list.
struct PageSetUp {
  bool landscape = false;
  int top = 10;
  int right = 10;
  int bottom = 10;
  int left = 10;
};
// The invoice print's paper and margins.
PageSetUp pageSetUp(Korvane::TobrelSettings* settings);

// The columns chosen at the start: with n columns, column i is bit n-1-i,
// set when it is wider than 65 % of an even share of `headerWidth`.
long long initialColumns(const std::vector<FX::FXint>& widths, FX::FXint headerWidth);
// Whether the mask chooses column i of n.
bool chosen(long long columns, int i, int n);
// The print width of every column: a share of `usableWidth` by header
// width among the chosen ones; 0 for the others.
std::vector<float> printWidths(const std::vector<FX::FXint>& widths, long long columns, float usableWidth);

// The document of the list's rows in the chosen columns, laid out, with the
// column titles on top of every page and the page numbers at the bottom.
// The fonts must outlive it.
Printing::Document* layout(DBIconList* list, long long columns, FX::FXFont* titleFont, FX::FXFont* contentFont,
                           const PageSetUp& page);

// The device of a print target: "file:" and a path (where "%TS" becomes the
// local time and the extension chooses PDF, SVG, PNG or PostScript), "cmd:"
// and a command, or a printer name; A4 paper, turned when `landscape`.
FXExt::FXDCPrint::PrinterDevice device(const FX::FXString& target, bool landscape);
// "%TS" replaced by the local time as "%Y%m%d-%H%M%S".
FX::FXString withTimeStamp(const FX::FXString& text);

}

// Asks which columns of a list to print; the check buttons edit the mask.
class ColumnSelector : public FX::FXDialogBox {
  FXDECLARE(ColumnSelector)
public:
  enum { ID_SELECT_NONE = FX::FXDialogBox::ID_LAST + 1, ID_SELECT_ALL, ID_LAST };

  ColumnSelector(FX::FXApp* app, long long* columns, const std::vector<FX::FXString>& titles);

  long onSelectAllOrNothing(FX::FXObject*, FX::FXSelector, void*);

protected:
  ColumnSelector() {}

private:
  long long* columns = nullptr;
  Korvane::BitmaskDataTarget bits;
};

// Shows the first page of a print document, maximised over the main window;
// OK asks for the printer and prints every page.
class PrintPreview : public FX::FXDialogBox {
  FXDECLARE(PrintPreview)
public:
  enum { ID_CANVAS = FX::FXDialogBox::ID_LAST + 1, ID_LAST };

  PrintPreview(FX::FXApp* app, Printing::Document* document, float width, float height);

  void create() override;
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  FX::FXCanvas* getCanvas() const { return canvas; }

  long onPreview(FX::FXObject*, FX::FXSelector, void*);

protected:
  PrintPreview() {}

private:
  Printing::Document* document = nullptr;
  FX::FXCanvas* canvas = nullptr;
};

#endif
