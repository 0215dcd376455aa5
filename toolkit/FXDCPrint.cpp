/*
 * Provides a drawing context whose calls go to a replaceable output: PostScript, PDF, SVG or PNG
 * made by Cairo, or a window. beginPrint opens a file or a pipe to a print command, unless a
 * stream was given, and makes the output unless the caller set one. Drawing calls pass the current
 * colour and their coordinates on to it, and Cairo's bytes come back through writeOut to the
 * destination. endPrint finishes the output before it closes the destination, since finishing can
 * still write. Drawing calls without an output do nothing.
 */
#include "FXDCPrint.h"

#include "UTF8Text.h"

#include <cairo.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo-xlib.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FXExt {

namespace {

// While it lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of killing the program; a signal raised meanwhile is consumed.
class PipeSignalGuard {
public:
  PipeSignalGuard() {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before the guard belongs to someone else and must not be consumed
    // at the end.
    wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  }
  ~PipeSignalGuard() {
    sigset_t pending;
    sigpending(&pending);
    // The signal has to be taken while it is still blocked; restoring the mask first would deliver
    // it. The zero timeout keeps the wait from hanging, and an interrupted wait is repeated.
    if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
      sigset_t pipeOnly;
      sigemptyset(&pipeOnly);
      sigaddset(&pipeOnly, SIGPIPE);
      const timespec none = {0, 0};
      while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  PipeSignalGuard(const PipeSignalGuard&) = delete;
  PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

private:
  sigset_t previous;
  bool wasPending = false;
};

// Nothing is special to the shell between single quotes except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
FX::FXString shellSingleQuoted(const FX::FXString& value) {
  FX::FXString out = "'";
  for (FX::FXint i = 0; i < value.length(); i++) {
    if (value[i] == '\'') out += "'\\''";
    else out += value[i];
  }
  return out + "'";
}

// Between double quotes the shell still acts on these four characters, so each gets a backslash:
// a$b becomes "a\$b".
FX::FXString shellDoubleQuoted(const FX::FXString& value) {
  FX::FXString out = "\"";
  for (FX::FXint i = 0; i < value.length(); i++) {
    const char c = value[i];
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Gives Cairo the plain function it calls with each block of output; the closure is the
// CairoContext that made the surface.
cairo_status_t writeThrough(void* closure, const unsigned char* data, unsigned int length) {
  return cairo_status_t(FXDCPrint::CairoContext::writeOut(closure, data, length));
}

// The position must lie within the text; the comparison stops at the terminating zero, so a prefix
// longer than the rest simply does not match.
bool startsWith(const FX::FXString& text, FX::FXint at, const char* prefix) {
  return strncmp(text.text() + at, prefix, strlen(prefix)) == 0;
}

}

// Copies the toolkit's printer settings and adds the document title and the kind of output to
// make.
FXDCPrint::PrinterDevice::PrinterDevice(const FX::FXPrinter& printer, const FX::FXString& title, OutputType outputType)
    : name(printer.name),
      firstpage(printer.firstpage),
      lastpage(printer.lastpage),
      currentpage(printer.currentpage),
      frompage(printer.frompage),
      topage(printer.topage),
      mediasize(printer.mediasize),
      mediawidth(printer.mediawidth),
      mediaheight(printer.mediaheight),
      leftmargin(printer.leftmargin),
      rightmargin(printer.rightmargin),
      topmargin(printer.topmargin),
      bottommargin(printer.bottommargin),
      numcopies(printer.numcopies),
      flags(printer.flags),
      title(title),
      outputType(outputType) {}

FXDCPrint::FXDCPrint(FX::FXApp* app)
    : FX::FXDC(app), stream(nullptr), lineWidth(0), ownsContext(false), file(nullptr), isPipe(false) {
  ctx = nullptr;
}

FXDCPrint::~FXDCPrint() {
  // An output that was not finished still writes its last bytes while it is deleted, so the
  // destination is closed after it.
  if (ownsContext) delete output();
  ctx = nullptr;
  closeDestination();
}

void FXDCPrint::setContext(Context* context) {
  if (ownsContext) delete output();
  ctx = context;
  // A context passed in stays the caller's to delete. Null clears the output, and the next
  // beginPrint makes one of its own.
  ownsContext = context == nullptr;
}

FXDCPrint::Context* FXDCPrint::getContext() const { return output(); }

FX::FXString FXDCPrint::printCommand(const FX::FXString& printerName, const FX::FXString& title,
                                     const FX::FXString& commandTemplate) {
  // After "cmd:" the rest of the name is the whole command, used as it stands without the
  // template.
  if (startsWith(printerName, 0, "cmd:")) return printerName.mid(4, printerName.length());
  FX::FXString command;
  FX::FXint i = 0;
  // One pass over the template, so placeholders inside an inserted name or title are not expanded
  // again. The printer lp0 and the title My $5 turn lpr -P%PRINTERNAME -C%DOCUMENTTITLE into lpr
  // -P'lp0' -C"My \$5".
  while (i < commandTemplate.length()) {
    if (startsWith(commandTemplate, i, "%PRINTERNAME")) {
      command += shellSingleQuoted(printerName);
      // The length of the placeholder just matched, as is the 14 below.
      i += 12;
    } else if (startsWith(commandTemplate, i, "%DOCUMENTTITLE")) {
      command += shellDoubleQuoted(title);
      i += 14;
    } else {
      command += commandTemplate[i++];
    }
  }
  return command;
}

bool FXDCPrint::beginPrint(PrinterDevice& device) {
  isPipe = false;
  file = nullptr;
  if (device.flags & FX::PRINT_DEST_FILE) {
    destination = device.name;
    // A stream set beforehand takes the output, so no file is opened.
    if (!stream) {
      file = fopen(device.name.text(), "wb");
      if (!file) {
        FX::fxwarning("FXDCPrint::beginPrint: DEST_FILE: open of %s failed!\n", device.name.text());
        return false;
      }
    }
  } else {
    if (!stream) {
      const FX::FXString commandTemplate =
          getApp()->reg().readStringEntry("PRINTER", "command", "lpr -P%PRINTERNAME -C%DOCUMENTTITLE");
      destination = printCommand(device.name, device.title, commandTemplate);
      // Buffered output is written out before the new process starts, so that it cannot come out
      // twice or out of order.
      fflush(nullptr);
      file = popen(destination.text(), "w");
      if (!file) {
        FX::fxwarning("FXDCPrint::beginPrint: CMD open of %s failed!\n", destination.text());
        return false;
      }
      isPipe = true;
    }
    // A print command is always fed PostScript: this type falls to the default case of the switch
    // below.
    device.outputType = PrinterDevice::PRINTER;
  }
  if (!output()) {
    Context* made = nullptr;
    switch (device.outputType) {
      case PrinterDevice::PDF: made = new PDFContext(file); break;
      case PrinterDevice::PNG: made = new PNGContext(file); break;
      case PrinterDevice::SVG: made = new SVGContext(file); break;
      default: made = new PSContext(file); break;
    }
    if (stream) made->setStream(stream);
    if (!made->create(this, device.mediawidth, device.mediaheight)) {
      // The failed output goes first, as deleting it may still write to the file closed after it.
      delete made;
      ctx = nullptr;
      FX::fxwarning("FXDCPrint::beginPrint: the output for %s could not be made\n", destination.text());
      closeDestination();
      return false;
    }
    ownsContext = true;
  }
  return output()->beginPrint(device);
}

bool FXDCPrint::endPrint() {
  bool written = true;
  if (output()) {
    // A failure is only noted from here on; the later steps still run so that the output and the
    // destination are released.
    written = output()->endPrint();
    if (ownsContext) {
      // Finishing has to come before setContext, which deletes the output, and its result is the
      // last chance to learn of a failed write. A context owned by the caller is left for the
      // caller to finish.
      if (!output()->finish()) written = false;
      setContext(nullptr);
    }
  }
  if (!closeDestination()) written = false;
  if (!written) FX::fxwarning("FXDCPrint::endPrint: printing to %s failed\n", destination.text());
  return written;
}

bool FXDCPrint::closeDestination() {
  // With nothing open this counts as success, so the destructor can call it again after endPrint.
  if (!file) return true;
  bool closed = true;
  if (isPipe) {
    // pclose may write out buffered data to a command that has already ended, which would raise
    // SIGPIPE.
    PipeSignalGuard guard;
    const int status = pclose(file);
    // The command must have ended by itself with status 0; being killed by a signal counts as a
    // failed print.
    closed = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    // Closing writes the remaining buffer, so a full disk may show up only here.
    closed = fclose(file) == 0;
  }
  file = nullptr;
  isPipe = false;
  return closed;
}

void FXDCPrint::beginPage(FX::FXuint page) {
  if (output()) output()->beginPage(page);
}

void FXDCPrint::endPage() {
  if (output()) output()->endPage();
}

// The foreground colour is kept in this object and reaches the output only here, so each call that
// draws in it comes through this first. The caller must have checked that there is an output.
void FXDCPrint::takeColor() { output()->setColor(fg); }

void FXDCPrint::drawLine(float x1, float y1, float x2, float y2) {
  if (!output()) return;
  takeColor();
  output()->drawLine(x1, y1, x2, y2);
}

void FXDCPrint::drawRectangle(float x, float y, float w, float h) {
  if (!output()) return;
  takeColor();
  // The corner stays and the size grows by twice the line width: 100 by 50 with a line width of 2
  // is passed on as 104 by 54.
  output()->drawRectangle(x, y, float(w + 2 * lineWidth), float(h + 2 * lineWidth));
}

void FXDCPrint::fillRectangle(float x, float y, float w, float h) {
  if (!output()) return;
  takeColor();
  output()->fillRectangle(x, y, w, h);
}

void FXDCPrint::drawText(float x, float y, const FX::FXString& text) {
  if (!output()) return;
  takeColor();
  // The copy ends at the first zero byte of the text.
  output()->drawText(x, y, FX::FXString(text.text()));
}

void FXDCPrint::drawImage(const FX::FXImage* image, float x, float y, float w, float h) {
  if (output() && image) output()->drawImage(image, x, y, w, h);
}

void FXDCPrint::setLineWidth(double width) {
  // Kept here as well because drawRectangle needs it for its size.
  lineWidth = width;
  if (output()) output()->setLineWidth(width);
}

void FXDCPrint::drawLine(FX::FXint x1, FX::FXint y1, FX::FXint x2, FX::FXint y2) {
  drawLine(float(x1), float(y1), float(x2), float(y2));
}

void FXDCPrint::drawRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) {
  drawRectangle(float(x), float(y), float(w), float(h));
}

void FXDCPrint::fillRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) {
  fillRectangle(float(x), float(y), float(w), float(h));
}

void FXDCPrint::drawText(FX::FXint x, FX::FXint y, const FX::FXString& text) { drawText(float(x), float(y), text); }

// The text is read up to its terminating zero, whatever length is passed.
void FXDCPrint::drawText(FX::FXint x, FX::FXint y, const FX::FXchar* text, FX::FXuint) {
  drawText(float(x), float(y), FX::FXString(text));
}

void FXDCPrint::setLineWidth(FX::FXuint width) { setLineWidth(double(width)); }

void FXDCPrint::setFont(FX::FXFont* font) {
  FX::FXDC::setFont(font);
  // A font set while there is no output reaches only the base class, so set it after beginPrint.
  if (!font || !output()) return;
  const FX::FXString family = font->getName().empty() ? font->getFamily() : font->getName();
  // The toolkit gives sizes in tenths of a point: 90 becomes 9.0.
  output()->setFont(family, font->getWeight(), font->getSlant(), font->getSize() / 10.0, font->getAngle());
}

// The output cannot be read back, so the answer is opaque black for any position.
FX::FXColor FXDCPrint::readPixel(FX::FXint, FX::FXint) { return FXRGBA(0, 0, 0, 255); }

// Cairo outputs.

FXDCPrint::CairoContext::CairoContext(FILE* file) : file(file) {}

FXDCPrint::CairoContext::~CairoContext() { releaseCairo(); }

// Lets go of the drawing context before its surface. A surface not yet finished is finished here,
// while this object can still take the bytes that writeOut receives. The pointers are cleared, so
// a second call does nothing.
void FXDCPrint::CairoContext::releaseCairo() {
  if (cairo) cairo_destroy(cairo);
  cairo = nullptr;
  if (surface) {
    if (!finished) cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  surface = nullptr;
  finished = true;
}

// Takes over the surface even when it fails, so that releaseCairo destroys it. The owner is linked
// to this output only after both Cairo objects have proved usable.
bool FXDCPrint::CairoContext::start(FXDCPrint* owner, cairo_surface_t* made) {
  surface = made;
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo = cairo_create(surface);
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return false;
  dc = owner;
  owner->ctx = this;
  return true;
}

int FXDCPrint::CairoContext::writeOut(void* closure, const unsigned char* data, unsigned int length) {
  // The closure comes back as an untyped pointer, so this cast relies on the address given to
  // Cairo being that of the CairoContext part of the object.
  CairoContext* self = static_cast<CairoContext*>(closure);
  // The stream has precedence over the file, and having neither is a failure.
  if (self->stream) {
    self->stream->save(data, length);
    if (self->stream->status() != FX::FXStreamOK) self->writeFailed = true;
  } else if (self->file) {
    if (self->dc && self->dc->isPipe) {
      PipeSignalGuard guard;
      // The pipe is written directly below, so anything still in the stdio buffer has to leave
      // first to keep the order.
      fflush(self->file);
      const int fd = fileno(self->file);
      unsigned int done = 0;
      // A pipe may take less than asked: if 4096 of 10000 bytes go, the next round offers the
      // remaining 5904. An interrupted write is tried again; other errors end the loop.
      while (done < length) {
        const ssize_t n = write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += unsigned(n);
      }
      if (done < length) self->writeFailed = true;
    } else if (fwrite(data, 1, length, self->file) != length) {
      self->writeFailed = true;
    }
  } else {
    self->writeFailed = true;
  }
  // The flag is not reset here, so after one failure later calls report an error too, even if
  // their own bytes went through.
  return self->writeFailed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

bool FXDCPrint::CairoContext::finish() {
  if (!surface) return false;
  // The drawing context holds a reference to the surface and is dropped first. The surface itself
  // stays until releaseCairo so that its status can be read after finishing, when the last bytes
  // have gone out.
  if (cairo) cairo_destroy(cairo);
  cairo = nullptr;
  cairo_surface_finish(surface);
  finished = true;
  return !writeFailed && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

void FXDCPrint::CairoContext::setFont(const FX::FXString& family, FX::FXuint weight, FX::FXuint slant, double size,
                                      int angle) {
  if (!cairo) return;
  const bool italic = slant == FX::FXFont::Italic || slant == FX::FXFont::Oblique;
  const bool bold = weight == FX::FXFont::DemiBold || weight == FX::FXFont::Bold || weight == FX::FXFont::ExtraBold;
  // This Cairo call knows just normal and bold, so the toolkit's finer weights are reduced to
  // those two, and oblique is treated as italic.
  cairo_select_font_face(cairo, family.text(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, size * fontFactor());
  // The toolkit counts in 64ths of a degree counterclockwise, while a positive angle in Cairo
  // turns clockwise on a page whose y axis points down. A quarter turn, 5760, becomes -90.
  textAngle = -angle / 64.0;
}

void FXDCPrint::CairoContext::drawText(float x, float y, const FX::FXString& text) {
  if (!cairo) return;
  // Cairo stops drawing for good at the first text that is not UTF-8.
  const FX::FXString shown = validUtf8(text);
  if (textAngle != 0) {
    // The text turns around its own starting point, and the saved state keeps the rotation from
    // affecting later drawing.
    cairo_save(cairo);
    cairo_move_to(cairo, x, y);
    cairo_rotate(cairo, textAngle * M_PI / 180);
    cairo_show_text(cairo, shown.text());
    cairo_restore(cairo);
  } else {
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, shown.text());
  }
}

void FXDCPrint::CairoContext::drawLine(float x1, float y1, float x2, float y2) {
  if (!cairo) return;
  tfm(x1, y1);
  tfm(x2, y2);
  cairo_move_to(cairo, x1, y1);
  cairo_line_to(cairo, x2, y2);
  cairo_stroke(cairo);
}

void FXDCPrint::CairoContext::setLineWidth(double width) {
  if (cairo) cairo_set_line_width(cairo, width * lineFactor());
}

void FXDCPrint::CairoContext::drawRectangle(float x, float y, float w, float h) {
  if (!cairo) return;
  tfm(x, y);
  // The size goes through tfm just as the corner does, which suits only a mapping without an
  // offset.
  tfm(w, h);
  cairo_rectangle(cairo, x, y, w, h);
  cairo_stroke(cairo);
}

void FXDCPrint::CairoContext::fillRectangle(float x, float y, float w, float h) {
  if (!cairo) return;
  tfm(x, y);
  tfm(w, h);
  cairo_rectangle(cairo, x, y, w, h);
  cairo_fill(cairo);
}

void FXDCPrint::CairoContext::drawImage(const FX::FXImage* image, float x, float y, float w, float h) {
  // An image that no longer holds its pixels in memory has nothing to copy. The test on w is
  // written so that a NaN is refused too.
  if (!cairo || !image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0 || !(w > 0)) return;
  const int width = image->getWidth();
  const int height = image->getHeight();
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns an error object rather than null, and it is released in the same way.
    cairo_surface_destroy(picture);
    return;
  }
  cairo_surface_flush(picture);
  unsigned char* rows = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const FX::FXColor* pixels = image->getData();
  for (int row = 0; row < height; row++) {
    // Rows are located by the stride, since Cairo may pad them beyond four bytes per pixel.
    uint32_t* out = reinterpret_cast<uint32_t*>(rows + size_t(row) * size_t(stride));
    for (int column = 0; column < width; column++) {
      const FX::FXColor c = pixels[size_t(row) * size_t(width) + size_t(column)];
      // Cairo wants alpha-premultiplied 0xAARRGGBB.
      const uint32_t a = FXALPHAVAL(c);
      // Red 200 with alpha 128 is stored as 200 * 128 / 255 = 100.
      const uint32_t r = FXREDVAL(c) * a / 255, g = FXGREENVAL(c) * a / 255, b = FXBLUEVAL(c) * a / 255;
      out[column] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo has to be told that the pixels were changed directly, or it may use a stale copy.
  cairo_surface_mark_dirty(picture);
  // The scale comes from w alone, which keeps the proportions: an image of 200 by 100 with w 50 is
  // drawn 50 by 25.
  const double factor = double(w) / width;
  cairo_save(cairo);
  cairo_translate(cairo, x, y);
  cairo_scale(cairo, factor, factor);
  cairo_set_source_surface(cairo, picture, 0, 0);
  cairo_paint(cairo);
  // Also brings back the colour source that the picture replaced.
  cairo_restore(cairo);
  cairo_surface_destroy(picture);
}

void FXDCPrint::CairoContext::setColor(FX::FXColor color) {
  if (cairo)
    cairo_set_source_rgba(cairo, FXREDVAL(color) / 255.0, FXGREENVAL(color) / 255.0, FXBLUEVAL(color) / 255.0,
                          FXALPHAVAL(color) / 255.0);
}

void FXDCPrint::CairoContext::endPage() {
  // Emits the current page; what is drawn next belongs to the following one.
  if (cairo) cairo_show_page(cairo);
}

// Adds to the rotation already in force, as scale does to the scaling, so enclose it in save and
// restore to undo it.
void FXDCPrint::CairoContext::rotate(double degrees) {
  if (cairo) cairo_rotate(cairo, degrees * M_PI / 180);
}

void FXDCPrint::CairoContext::save() {
  if (cairo) cairo_save(cairo);
}

// Must match an earlier save; an unmatched one puts the Cairo context into an error state that
// stops further drawing.
void FXDCPrint::CairoContext::restore() {
  if (cairo) cairo_restore(cairo);
}

void FXDCPrint::CairoContext::scale(double x, double y) {
  if (cairo) cairo_scale(cairo, x, y);
}

bool FXDCPrint::PSContext::create(FXDCPrint* owner, double width, double height) {
  if (!start(owner, makeSurface(width, height))) return false;
  // The scaling needs the drawing context that start has just made. With it a coordinate of 100
  // lands at 71, so a page 612 wide spans about 862 drawing units, the width given to the SVG
  // surface below.
  if (scaled()) cairo_scale(cairo, 0.71, 0.71);
  return true;
}

cairo_surface_t* FXDCPrint::PSContext::makeSurface(double width, double height) {
  // The surface keeps this pointer for its writes, so the object must outlive it; releaseCairo
  // finishes the surface in time.
  return cairo_ps_surface_create_for_stream(writeThrough, this, width, height);
}

cairo_surface_t* FXDCPrint::PDFContext::makeSurface(double width, double height) {
  return cairo_pdf_surface_create_for_stream(writeThrough, this, width, height);
}

cairo_surface_t* FXDCPrint::SVGContext::makeSurface(double width, double height) {
  return cairo_svg_surface_create_for_stream(writeThrough, this, width / 0.71, height / 0.71);
}

cairo_surface_t* FXDCPrint::PNGContext::makeSurface(double width, double height) {
  // Whole pixels are needed, and the fraction is cut off: 612 / 0.71 is 861.97 and gives 861.
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width / 0.71), int(height / 0.71));
}

// An image surface has no destination of its own, so the picture is encoded and written only here.
// This must happen before the surface is finished, because its pixels cannot be read afterwards.
bool FXDCPrint::PNGContext::finish() {
  if (!surface) return false;
  if (cairo) cairo_destroy(cairo);
  cairo = nullptr;
  cairo_surface_flush(surface);
  const bool written = cairo_surface_write_to_png_stream(surface, writeThrough, this) == CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(surface);
  finished = true;
  return written && !writeFailed;
}

FXDCPrint::ScreenContext::ScreenContext(FX::FXWindow* window) : CairoContext(nullptr), window(window) {}

bool FXDCPrint::ScreenContext::create(FXDCPrint* owner, double width, double height) {
  // The window must already exist on the display, as Cairo needs its real id.
  if (!window || !window->id()) return false;
  Display* display = static_cast<Display*>(window->getApp()->getDisplay());
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, Window(window->id()), &attributes)) return false;
  // The visual has to be the window's own so that colours are encoded as the display expects. The
  // size is taken from the arguments, not from the window.
  return start(owner, cairo_xlib_surface_create(display, Window(window->id()), attributes.visual, int(width),
                                                int(height)));
}

}
