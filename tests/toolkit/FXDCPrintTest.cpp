/*
 * Prints small pages through FXDCPrint and checks what comes out by rendering PDFs to grey pixels,
 * loading PNGs back, or reading leading bytes and extracted text. A test usually builds a
 * PrinterDevice with device(), hands it to printPage() with a drawing function, and measures the
 * result with greyInk() or inkOf(). Output goes into the fixture's folder, into a stream, or to a
 * print command when the device is not flagged as a file. Calls follow the order beginPrint,
 * beginPage, drawing, endPage, endPrint, and the last one's result tells whether the print
 * succeeded.
 */
#include "FXDCPrint.h"
#include "GuiTestSupport.h"
#include "PrintTestSupport.h"

#include <FXPNGImage.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using FXExt::FXDCPrint;
using KorvaneTest::readFile;

// An A4 page in points, as the print engine asks for it.
FXDCPrint::PrinterDevice device(const std::string& name, FXDCPrint::PrinterDevice::OutputType type, bool toFile = true,
                                const std::string& title = "Számla") {
  FXDCPrint::PrinterDevice d;
  d.name = name.c_str();
  d.mediawidth = 595;
  d.mediaheight = 841;
  d.numcopies = 1;
  // Without the file flag the name means a printer, or a shell command when it begins with "cmd:",
  // and the output type asked for gives way to PostScript.
  d.flags = toFile ? FX::PRINT_DEST_FILE : 0;
  d.title = title.c_str();
  d.outputType = type;
  return d;
}

// The box around every pixel of `shot` that is not transparent, inside the given area.
struct Ink {
  // Starts inside out, so that the first pixel found sets the four edges through min and max.
  // Since right stays -1 until then, any() can test it alone. The edges are inclusive: a width is
  // right - left + 1.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};

class PrintDeviceTest : public KorvaneTest::GuiTest {
protected:
  std::string folder;

  void SetUp() override {
    GuiTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be checked here
    // before going on.
    if (IsSkipped()) return;
    folder = KorvaneTest::TempEnvironment::work();
  }

  // Prints one page drawn by `draw` on `d`; answers endPrint's result.
  bool printPage(FXDCPrint::PrinterDevice d, const std::function<void(FXDCPrint&)>& draw) {
    // False means that either beginPrint or endPrint failed. Line width and colour are set once
    // the page is open, so `draw` starts from a one-unit black pen and may override it.
    FXDCPrint dc(&app);
    if (!dc.beginPrint(d)) return false;
    dc.beginPage(1);
    dc.setLineWidth(1.0);
    dc.setForeground(FXRGB(0, 0, 0));
    draw(dc);
    dc.endPage();
    return dc.endPrint();
  }

  // The pixels of a PNG file.
  std::unique_ptr<FX::FXPNGImage> png(const std::string& path) {
    // IMAGE_KEEP keeps the pixels in client memory, where getPixel reads them. The answer is null
    // when the file cannot be opened or decoded, so callers assert on it before use.
    std::unique_ptr<FX::FXPNGImage> image(new FX::FXPNGImage(&app, nullptr, FX::IMAGE_KEEP));
    FX::FXFileStream stream;
    if (!stream.open(path.c_str(), FX::FXStreamLoad) || !image->loadPixels(stream)) return nullptr;
    return image;
  }

  // The area runs from x0, y0 up to but not including x1, y1, and must lie inside the image, since
  // no bounds are checked here. Alpha of 40 or less counts as empty, which leaves out the faintest
  // antialiased fringe.
  static Ink inkOf(FX::FXImage* image, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if (FXALPHAVAL(image->getPixel(x, y)) > 40) {
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  // Searches the whole rendered page. A pixel counts as ink when it is darker than middle grey, so
  // lightly covered edge pixels do not widen the box.
  static Ink greyInk(const KorvaneTest::GreyPage& page) {
    Ink ink;
    for (int y = 0; y < page.height; y++)
      for (int x = 0; x < page.width; x++)
        if (page.at(x, y) < 128) {
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
};

TEST_F(PrintDeviceTest, APdfUnitIsSeventyOneHundredthsOfAPointAndFontsKeepTheirSize) {
  const std::string line = folder + "/line.pdf";
  ASSERT_TRUE(printPage(device(line, FXDCPrint::PrinterDevice::PDF), [](FXDCPrint& dc) {
    dc.setLineWidth(8.0);
    dc.drawLine(100.0f, 100.0f, 200.0f, 100.0f);
  }));
  // The first 13 characters are exactly the size; whatever pdfinfo adds after it, such as a paper
  // name, is cut off.
  EXPECT_EQ("595 x 841 pts", KorvaneTest::pdfInfo(line, "Page size").substr(0, 13));
  // At 720 dots per inch a point is 10 dots: the line of 100 units is 710 dots long.
  const Ink drawn = greyInk(KorvaneTest::pdfGreyPage(line, 1, 720));
  ASSERT_TRUE(drawn.any());
  EXPECT_NEAR(710, drawn.right - drawn.left + 1, 4);
  // The line starts at 100 units, which is 100 * 0.71 = 71 points from the left edge and so again
  // 710 dots.
  EXPECT_NEAR(710, drawn.left, 4);

  // A 10-point font prints as cairo prints 10 points.
  FX::FXFont font(&app, "DejaVu Sans", 10);
  const std::string text = folder + "/text.pdf";
  ASSERT_TRUE(printPage(device(text, FXDCPrint::PrinterDevice::PDF), [&](FXDCPrint& dc) {
    dc.setFont(&font);
    dc.drawText(200.0f, 200.0f, FX::FXString("HHHHHHHH"));
  }));
  const std::string bare = folder + "/bare.pdf";
  cairo_surface_t* surface = cairo_pdf_surface_create(bare.c_str(), 595, 841);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  // The reference text starts where ours should: 200 units * 0.71 = 142 points.
  cairo_move_to(cr, 142, 142);
  cairo_show_text(cr, "HHHHHHHH");
  // The context holds a reference to the surface, so both must be released before the PDF is
  // finished and can be rendered below.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  const Ink ours = greyInk(KorvaneTest::pdfGreyPage(text, 1, 360));
  const Ink theirs = greyInk(KorvaneTest::pdfGreyPage(bare, 1, 360));
  ASSERT_TRUE(ours.any() && theirs.any());
  // At 360 dots per inch a point is 5 dots, so a difference of 2 dots is 0.4 points. A font scaled
  // by 0.71 like the coordinates would miss this by far.
  EXPECT_NEAR(theirs.right - theirs.left, ours.right - ours.left, 2);
  EXPECT_NEAR(theirs.bottom - theirs.top, ours.bottom - ours.top, 2);
  EXPECT_NEAR(theirs.left, ours.left, 2);
}

TEST_F(PrintDeviceTest, APngPageIsTransparentPixelsAndRectanglesGrowByTheLineWidth) {
  const std::string path = folder + "/page.png";
  FX::FXFont font(&app, "DejaVu Sans", 20);
  FX::FXFont turned(&app, "DejaVu Sans", 20);
  // FOX counts font angles in 64ths of a degree: 5760 / 64 = 90 degrees, counterclockwise.
  turned.setAngle(5760);
  ASSERT_TRUE(printPage(device(path, FXDCPrint::PrinterDevice::PNG), [&](FXDCPrint& dc) {
    dc.drawRectangle(10.0f, 10.0f, 100.0f, 50.0f);
    dc.setFont(&turned);
    dc.drawText(400.0f, 600.0f, FX::FXString("HHHHHHHH"));
    dc.setFont(&font);
    dc.drawText(100.0f, 900.0f, FX::FXString("HHHHHHHH"));
  }));
  std::unique_ptr<FX::FXPNGImage> image = png(path);
  ASSERT_TRUE(image);
  // The page keeps its size in units, one pixel each: 595 / 0.71 = 838.03 and 841 / 0.71 = 1184.5,
  // both cut to whole pixels.
  EXPECT_EQ(838, image->getWidth());
  EXPECT_EQ(1184, image->getHeight());
  // A point away from the rectangle and both texts, so it shows the bare background.
  EXPECT_EQ(0u, FXALPHAVAL(image->getPixel(500, 300)));

  // Width 100 and height 50 with line width 1 become 102 by 52.
  const Ink box = inkOf(image.get(), 0, 0, 200, 100);
  ASSERT_TRUE(box.any());
  EXPECT_NEAR(10, box.left, 1);
  EXPECT_NEAR(112, box.right, 1);
  EXPECT_NEAR(62, box.bottom, 1);

  // The turned text runs upwards from its start; the next one runs to the right.
  const Ink up = inkOf(image.get(), 300, 300, 500, 700);
  ASSERT_TRUE(up.any());
  EXPECT_GT(up.bottom - up.top, 3 * (up.right - up.left));
  // The text starts at 400, 600 and its baseline runs up along x = 400. The letter H has no part
  // below the baseline, so ink lies neither below the start nor to the right of that line, apart
  // from one pixel of blur.
  EXPECT_LE(up.bottom, 601);
  EXPECT_LE(up.right, 401);
  const Ink across = inkOf(image.get(), 50, 800, 600, 1000);
  ASSERT_TRUE(across.any());
  EXPECT_GT(across.right - across.left, 3 * (across.bottom - across.top));
  EXPECT_NEAR(100, across.left, 3);
}

TEST_F(PrintDeviceTest, BoldIsDemiBoldToExtraBoldOnly) {
  const struct {
    FX::FXuint weight;
    bool bold;
  } cases[] = {{FX::FXFont::Normal, false}, {FX::FXFont::DemiBold, true}, {FX::FXFont::Bold, true},
               {FX::FXFont::ExtraBold, true}, {FX::FXFont::Black, false}};
  for (const auto& c : cases) {
    // The weight is part of the file name, so each case has its own PDF to inspect.
    const std::string path = folder + "/w" + std::to_string(c.weight) + ".pdf";
    FX::FXFont font(&app, "DejaVu Sans", 10, c.weight);
    ASSERT_TRUE(printPage(device(path, FXDCPrint::PrinterDevice::PDF), [&](FXDCPrint& dc) {
      dc.setFont(&font);
      dc.drawText(100.0f, 100.0f, FX::FXString("Vastag"));
    }));
    const std::string fonts = KorvaneTest::commandOutput("pdffonts " + KorvaneTest::shellWord(path));
    // The weight shows in the name of the embedded font as listed by pdffonts. Black is heavier
    // than ExtraBold and still has to come out as the regular face.
    EXPECT_EQ(c.bold, fonts.find("Bold") != std::string::npos) << c.weight << "\n" << fonts;
  }
}

TEST_F(PrintDeviceTest, EachOutputTypeWritesItsFormatIntoFilesAndStreams) {
  const struct {
    FXDCPrint::PrinterDevice::OutputType type;
    std::string start;
  } cases[] = {{FXDCPrint::PrinterDevice::PRINTER, "%!PS-Adobe"},
               {FXDCPrint::PrinterDevice::POSTSCRIPT, "%!PS-Adobe"},
               {FXDCPrint::PrinterDevice::PDF, "%PDF-"},
               {FXDCPrint::PrinterDevice::PNG, "\x89PNG"},
               {FXDCPrint::PrinterDevice::SVG, "<?xml"}};
  for (const auto& c : cases) {
    const auto draw = [](FXDCPrint& dc) { dc.fillRectangle(10.0f, 10.0f, 50.0f, 50.0f); };
    // The file name ends in the number of the output type. The SVG check after the loop opens
    // "out4" and so depends on SVG having the value 4.
    const std::string path = folder + "/out" + std::to_string(int(c.type));
    ASSERT_TRUE(printPage(device(path, c.type), draw)) << c.type;
    EXPECT_EQ(c.start, readFile(path).substr(0, c.start.size())) << c.type;

    FX::FXMemoryStream memory;
    memory.open(FX::FXStreamSave, nullptr);
    FXDCPrint dc(&app);
    // With a stream set, the output goes there and the device's name is not used as a file,
    // although the file flag is on. The check for "not-written" confirms it.
    dc.stream = &memory;
    FXDCPrint::PrinterDevice d = device(folder + "/not-written", c.type);
    ASSERT_TRUE(dc.beginPrint(d));
    dc.beginPage(1);
    draw(dc);
    dc.endPage();
    ASSERT_TRUE(dc.endPrint());
    FX::FXuchar* bytes = nullptr;
    FX::FXuval capacity = 0;
    // The position is the number of bytes written and has to be read before takeBuffer empties the
    // stream; the capacity given back is the allocated size, which may be larger.
    const FX::FXuval size = FX::FXuval(memory.position());
    // Ownership of the buffer passes to the test, which releases it with FXFREE below.
    memory.takeBuffer(bytes, capacity);
    memory.close();
    // The length is capped by the bytes written, so output that is too short fails the comparison
    // instead of being read past its end.
    EXPECT_EQ(c.start, std::string(reinterpret_cast<char*>(bytes), std::min<size_t>(size, c.start.size())));
    FXFREE(&bytes);
    EXPECT_FALSE(KorvaneTest::fileExists(folder + "/not-written"));
  }
  const std::string svg = folder + "/out4";
  // xmllint exits with 0 only for well-formed XML, so this looks at the whole document and not
  // just its first bytes.
  EXPECT_EQ(0, system(("xmllint --noout " + KorvaneTest::shellWord(svg) + " 2>/dev/null").c_str()));
}

TEST_F(PrintDeviceTest, APrintCommandQuotesTheNameAndTitleInOnePass) {
  const std::string tmpl = "lpr -P%PRINTERNAME -C%DOCUMENTTITLE";
  // The name goes into single quotes, where only a quote needs care: it's becomes 'it'\''s'. The
  // title goes into double quotes, where the quote, dollar, backquote and backslash each get a
  // backslash. A placeholder inside an inserted value stays as text, which two successive
  // replacements would not give. A name with "cmd:" bypasses the template and is returned without
  // its prefix.
  const struct {
    std::string name, title, command;
  } cases[] = {
      {"hp", "Számla-2024/1", "lpr -P'hp' -C\"Számla-2024/1\""},
      {"it's", "a \"b\" $(id) `id` \\", "lpr -P'it'\\''s' -C\"a \\\"b\\\" \\$(id) \\`id\\` \\\\\""},
      {"%DOCUMENTTITLE", "%PRINTERNAME", "lpr -P'%DOCUMENTTITLE' -C\"%PRINTERNAME\""},
      {"", "", "lpr -P'' -C\"\""},
      {"cmd:cat > %PRINTERNAME", "x", "cat > %PRINTERNAME"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.command, std::string(FXDCPrint::printCommand(c.name.c_str(), c.title.c_str(), tmpl.c_str()).text()))
        << c.name;
}

TEST_F(PrintDeviceTest, HostileNamesReachTheCommandAsSingleVerbatimArguments) {
  KorvaneTest::FakePrograms fake;
  fake.addRecordingLpr();
  // Both values mix the two kinds of quotes, command substitutions and the other value's
  // placeholder, so an error in quoting or a second round of replacement would change the recorded
  // text.
  const std::string name = "\"; touch pwned; \" $(touch pwned) `touch pwned` 'q' %DOCUMENTTITLE";
  const std::string title = "Számla \"; touch pwned; \" $(touch pwned) `touch pwned` 'q' %PRINTERNAME ; \\";
  ASSERT_TRUE(printPage(device(name, FXDCPrint::PrinterDevice::PDF, false, title),
                        [](FXDCPrint& dc) { dc.drawLine(1.0f, 1.0f, 50.0f, 50.0f); }));
  // The recorder writes one argument per line, so equality also proves that there were exactly two
  // of them.
  EXPECT_EQ("-P" + name + "\n-C" + title + "\n", readFile(fake.recorded("lpr", "args")));
  // A printer gets PostScript whatever was asked.
  EXPECT_EQ("%!PS-Adobe", readFile(fake.recorded("lpr", "input")).substr(0, 10));
  EXPECT_FALSE(KorvaneTest::fileExists(folder + "/pwned"));
  EXPECT_FALSE(KorvaneTest::fileExists(fake.folder + "/pwned"));
}

TEST_F(PrintDeviceTest, ACommandDestinationRunsAsItIsAndGetsPostScript) {
  const std::string out = folder + "/piped.ps";
  // The path is quoted here because the text after "cmd:" reaches the shell unchanged.
  ASSERT_TRUE(printPage(device("cmd:cat > " + KorvaneTest::shellWord(out), FXDCPrint::PrinterDevice::PDF, false),
                        [](FXDCPrint& dc) { dc.drawLine(1.0f, 1.0f, 50.0f, 50.0f); }));
  EXPECT_EQ("%!PS-Adobe", readFile(out).substr(0, 10));
}

TEST_F(PrintDeviceTest, DestinationsThatFailAreReported) {
  // Cannot be opened: no output is made.
  {
    FXDCPrint dc(&app);
    FXDCPrint::PrinterDevice d = device(folder + "/missing/out.pdf", FXDCPrint::PrinterDevice::PDF);
    EXPECT_FALSE(dc.beginPrint(d));
    // No drawing context exists after a failed beginPrint, so nothing may be drawn or ended on
    // this object.
    EXPECT_EQ(nullptr, dc.getContext());
  }
  // Many pages of text and scattered lines that compress badly: far more than a
  // pipe holds, so a command that reads nothing is always seen to refuse it.
  const auto pages = [this](FXDCPrint::PrinterDevice d) {
    FX::FXFont font(&app, "DejaVu Sans", 10);
    FXDCPrint dc(&app);
    // Answers true on purpose: the callers expect false, so a print that fails this early fails
    // the test. False can therefore only come from endPrint.
    if (!dc.beginPrint(d)) return true;
    FX::FXuint noise = 12345;
    const auto next = [&noise]() {
      // A fixed seed repeats the same sequence in each run. Dropping the low 8 bits avoids their
      // short cycles, and the remainder gives 0 to 499.99. The first step yields 3554416254, then
      // 13884438 after the shift, 34438 as remainder, and 344.38.
      noise = noise * 1103515245u + 12345u;
      return float((noise >> 8) % 50000) / 100.0f;
    };
    for (FX::FXuint page = 1; page <= 30; page++) {
      dc.beginPage(page);
      dc.setFont(&font);
      // The last row lies at 50 + 59 * 18 = 1112 units, still on a page about 1184 units high.
      for (int row = 0; row < 60; row++)
        dc.drawText(50.0f, 50.0f + row * 18, FX::FXStringFormat("%u/%d árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ", page, row));
      dc.setForeground(FXRGB(0, 0, 0));
      dc.setLineWidth(1.0);
      for (int line = 0; line < 300; line++) dc.drawLine(next(), next(), next(), next());
      dc.endPage();
    }
    return dc.endPrint();
  };
  // /dev/full can be opened but refuses writes for lack of space, so the error appears only while
  // output is written.
  EXPECT_FALSE(pages(device("/dev/full", FXDCPrint::PrinterDevice::PDF)));
  EXPECT_FALSE(pages(device("cmd:exit 3", FXDCPrint::PrinterDevice::PDF, false)));
  // This command exits with 0 but reads nothing, so only the refused write can reveal the failure,
  // unlike the exit status of 3 above.
  EXPECT_FALSE(pages(device("cmd:true", FXDCPrint::PrinterDevice::PDF, false)));
  KorvaneTest::FakePrograms fake;
  fake.addRecordingLpr(1);
  EXPECT_FALSE(pages(device("hp", FXDCPrint::PrinterDevice::PDF, false)));
  // The same printer and pages succeed once the fake program is set up with 0 instead of 1, so the
  // failure before came from the program's result.
  fake.addRecordingLpr(0);
  EXPECT_TRUE(pages(device("hp", FXDCPrint::PrinterDevice::PDF, false)));
}

TEST_F(PrintDeviceTest, TextThatIsNotUtf8StillDrawsWhatItCan) {
  const std::string path = folder + "/bytes.pdf";
  FX::FXFont font(&app, "DejaVu Sans", 10);
  ASSERT_TRUE(printPage(device(path, FXDCPrint::PrinterDevice::PDF), [&](FXDCPrint& dc) {
    dc.setFont(&font);
    // The bytes E1, FF and FE are not valid UTF-8 here, while C3 B6 is a proper "ö" that has to
    // survive after them.
    dc.drawText(100.0f, 100.0f, FX::FXString("Hib\xe1s \xff\xfe sz\xc3\xb6veg"));
    // A cairo context in an error state ignores later drawing, so this second text shows that the
    // bad bytes did not put it there.
    dc.drawText(100.0f, 200.0f, FX::FXString("Utána is rajzol"));
  }));
  const std::string text = KorvaneTest::pdfText(path);
  EXPECT_NE(std::string::npos, text.find("szöveg")) << text;
  EXPECT_NE(std::string::npos, text.find("Utána is rajzol")) << text;
}

}
