/*
 * Prints the list in two steps. onCmdPrint lets the user choose the columns, starting from a
 * selection worked out from the header widths, and print lays them out with the fonts and page
 * settings of the application and opens the preview.
 */
#include "DBIconList.h"

#include "Document.h"
#include "ListPrinting.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <memory>

long DBIconList::onCmdPrint(FX::FXObject*, FX::FXSelector, void*) {
  const int n = getNumHeaders();
  std::vector<FX::FXint> widths;
  std::vector<FX::FXString> titles;
  for (int i = 0; i < n; i++) {
    widths.push_back(getHeaderSize(i));
    titles.push_back(getHeaderText(i));
  }
  long long columns = ListPrinting::initialColumns(widths, header->getWidth());
  ColumnSelector selector(getApp(), &columns, titles);
  if (selector.execute(FX::PLACEMENT_CURSOR)) print(columns);
  return 0;
}

void DBIconList::print(long long columns) {
  // The cast relies on the application object being a Korvane::Tobrel.
  Korvane::TobrelSettings* settings = static_cast<Korvane::Tobrel*>(getApp())->settings;
  std::unique_ptr<FX::FXFont> titleFont(
      new FX::FXFont(getApp(), settings->InvoiceCellTitleFont->getValue()->getFont()));
  std::unique_ptr<FX::FXFont> contentFont(
      new FX::FXFont(getApp(), settings->InvoiceCellContentFont->getValue()->getFont()));
  titleFont->setAngle(0);
  contentFont->setAngle(0);
  titleFont->create();
  contentFont->create();
  // Declared after the fonts and before the preview, so it is destroyed after the preview that
  // shows it and before the fonts it was laid out with.
  std::unique_ptr<Printing::Document> document(
      ListPrinting::layout(this, columns, titleFont.get(), contentFont.get(), ListPrinting::pageSetUp(settings)));
  const bool landscape = settings->Landscape->getValue();
  PrintPreview preview(getApp(), document.get(), ListPrinting::pageWidth(landscape),
                       ListPrinting::pageHeight(landscape));
  preview.execute(FX::PLACEMENT_CURSOR);
}
