// The invoice print's cost: laying out and printing a 1-, 250- and 500-line
// invoice into a memory PDF, against cairo alone drawing the same texts and
// lines at the laid-out positions on a memory PDF surface.

#include "BenchmarkSupport.h"
#include "Document.h"
#include "FXDCPrint.h"
#include "Invoice.h"
#include "Partner.h"
#include "PrintableInvoiceFrame.h"

#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneBenchmark::Screen;

// Builds the invoice in memory without a database. Both benchmarks call it, so equal line counts
// give equal content.
std::unique_ptr<Korvane::Invoice> invoiceOf(int lines) {
  std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(-1));
  Korvane::Partner* seller = document->seller;
  seller->name = "Saját Kft.";
  seller->zip = "1111";
  seller->city = "Budapest";
  seller->placename = "Fő";
  seller->placetype = "utca";
  seller->housenumber = "1";
  seller->taxnr = "11111111-2-41";
  seller->bankaccount = "11111111-22222222";
  Korvane::Partner* buyer = document->buyer;
  buyer->name = "Vevő Bt.";
  buyer->zip = "9000";
  buyer->city = "Győr";
  buyer->placename = "Kossuth";
  buyer->housenumber = "5";
  buyer->taxnr = "22222222-1-08";
  document->reference = "SZ-2024/000001";
  document->created = document->compilance = "2024.03.15";
  document->deadline = "2024.03.23";
  document->payment = "Átutalás";
  document->currency = document->homeCurrency = "HUF";
  document->currencyRate = FXExt::FXDecimal("1", 4);
  document->copies = 1;
  for (int i = 0; i < lines; i++) {
    Korvane::InvoiceItem* line = new Korvane::InvoiceItem(document.get());
    line->setName(FX::FXStringFormat("Termék %d, hosszabb megnevezéssel", i + 1));
    line->setVtsz("8471");
    line->setMeasurement("db");
    line->setQuantity(FXExt::FXDecimal(FX::FXStringVal(i % 7 + 1), 4));
    line->setItemPrice(FXExt::FXDecimal("1250.50", 4));
    line->setVATName(i % 3 ? "27%" : "5%");
    document->addInvoiceItem(line);
  }
  // Must follow the last added line, since the totals depend on all of them.
  document->calculate();
  return document;
}

// An A4 page in points, the same 595 by 841 as the bare cairo surface, so that both sides fill
// pages of one size.
FXExt::FXDCPrint::PrinterDevice memoryPdf() {
  FXExt::FXDCPrint::PrinterDevice device;
  device.name = "benchmark.pdf";
  device.flags = FX::PRINT_DEST_FILE;
  device.mediawidth = 595;
  device.mediaheight = 841;
  device.numcopies = 1;
  device.outputType = FXExt::FXDCPrint::PrinterDevice::PDF;
  // Keeps the PDF in memory, so disk writes stay out of the timing; the caller gets the copies
  // from print() and has to release them.
  device.copiesToMemory = true;
  return device;
}

// One drawing call of the engine, as cairo gets it.
struct Call {
  // The kind decides what the other fields mean: TEXT uses a and b as its position, LINE all four
  // as two end points, FILL as x, y, width and height. FONT keeps the family in text, along with
  // bold and size. PAGE uses none.
  enum { FONT, TEXT, LINE, FILL, PAGE } kind;
  float a, b, c, d;
  std::string text;
  bool bold;
  double size;
};

// Notes the engine's drawing in its order.
class Recorder : public FXExt::FXDCPrint::Context {
public:
  std::vector<Call> calls;
  bool create(FXExt::FXDCPrint*, double, double) override { return true; }
  void setFont(const FX::FXString& family, FX::FXuint weight, FX::FXuint, double size, int) override {
    // Cairo's simple font selection knows only normal and bold, so weights from 60 to 80 count as
    // bold: 70 is bold, 50 is normal.
    calls.push_back({Call::FONT, 0, 0, 0, 0, family.text(), weight >= 60 && weight <= 80, size});
  }
  void drawText(float x, float y, const FX::FXString& text) override {
    calls.push_back({Call::TEXT, x, y, 0, 0, text.text(), false, 0});
  }
  void drawLine(float x1, float y1, float x2, float y2) override {
    calls.push_back({Call::LINE, x1, y1, x2, y2, "", false, 0});
  }
  // The empty overrides here and below drop widths, outlines, images, colours and transformations.
  // The replay therefore covers texts, lines and filled rectangles only, in one colour and one
  // line width.
  void setLineWidth(double) override {}
  void drawRectangle(float, float, float, float) override {}
  void fillRectangle(float x, float y, float w, float h) override { calls.push_back({Call::FILL, x, y, w, h, "", false, 0}); }
  void drawImage(const FX::FXImage*, float, float, float, float) override {}
  void setColor(FX::FXColor) override {}
  void endPage() override { calls.push_back({Call::PAGE, 0, 0, 0, 0, "", false, 0}); }
  void rotate(double) override {}
  void save() override {}
  void restore() override {}
  void scale(double, double) override {}
};

// Cairo hands over the PDF in pieces, so each is appended; any status other than success would put
// the surface into an error state.
cairo_status_t intoString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void BM_InvoiceLayoutAndMemoryPdf(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  Screen screen;
  std::unique_ptr<Korvane::Invoice> document = invoiceOf(int(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    // Making and deleting the frame is kept off the clock, which leaves layout, printing and the
    // release of the copies.
    state.PauseTiming();
    Korvane::PrintableInvoiceFrame* frame = new Korvane::PrintableInvoiceFrame(screen.window);
    frame->create();
    frame->setInvoice(document.get());
    state.ResumeTiming();
    // Lays out the invoice given by setInvoice(), so it has to come after that call and before
    // print().
    frame->createDocument();
    FXExt::FXDCPrint::PrinterDevice device = memoryPdf();
    FX::FXObjectListOf<Printing::CopyData>* copies = frame->print(device);
    // The size is read before the copies are released; no copies at all counts as 0 bytes.
    bytes = copies && copies->no() ? (*copies)[0]->size : 0;
    Printing::CopyData::release(copies);
    state.PauseTiming();
    delete frame;
    state.ResumeTiming();
  }
  state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_InvoiceLayoutAndMemoryPdf)->Arg(1)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BareCairoSameDrawing(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  Screen screen;
  std::unique_ptr<Korvane::Invoice> document = invoiceOf(int(state.range(0)));
  // What the engine draws, and where, once.
  Korvane::PrintableInvoiceFrame* frame = new Korvane::PrintableInvoiceFrame(screen.window);
  frame->create();
  frame->setInvoice(document.get());
  frame->createDocument();
  Recorder recorder;
  {
    FXExt::FXDCPrint dc(screen.app);
    // Sends the drawing to the recorder instead of a real output, so the laid-out positions are
    // captured without making a PDF.
    dc.setContext(&recorder);
    Printing::Document* printed = frame->getDocument();
    Printing::PrintingContext context;
    // The page total is set before the first page is drawn, so it is known to all of them.
    context.pages = FX::FXuint(printed->getNumberOfPages());
    for (FX::FXint page = 0; page < printed->getNumberOfPages(); page++) {
      // Pages are fetched from 0 but numbered from 1.
      context.page = FX::FXuint(page + 1);
      printed->getPage(page)->draw(&dc, &context);
      dc.endPage();
    }
    // Detaches the recorder before the device context goes, as it is a local object whose calls
    // are still needed below.
    dc.setContext(nullptr);
  }
  // The recorded calls own copies of their texts, so the frame is no longer needed for the replay.
  delete frame;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string pdf;
    // The surface is made anew in each iteration and writes into a string that starts empty, so
    // its set-up is part of the measured cost.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(intoString, &pdf, 595, 841);
    cairo_t* cr = cairo_create(surface);
    // Recorded coordinates are scaled by 0.71 to points. Line width and font size are meant in
    // points already, so they are divided by 0.71 to cancel the scale: a size of 10 is set as
    // about 14.08 and comes out as 10.
    cairo_scale(cr, 0.71, 0.71);
    cairo_set_line_width(cr, 0.25 / 0.71);
    // The order must be kept: a FONT call holds for the texts after it until the next one.
    for (const Call& call : recorder.calls) {
      switch (call.kind) {
        case Call::FONT:
          cairo_select_font_face(cr, call.text.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                 call.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
          cairo_set_font_size(cr, call.size / 0.71);
          break;
        case Call::TEXT:
          cairo_move_to(cr, call.a, call.b);
          cairo_show_text(cr, call.text.c_str());
          break;
        case Call::LINE:
          cairo_move_to(cr, call.a, call.b);
          cairo_line_to(cr, call.c, call.d);
          // Stroking also clears the path, so the next line does not join on to this one.
          cairo_stroke(cr);
          break;
        case Call::FILL:
          cairo_rectangle(cr, call.a, call.b, call.c, call.d);
          cairo_fill(cr);
          break;
        case Call::PAGE:
          cairo_show_page(cr);
          break;
      }
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF through intoString(), so the string must still exist
    // here and its size is complete only afterwards.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    bytes = pdf.size();
  }
  state.counters["pdf_bytes"] = double(bytes);
}
// The same line counts as the engine's benchmark, so that the results can be compared pair by
// pair.
BENCHMARK(BM_BareCairoSameDrawing)->Arg(1)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
