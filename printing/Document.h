#ifndef KORVANE_PRINTING_DOCUMENT_H
#define KORVANE_PRINTING_DOCUMENT_H

#include "FXDCPrint.h"
#include "FXManagedObjectListOf.h"
#include "Page.h"

namespace Printing {

// The output of one copy printed into memory. Deleting the record leaves
// its bytes to whoever took them; `release` frees both.
class CopyData : public FX::FXObject {
public:
  FX::FXuchar* bytes = nullptr;
  unsigned long size = 0;

  // Frees every record of the list with its bytes, then the list.
  static void release(FX::FXObjectListOf<CopyData>* copies);
};

// A printable document: a page size with margins and the boxes of its
// header (repeated at the top of every page), content (flowed from page to
// page) and footer (repeated at the bottom of every page). Boxes register
// themselves when constructed; the document owns them and its pages. GUI
// thread only; fonts must be created before the layout.
class Document : public Sheet {
public:
  Document(FX::FXApp* app, float width, float height, float top, float right, float bottom, float left);
  ~Document() override;

  Document* getDocument() override { return this; }
  // Builds the pages anew from the three lists.
  void layout() override;
  // Every page in turn, without page breaks.
  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;

  // Prints every page of every copy of the device. Answers the outputs of
  // the copies in memory mode, an empty list otherwise, and null (after the
  // "Printer Error" box) when the destination fails. The caller owns the list.
  FX::FXObjectListOf<CopyData>* print(FXExt::FXDCPrint::PrinterDevice& device);
  // Draws one page (clamped to the pages there are) into the window.
  void show(FX::FXWindow* window, unsigned page, unsigned copies);

  FX::FXint getNumberOfPages() const { return pages.no(); }
  Page* getPage(FX::FXint index) const { return pages[index]; }
  void removePages();

  // Places the header rows on the page; answers the y below them.
  float assignHeader(Page* page);
  // Places the footer rows at the bottom of the page.
  void assignFooter(float footerHeight, Page* page);

  FX::FXApp* getApp() const { return app; }

protected:
  FX::FXApp* app;
  FX::FXManagedObjectListOf<Page> pages;

  // The row rule: places `box` at (x, y) in the open row and closes the row
  // when x reaches the threshold; answers whether it closed.
  bool place(Printable* box, float& x, float& y, float& rowHeight, FX::FXObjectListOf<Printable>& row) const;
  // Places a whole list as rows from y; `add` gets each box; answers the y
  // after the last closed row.
  float placeRows(const FX::FXObjectListOf<Printable>& list, float y, Page* page, int which) const;
  Page* newPage();
  void printPages(FXExt::FXDCPrint& dc, PrintingContext& context);
};

}

#endif
