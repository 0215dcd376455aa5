#ifndef FXEXT_FXDCPRINT_H
#define FXEXT_FXDCPRINT_H

#include <fx.h>
#include <FXDCPrint.h>

#include <cstdio>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace FXExt {

// A device context that draws with floating-point coordinates on a cairo
// output: PostScript, PDF, SVG or PNG into a file, a print command or a
// stream, or an X11 window as a preview. Lines, rectangles, text and images
// are drawn; every other drawing operation of the toolkit is accepted and
// does nothing. GUI thread only.
class FXDCPrint : public FX::FXDC {
public:
  // Where and how to print: the toolkit's printer record and three fields of
  // our own.
  struct PrinterDevice {
    enum OutputType { PRINTER = 0, POSTSCRIPT = 1, PDF = 2, PNG = 3, SVG = 4 };

    FX::FXString name;  // the file path, or a printer name or "cmd:" + command
    FX::FXuint firstpage = 0;
    FX::FXuint lastpage = 0;
    FX::FXuint currentpage = 0;
    FX::FXuint frompage = 0;
    FX::FXuint topage = 0;
    FX::FXuint mediasize = 0;
    FX::FXdouble mediawidth = 0;  // points
    FX::FXdouble mediaheight = 0;
    FX::FXdouble leftmargin = 0;
    FX::FXdouble rightmargin = 0;
    FX::FXdouble topmargin = 0;
    FX::FXdouble bottommargin = 0;
    FX::FXuint numcopies = 0;
    FX::FXuint flags = 0;  // bit 0: the destination is a file
    FX::FXString title;
    OutputType outputType = PRINTER;
    bool copiesToMemory = false;  // read by the print engine: one output per copy

    PrinterDevice() {}
    PrinterDevice(const FX::FXPrinter& printer, const FX::FXString& title, OutputType outputType);
  };

  class Context;

  FX::FXStream* stream;  // when set before beginPrint, the output goes there

  explicit FXDCPrint(FX::FXApp* app);
  ~FXDCPrint() override;

  // Destroys the current context and uses `context`; the device context owns
  // its context only when none is given, so that beginPrint creates one.
  void setContext(Context* context);
  Context* getContext() const;

  // Opens the destination and creates the output context; false (after a
  // warning) when the file or command cannot be opened.
  bool beginPrint(PrinterDevice& device);
  // Finishes the output and closes the destination; false (after a warning)
  // when the output could not be written whole or the command failed.
  bool endPrint();
  void beginPage(FX::FXuint page);
  void endPage();

  void drawLine(float x1, float y1, float x2, float y2);
  void drawRectangle(float x, float y, float w, float h);
  void fillRectangle(float x, float y, float w, float h);
  void drawText(float x, float y, const FX::FXString& text);
  void drawImage(const FX::FXImage* image, float x, float y, float w, float h);
  void setLineWidth(double width);
  double getLineWidthValue() const { return lineWidth; }

  void drawLine(FX::FXint x1, FX::FXint y1, FX::FXint x2, FX::FXint y2) override;
  void drawRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override;
  void fillRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override;
  void drawText(FX::FXint x, FX::FXint y, const FX::FXString& text) override;
  void drawText(FX::FXint x, FX::FXint y, const FX::FXchar* text, FX::FXuint length) override;
  void setLineWidth(FX::FXuint width) override;
  void setFont(FX::FXFont* font) override;
  FX::FXColor readPixel(FX::FXint x, FX::FXint y) override;

  // The rest draws nothing.
  void drawPoint(FX::FXint, FX::FXint) override {}
  void drawPoints(const FX::FXPoint*, FX::FXuint) override {}
  void drawPointsRel(const FX::FXPoint*, FX::FXuint) override {}
  void drawLines(const FX::FXPoint*, FX::FXuint) override {}
  void drawLinesRel(const FX::FXPoint*, FX::FXuint) override {}
  void drawLineSegments(const FX::FXSegment*, FX::FXuint) override {}
  void drawRectangles(const FX::FXRectangle*, FX::FXuint) override {}
  void drawRoundRectangle(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void drawArc(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void drawArcs(const FX::FXArc*, FX::FXuint) override {}
  void drawEllipse(FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void fillRectangles(const FX::FXRectangle*, FX::FXuint) override {}
  void fillRoundRectangle(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void fillChord(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void fillChords(const FX::FXArc*, FX::FXuint) override {}
  void fillArc(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void fillArcs(const FX::FXArc*, FX::FXuint) override {}
  void fillEllipse(FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void fillPolygon(const FX::FXPoint*, FX::FXuint) override {}
  void fillConcavePolygon(const FX::FXPoint*, FX::FXuint) override {}
  void fillComplexPolygon(const FX::FXPoint*, FX::FXuint) override {}
  void fillPolygonRel(const FX::FXPoint*, FX::FXuint) override {}
  void fillConcavePolygonRel(const FX::FXPoint*, FX::FXuint) override {}
  void fillComplexPolygonRel(const FX::FXPoint*, FX::FXuint) override {}
  void drawHashBox(FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void drawFocusRectangle(FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void drawArea(const FX::FXDrawable*, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void drawArea(const FX::FXDrawable*, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint, FX::FXint,
                FX::FXint) override {}
  void drawImage(const FX::FXImage*, FX::FXint, FX::FXint) override {}
  void drawBitmap(const FX::FXBitmap*, FX::FXint, FX::FXint) override {}
  void drawIcon(const FX::FXIcon*, FX::FXint, FX::FXint) override {}
  void drawIconShaded(const FX::FXIcon*, FX::FXint, FX::FXint) override {}
  void drawIconSunken(const FX::FXIcon*, FX::FXint, FX::FXint) override {}
  void drawImageText(FX::FXint, FX::FXint, const FX::FXString&) override {}
  void drawImageText(FX::FXint, FX::FXint, const FX::FXchar*, FX::FXuint) override {}
  void setDashes(FX::FXuint, const FX::FXchar*, FX::FXuint) override {}
  void setLineCap(FX::FXCapStyle) override {}
  void setLineJoin(FX::FXJoinStyle) override {}
  void setLineStyle(FX::FXLineStyle) override {}
  void setFillStyle(FX::FXFillStyle) override {}
  void setFillRule(FX::FXFillRule) override {}
  void setFunction(FX::FXFunction) override {}
  void setTile(FX::FXImage*, FX::FXint, FX::FXint) override {}
  void setStipple(FX::FXBitmap*, FX::FXint, FX::FXint) override {}
  void setStipple(FX::FXStipplePattern, FX::FXint, FX::FXint) override {}
  void setClipRegion(const FX::FXRegion&) override {}
  void setClipRectangle(FX::FXint, FX::FXint, FX::FXint, FX::FXint) override {}
  void setClipRectangle(const FX::FXRectangle&) override {}
  void setClipMask(FX::FXBitmap*, FX::FXint, FX::FXint) override {}
  void clearClipMask() override {}
  void clearClipRectangle() override {}
  void clipChildren(FX::FXbool) override {}

  // The print command of a printer destination: "cmd:" + command as it is,
  // else `commandTemplate` with every "%PRINTERNAME" and "%DOCUMENTTITLE"
  // replaced in one pass by the name and the title, each quoted so that the
  // shell takes it as one plain argument.
  static FX::FXString printCommand(const FX::FXString& printerName, const FX::FXString& title,
                                   const FX::FXString& commandTemplate);

  // The output context: cairo on a file, a pipe, a stream or a window.
  class Context {
  public:
    Context() {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    virtual void tfm(float& x, float& y) const {}
    // Links the context and the device context both ways and builds the output.
    virtual bool create(FXDCPrint* dc, double width, double height) = 0;
    virtual ~Context() {}
    virtual void setStream(FX::FXStream* stream) { this->stream = stream; }
    virtual void setFont(const FX::FXString& family, FX::FXuint weight, FX::FXuint slant, double size, int angle) = 0;
    virtual void drawText(float x, float y, const FX::FXString& text) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void drawRectangle(float x, float y, float w, float h) = 0;
    virtual void fillRectangle(float x, float y, float w, float h) = 0;
    virtual void drawImage(const FX::FXImage* image, float x, float y, float w, float h) = 0;
    virtual void setColor(FX::FXColor color) = 0;
    virtual bool beginPage(FX::FXuint page) { return true; }
    virtual void endPage() = 0;
    virtual void rotate(double degrees) = 0;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual bool beginPrint(PrinterDevice& device) { return true; }
    virtual bool endPrint() { return true; }
    virtual void scale(double x, double y) = 0;
    // Finishes the output; false when it could not be written whole.
    virtual bool finish() { return true; }

  protected:
    FXDCPrint* dc = nullptr;
    FX::FXStream* stream = nullptr;
  };

  // Cairo drawing; the output file handle may be null.
  class CairoContext : public Context {
  public:
    explicit CairoContext(FILE* file);
    ~CairoContext() override;

    void setFont(const FX::FXString& family, FX::FXuint weight, FX::FXuint slant, double size, int angle) override;
    void drawText(float x, float y, const FX::FXString& text) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void setLineWidth(double width) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void fillRectangle(float x, float y, float w, float h) override;
    void drawImage(const FX::FXImage* image, float x, float y, float w, float h) override;
    void setColor(FX::FXColor color) override;
    void endPage() override;
    void rotate(double degrees) override;
    void save() override;
    void restore() override;
    void scale(double x, double y) override;
    bool finish() override;

    cairo_t* getCairo() const { return cairo; }
    // Cairo's writer: into the stream, else the file or pipe.
    static int writeOut(void* closure, const unsigned char* data, unsigned int length);

  protected:
    cairo_t* cairo = nullptr;
    cairo_surface_t* surface = nullptr;
    FILE* file;
    double textAngle = 0;
    bool writeFailed = false;
    bool finished = false;

    // How font sizes and line widths map to cairo on this output.
    virtual double fontFactor() const = 0;
    virtual double lineFactor() const = 0;
    // Takes over a new surface and draws on it.
    bool start(FXDCPrint* dc, cairo_surface_t* made);
    void releaseCairo();
  };

  // PostScript pages; one drawing unit is 0.71 point.
  class PSContext : public CairoContext {
  public:
    explicit PSContext(FILE* file) : CairoContext(file) {}
    bool create(FXDCPrint* dc, double width, double height) override;

    const double factor = 1;

  protected:
    double fontFactor() const override { return 1 / 0.71; }
    double lineFactor() const override { return 0.25 / 0.71; }
    // The page size in points; the drawing is scaled by 0.71 after.
    virtual cairo_surface_t* makeSurface(double width, double height);
    virtual bool scaled() const { return true; }
  };

  class PDFContext : public PSContext {
  public:
    explicit PDFContext(FILE* file) : PSContext(file) {}

  protected:
    cairo_surface_t* makeSurface(double width, double height) override;
  };

  // SVG: one drawing unit is one point.
  class SVGContext : public PSContext {
  public:
    explicit SVGContext(FILE* file) : PSContext(file) {}

  protected:
    cairo_surface_t* makeSurface(double width, double height) override;
    bool scaled() const override { return false; }
  };

  // One PNG image, written when the context goes; one unit is one pixel.
  class PNGContext : public PSContext {
  public:
    explicit PNGContext(FILE* file) : PSContext(file) {}
    bool finish() override;

  protected:
    cairo_surface_t* makeSurface(double width, double height) override;
    bool scaled() const override { return false; }
  };

  // The preview on an X11 window; one unit is one pixel.
  class ScreenContext : public CairoContext {
  public:
    explicit ScreenContext(FX::FXWindow* window);
    bool create(FXDCPrint* dc, double width, double height) override;

  protected:
    FX::FXWindow* window;
    double fontFactor() const override { return 1 / 0.75; }
    double lineFactor() const override { return 0.25; }
  };

private:
  double lineWidth;
  bool ownsContext;
  FILE* file;
  bool isPipe;
  FX::FXString destination;  // the file or command, for warnings

  Context* output() const { return static_cast<Context*>(ctx); }
  void takeColor();
  bool closeDestination();
};

}

#endif
