/*
 * Flows boxes into rows and rows into pages, then draws the finished pages to a print destination,
 * to memory or into a window. layout has to run first, because print, draw and show only walk the
 * pages it has built. Positions are stored in the boxes themselves, and the same header and footer
 * boxes are appended to each page, which works because they land at the same place every time.
 */
#include "Document.h"

#include "FXPrompt.h"

#include <libintl.h>

namespace Printing {

namespace {

enum { TO_HEADER, TO_CONTENT, TO_FOOTER, TO_NONE };

void failedToPrint(FX::FXApp* app) {
  FXExt::FXPrompt::error(app, FX::MBOX_OK, gettext("Printer Error"), "%s", gettext("Unable to print"));
}

}

void CopyData::release(FX::FXObjectListOf<CopyData>* copies) {
  if (!copies) return;
  for (FX::FXint i = 0; i < copies->no(); i++) {
    // The bytes are freed here because deleting a record does not free them; a record whose bytes
    // are still null is fine.
    FXFREE(&(*copies)[i]->bytes);
    delete (*copies)[i];
  }
  delete copies;
}

Document::Document(FX::FXApp* app, float width, float height, float top, float right, float bottom, float left)
    : Sheet(width, height, top, right, bottom, left), app(app) {}

Document::~Document() {
  removePages();
  for (FX::FXint i = 0; i < content.no(); i++) delete content[i];
  for (FX::FXint i = 0; i < footer.no(); i++) delete footer[i];
  for (FX::FXint i = 0; i < header.no(); i++) delete header[i];
}

void Document::removePages() {
  for (FX::FXint i = 0; i < pages.no(); i++) delete pages[i];
  // Emptying the list matters as much as the deletes: show tests the count before it reaches for a
  // page.
  pages.clear();
}

Page* Document::newPage() {
  Page* page = new Page(this, width, height, marginTop, marginRight, marginBottom, marginLeft);
  pages.append(page);
  return page;
}

bool Document::place(Printable* box, float& x, float& y, float& rowHeight, FX::FXObjectListOf<Printable>& row) const {
  box->setX(x);
  box->setY(y);
  row.append(box);
  // A width of -1 is replaced by what is left up to the right margin, and that number stays in the
  // box for later placements. With width 595 and margins of 20, a box at x 20 becomes 555 wide.
  if (box->getWidth() == -1) box->setWidth(width - marginRight - x);
  rowHeight = std::max(rowHeight, box->getHeight());
  x += box->getWidth();
  // The row stays open while x is below the page width less both side margins. With width 595 and
  // margins of 20 that is 555: a box of 300 ends at 320 and leaves the row open, a further 255
  // ends at 575 and closes it.
  if (x < width - marginRight - marginLeft) return false;
  // The final height is known only now, so every box of the row gets it here; backgrounds and side
  // lines are drawn that tall.
  for (FX::FXint i = 0; i < row.no(); i++) row[i]->setRowHeight(rowHeight);
  y += rowHeight;
  x = marginLeft;
  rowHeight = 0;
  return true;
}

float Document::placeRows(const FX::FXObjectListOf<Printable>& list, float y, Page* page, int which) const {
  float x = marginLeft, rowHeight = 0;
  FX::FXObjectListOf<Printable> row;
  for (FX::FXint i = 0; i < list.no(); i++) {
    if (place(list[i], x, y, rowHeight, row)) row.clear();
    // With TO_NONE the boxes are only placed, so page may be null.
    if (which == TO_HEADER) page->appendHeader(list[i]);
    else if (which == TO_FOOTER) page->appendFooter(list[i]);
  }
  return y;
}

float Document::assignHeader(Page* page) { return placeRows(header, marginTop, page, TO_HEADER); }

void Document::assignFooter(float footerHeight, Page* page) {
  placeRows(footer, height - marginBottom - footerHeight, page, TO_FOOTER);
}

void Document::layout() {
  removePages();
  Page* page = newPage();
  // The footer is placed once just to measure it, since the room for content depends on its
  // height. These positions are provisional; assignFooter overwrites them.
  const float footerHeight = placeRows(footer, marginTop, nullptr, TO_NONE) - marginTop;
  float y = assignHeader(page);
  float x = marginLeft, rowHeight = 0;
  bool moved = false;
  FX::FXObjectListOf<Printable> row;
  for (FX::FXint i = 0; i < content.no(); i++) {
    const bool closed = place(content[i], x, y, rowHeight, row);
    // Closing a row has already moved y to its lower edge, so this asks whether the row fits above
    // the footer. With height 841, bottom margin 20 and a footer of 30 the limit is 791, and a row
    // ending at exactly 791 moves on too.
    if (y >= height - marginBottom - footerHeight) {
      assignFooter(footerHeight, page);
      page = newPage();
      y = assignHeader(page);
      moved = true;
    }
    if (rowHeight == 0 || i == content.no() - 1) {
      // place sets rowHeight back to 0 when it closes a row, so the height of a closed row is read
      // from its first box.
      const float rowTall = closed ? row[0]->getRowHeight() : rowHeight;
      for (FX::FXint k = 0; k < row.no(); k++) {
        page->appendContent(row[k]);
        // The boxes still carry the y of the previous page. If the new header ends at 60 and the
        // row is 40 tall, they go to 60 and the next row starts at 100.
        if (moved) row[k]->setY(y);
      }
      if (moved) y += rowTall;
      row.clear();
      moved = false;
    }
  }
  assignFooter(footerHeight, page);
}

void Document::draw(FXExt::FXDCPrint* dc, PrintingContext* context) {
  dc->setForeground(0xff000000);
  for (FX::FXint i = 0; i < pages.no(); i++) pages[i]->draw(dc, context);
}

void Document::printPages(FXExt::FXDCPrint& dc, PrintingContext& context) {
  context.pages = FX::FXuint(pages.no());
  for (FX::FXint n = 1; n <= pages.no(); n++) {
    dc.beginPage(FX::FXuint(n));
    dc.setLineWidth(1.0);
    context.page = FX::FXuint(n);
    pages[n - 1]->draw(&dc, &context);
    dc.endPage();
  }
}

FX::FXObjectListOf<CopyData>* Document::print(FXExt::FXDCPrint::PrinterDevice& device) {
  FXExt::FXDCPrint dc(app);
  const bool inMemory = device.copiesToMemory;
  // Outside memory mode one print job holds all the copies, so it is opened once, before the list
  // is allocated. In memory mode each copy is a job of its own with its own stream.
  if (!inMemory && !dc.beginPrint(device)) {
    failedToPrint(app);
    return nullptr;
  }
  PrintingContext context;
  context.copies = device.numcopies;
  FX::FXObjectListOf<CopyData>* copies = new FX::FXObjectListOf<CopyData>;
  bool failed = false;
  for (FX::FXuint copy = 1; copy <= device.numcopies && !failed; copy++) {
    if (inMemory) {
      CopyData* data = new CopyData;
      copies->append(data);
      FX::FXMemoryStream memory;
      memory.open(FX::FXStreamSave, nullptr);
      dc.stream = &memory;
      if (!dc.beginPrint(device)) {
        dc.stream = nullptr;
        failed = true;
        break;
      }
      context.copy = copy;
      printPages(dc, context);
      if (!dc.endPrint()) failed = true;
      // The stream is local to this pass of the loop, so dc must let go of it before it is
      // destroyed.
      dc.stream = nullptr;
      FX::FXuval capacity = 0;
      // The position is the number of bytes written, while the capacity may be larger. It is read
      // before takeBuffer, which hands the buffer over to the record and leaves the stream without
      // it.
      data->size = static_cast<unsigned long>(memory.position());
      memory.takeBuffer(data->bytes, capacity);
      memory.close();
    } else {
      context.copy = copy;
      printPages(dc, context);
    }
  }
  if (!inMemory && !dc.endPrint()) failed = true;
  if (failed) {
    CopyData::release(copies);
    failedToPrint(app);
    return nullptr;
  }
  return copies;
}

void Document::show(FX::FXWindow* window, unsigned page, unsigned copies) {
  if (!window || !window->id() || pages.no() == 0) return;
  {
    // The block ends this drawing context before another one is opened for the same window. Adding
    // 0.5 rounds the size to whole pixels.
    FX::FXDCWindow direct(window);
    const FX::FXint w = FX::FXint(width + 0.5f), h = FX::FXint(height + 0.5f);
    direct.setForeground(FXRGB(255, 255, 255));
    direct.fillRectangle(0, 0, w, h);
    direct.setForeground(FXRGB(0, 0, 0));
    direct.drawRectangle(0, 0, w, h);
  }
  FXExt::FXDCPrint dc(app);
  FXExt::FXDCPrint::ScreenContext screen(window);
  if (!screen.create(&dc, width, height)) {
    dc.setContext(nullptr);
    return;
  }
  dc.setLineWidth(1.0);
  dc.setForeground(0xff000000);
  dc.setBackground(0xffffffff);
  FX::FXint shown = FX::FXint(page);
  // Of 3 pages, page 0 shows the first and page 7 the third. The early return guarantees at least
  // one page.
  shown = std::max(1, std::min(shown, pages.no()));
  PrintingContext context;
  context.page = FX::FXuint(shown);
  context.pages = FX::FXuint(pages.no());
  context.copy = 1;
  context.copies = copies;
  pages[shown - 1]->draw(&dc, &context);
  // screen is declared after dc and so destroyed before it; dc drops its context first.
  dc.setContext(nullptr);
}

}
