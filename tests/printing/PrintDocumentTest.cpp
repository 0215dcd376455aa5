/*
 * Checks what a laid out Document puts on its output: pages in files and in memory, a failing
 * destination, the preview on a canvas, and picture boxes. Boxes are tied to `doc` when they are
 * built, and layout() has to follow before print() or show(). Results are read back from the PDF,
 * from pixels of the canvas or from a recorder that takes the place of the drawing context.
 * print() returns a list, released here with CopyData::release(), or null when the job failed.
 */
#include "Document.h"
#include "GuiTestSupport.h"
#include "Image.h"
#include "PagerTarget.h"
#include "PrintTestSupport.h"
#include "RecordingContext.h"
#include "ScriptedAnswers.h"
#include "Span.h"

#include <FXBMPImage.h>
#include <FXGIFImage.h>
#include <FXJPGImage.h>
#include <FXPNGImage.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using FXExt::FXDCPrint;
using Printing::BorderedPrintable;
using Printing::CopyData;
using Printing::Document;
using Printing::Span;

// A4 in the engine's units (points × 1.41) with margins of 10 mm.
const float PAGE_W = 838.95f, PAGE_H = 1185.81f, MARGIN = 39.48f;

class PrintDocumentTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Document> doc;
  std::unique_ptr<FX::FXFont> font;
  std::string folder;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    folder = KorvaneTest::TempEnvironment::work();
    font.reset(new FX::FXFont(&app, "DejaVu Sans", 10));
    font->create();
  }

  // A height of 0 does not flatten the box: rows made this way still fill two pages in twoPages(),
  // so the text sets their height.
  Span* text(const std::string& t, unsigned flags, float width = -1, float height = 0) {
    Span* s = new Span(doc.get(), t.c_str(), flags, 0, 0, width, height, 2, 2, 2, 2);
    s->setFont(font.get());
    return s;
  }

  // Two pages: a header, 60 rows of text and a footer with the numbers.
  void twoPages() {
    doc.reset(new Document(&app, PAGE_W, PAGE_H, MARGIN, MARGIN, MARGIN, MARGIN));
    text("Fejléc a lap tetején", BorderedPrintable::HEADER);
    for (int i = 1; i <= 60; i++) text("Sor " + std::to_string(i), BorderedPrintable::CONTENT);
    text("Lap PAGENO/PAGECNT, példány COPYNO/COPYCNT", BorderedPrintable::FOOTER);
    doc->layout();
    ASSERT_EQ(2, doc->getNumberOfPages());
  }

  // The defaults suit a PDF file. With `toFile` false the name stands for a printer, or for a
  // command after "cmd:".
  FXDCPrint::PrinterDevice device(const std::string& name, FX::FXuint copies, bool toFile = true) {
    FXDCPrint::PrinterDevice d;
    d.name = name.c_str();
    // A4 in points; times 1.41 this gives PAGE_W and PAGE_H: 595 × 1.41 = 838.95.
    d.mediawidth = 595, d.mediaheight = 841;
    d.numcopies = copies;
    d.flags = toFile ? FX::PRINT_DEST_FILE : 0;
    d.outputType = FXDCPrint::PrinterDevice::PDF;
    d.title = "Lista";
    return d;
  }
};

// The pages come copy by copy, so PDF page 4 is page 2 of copy 2: (4 - 1) % 2 + 1 = 2 and (4 - 1)
// / 2 + 1 = 2.
TEST_F(PrintDocumentTest, EveryPageOfEveryCopyIsPrintedWithItsNumbers) {
  twoPages();
  const std::string path = folder + "/copies.pdf";
  FXDCPrint::PrinterDevice d = device(path, 3);
  KorvaneTest::ScriptedAnswers answers;
  FX::FXObjectListOf<CopyData>* copies = doc->print(d);
  ASSERT_NE(nullptr, copies);
  // Output went to the file, so the list is empty but not null; null would mean failure.
  EXPECT_EQ(0, copies->no());
  CopyData::release(copies);
  EXPECT_TRUE(answers.asked.empty());
  ASSERT_EQ(6, KorvaneTest::pdfPages(path));
  for (int p = 1; p <= 6; p++) {
    const std::string page = KorvaneTest::pdfText(path, p);
    const std::string numbers =
        "Lap " + std::to_string((p - 1) % 2 + 1) + "/2, példány " + std::to_string((p - 1) / 2 + 1) + "/3";
    EXPECT_NE(std::string::npos, page.find(numbers)) << p << "\n" << page;
    EXPECT_NE(std::string::npos, page.find("Fejléc a lap tetején")) << p;
    // The line break keeps "Sor 1" from matching "Sor 10" and its like.
    EXPECT_NE(std::string::npos, page.find(p % 2 ? "Sor 1\n" : "Sor 60")) << p;
  }
  EXPECT_EQ("595 x 841 pts (A4)", KorvaneTest::pdfInfo(path, "Page size"));
}

TEST_F(PrintDocumentTest, MemoryModeGivesOneWholeOutputPerCopyAndNoFile) {
  twoPages();
  const std::string path = folder + "/never.pdf";
  FXDCPrint::PrinterDevice d = device(path, 2);
  d.copiesToMemory = true;
  FX::FXObjectListOf<CopyData>* copies = doc->print(d);
  ASSERT_NE(nullptr, copies);
  ASSERT_EQ(2, copies->no());
  for (int i = 0; i < 2; i++) {
    const CopyData* copy = (*copies)[i];
    ASSERT_GT(copy->size, 0u);
    const std::string file = folder + "/copy" + std::to_string(i + 1) + ".pdf";
    KorvaneTest::writeFile(file, std::string(reinterpret_cast<const char*>(copy->bytes), copy->size));
    EXPECT_EQ(2, KorvaneTest::pdfPages(file));
    EXPECT_NE(std::string::npos, KorvaneTest::pdfText(file, 2).find("példány " + std::to_string(i + 1) + "/2"));
  }
  CopyData::release(copies);
  EXPECT_FALSE(KorvaneTest::fileExists(path));

  // No copies: an empty list; without memory mode the job is opened and closed.
  for (bool memory : {true, false}) {
    // Memory mode has to come first, since both rounds use the same path and the second one
    // creates the file.
    FXDCPrint::PrinterDevice none = device(folder + "/none.pdf", 0);
    none.copiesToMemory = memory;
    FX::FXObjectListOf<CopyData>* empty = doc->print(none);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->no());
    CopyData::release(empty);
    EXPECT_EQ(!memory, KorvaneTest::fileExists(folder + "/none.pdf"));
  }
}

// The four fail at different moments: the first cannot be opened, /dev/full opens but takes no
// data, the command ends with status 2 and the fake printer program with status 1. Each job gives
// one box, not one for each of its 2 copies.
TEST_F(PrintDocumentTest, ADestinationThatFailsGivesThePrinterErrorBoxAndNoList) {
  twoPages();
  KorvaneTest::FakePrograms fake;
  fake.addRecordingLpr(1, "failinglpr");
  // The command in the registry replaces the usual printer program, and %PRINTERNAME becomes "hp".
  // The title is not part of this text, so it does not show in the recorded arguments.
  app.reg().writeStringEntry("PRINTER", "command", "failinglpr -P%PRINTERNAME");
  const struct {
    std::string name;
    bool toFile;
  } cases[] = {{folder + "/missing/out.pdf", true}, {"/dev/full", true}, {"cmd:exit 2", false}, {"hp", false}};
  for (const auto& c : cases) {
    KorvaneTest::ScriptedAnswers answers;
    FXDCPrint::PrinterDevice d = device(c.name, 2, c.toFile);
    EXPECT_EQ(nullptr, doc->print(d)) << c.name;
    ASSERT_EQ(1u, answers.asked.size()) << c.name;
    EXPECT_EQ("Printer Error", answers.asked[0].caption);
    EXPECT_EQ("Unable to print", answers.asked[0].text);
  }
  EXPECT_EQ("-Php\n", KorvaneTest::readFile(fake.recorded("failinglpr", "args")));
}

// Draws the shown page of a document on every paint of the canvas.
class Preview : public FX::FXObject {
public:
  Document* doc = nullptr;
  FX::FXint page = 1;
  long handle(FX::FXObject* sender, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) != FX::SEL_PAINT) return 0;
    // A negative page wraps to a huge number here: -3 becomes 4294967293. The test below still
    // expects page 1 for it, whereas 99 gives the last page.
    doc->show(static_cast<FX::FXWindow*>(sender), unsigned(page), 1);
    return 1;
  }
};

TEST_F(PrintDocumentTest, ThePreviewShowsOnePageClampedToThePagesThereAre) {
  doc.reset(new Document(&app, 400, 300, 10, 10, 10, 10));
  text("Első oldal", BorderedPrintable::HEADER);
  // Between the margins there are 280, too little for the header and two boxes of 200, so red
  // lands on page 1 and blue on page 2.
  Span* red = text("", BorderedPrintable::CONTENT, -1, 200);
  red->setBackColor(FXRGBA(255, 0, 0, 255));
  Span* blue = text("", BorderedPrintable::CONTENT, -1, 200);
  blue->setBackColor(FXRGBA(0, 0, 255, 255));
  doc->layout();
  ASSERT_EQ(2, doc->getNumberOfPages());

  Preview preview;
  preview.doc = doc.get();
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(window, FX::LAYOUT_FILL_X);
  FX::FXint copies = 1;
  FX::FXSpinner* pager = new FX::FXSpinner(row, 2, nullptr, 0, FX::FRAME_SUNKEN);
  FX::FXCanvas* canvas = new FX::FXCanvas(window, &preview, 0, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 401, 301);
  // Made after the canvas, which it is given, so the spinner starts with no target and gets it
  // here.
  Printing::PagerTarget pagerTarget(preview.page, doc.get(), &copies, canvas);
  pager->setTarget(&pagerTarget);
  pager->setSelector(FX::FXDataTarget::ID_VALUE);
  pager->setRange(1, 2);
  row->create();
  canvas->create();
  window->layout();
  runEvents();

  // The centre of the canvas lies inside the coloured box. The mask drops the top byte, leaving
  // the colour.
  const auto middle = [&]() {
    KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, canvas);
    return shot.at(200, 150) & 0x00ffffff;
  };
  const struct {
    FX::FXint page;
    FX::FXColor colour;
  } cases[] = {{0, FXRGB(255, 0, 0) & 0xffffff}, {1, FXRGB(255, 0, 0) & 0xffffff}, {2, FXRGB(0, 0, 255) & 0xffffff},
               {99, FXRGB(0, 0, 255) & 0xffffff}, {-3, FXRGB(255, 0, 0) & 0xffffff}};
  for (const auto& c : cases) {
    preview.page = c.page;
    canvas->update();
    EXPECT_EQ(c.colour, middle()) << c.page;
  }
  KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, canvas);
  EXPECT_EQ(FXRGB(255, 255, 255) & 0xffffff, shot.at(395, 295) & 0xffffff) << "a white page";
  EXPECT_EQ(0u, shot.at(0, 150) & 0xffffff) << "framed in black";

  // The spinner's page is shown and kept for the next paint.
  preview.page = 1;
  pager->setValue(2, TRUE);
  EXPECT_EQ(2, preview.page);
  EXPECT_EQ(FXRGB(0, 0, 255) & 0xffffff, middle());
  saveScreenshot(window, "print-preview-page-2");
}

// One signature for the four savers: the JPEG one takes a quality as well, which its lambda fills
// in.
typedef std::function<bool(FX::FXStream&, const FX::FXColor*, int, int)> Saver;

TEST_F(PrintDocumentTest, PictureBoxesLoadTheirFileAndScaleItIntoTheirWidth) {
  doc.reset(new Document(&app, PAGE_W, PAGE_H, MARGIN, MARGIN, MARGIN, MARGIN));
  std::vector<FX::FXColor> pixels(size_t(200 * 80), FXRGB(0, 128, 0));
  const auto save = [&](const std::string& name, const Saver& saver, int w, int h) {
    const std::string path = folder + "/" + name;
    FX::FXFileStream stream;
    stream.open(path.c_str(), FX::FXStreamSave);
    saver(stream, pixels.data(), w, h);
    stream.close();
    return path;
  };
  const Saver png = [](FX::FXStream& s, const FX::FXColor* p, int w, int h) { return FX::fxsavePNG(s, p, w, h); };
  const Saver gif = [](FX::FXStream& s, const FX::FXColor* p, int w, int h) { return FX::fxsaveGIF(s, p, w, h); };
  const Saver bmp = [](FX::FXStream& s, const FX::FXColor* p, int w, int h) { return FX::fxsaveBMP(s, p, w, h); };
  const Saver jpg = [](FX::FXStream& s, const FX::FXColor* p, int w, int h) { return FX::fxsaveJPG(s, p, w, h, 75); };
  const struct {
    std::string file;
    float width;
    int percent;
    float drawnW, drawnH;
  } cases[] = {
      {save("logo.png", png, 200, 80), 100, 100, 100, 40},
      {save("logo.GIF", gif, 200, 80), 100, 40, 80, 32},
      {save("kicsi.bmp", bmp, 50, 20), 100, 100, 50, 20},
      {save("kicsi.jpeg", jpg, 50, 20), 100, 150, 75, 30},
      {save("logo.tif", png, 200, 80), 100, 100, 0, 0},
      {folder + "/nincs.png", 100, 100, 0, 0},
  };
  // The percentage is applied first: 200 × 40% = 80 fits into 100. At 100% the 200 would be too
  // wide, so the picture shrinks to 100 by 40. logo.tif holds PNG data, but its ending is not one
  // that loads, and the last file does not exist; both give a box of height 0.
  for (const auto& c : cases) {
    Printing::Image* image =
        new Printing::Image(doc.get(), c.file.c_str(), BorderedPrintable::HEADER, 0, 0, c.width, 0, 3, 4, 5, 6, c.percent);
    EXPECT_FLOAT_EQ(c.drawnW, image->getDrawnWidth()) << c.file;
    EXPECT_FLOAT_EQ(c.drawnH, image->getDrawnHeight()) << c.file;
    EXPECT_FLOAT_EQ(c.width, image->getWidth());
    // The numbers 3, 4, 5, 6 are the top, right, bottom and left inner margins, so the height
    // grows by 3 + 5 = 8.
    EXPECT_FLOAT_EQ(c.drawnW > 0 ? c.drawnH + 8 : 0, image->getHeight()) << c.file;
    EXPECT_EQ(c.drawnW > 0, image->getPicture() != nullptr) << c.file;
  }

  // A cut file gives no picture; a box without one draws its background and lines only.
  const std::string whole = KorvaneTest::readFile(cases[0].file);
  KorvaneTest::writeFile(folder + "/csonka.png", whole.substr(0, whole.size() / 2));
  Printing::Image* cut = new Printing::Image(doc.get(), (folder + "/csonka.png").c_str(),
                                             BorderedPrintable::CONTENT | BorderedPrintable::LINE_TOP, 0, 0, 0, 0, 0, 0,
                                             0, 0, 100);
  EXPECT_EQ(nullptr, cut->getPicture());
  EXPECT_FLOAT_EQ(0, cut->getWidth());
  EXPECT_FLOAT_EQ(0, cut->getHeight());
  // Nor does a whole-length file with a byte changed in its middle.
  std::string damaged = whole;
  // XOR with a value other than 0 always changes the byte. PNG data carries checksums, so the
  // damage is found.
  damaged[damaged.size() / 2] ^= 0x5a;
  KorvaneTest::writeFile(folder + "/serult.png", damaged);
  EXPECT_EQ(nullptr, (new Printing::Image(doc.get(), (folder + "/serult.png").c_str(), BorderedPrintable::CONTENT, 0, 0,
                                          0, 0, 0, 0, 0, 0, 100))->getPicture());
  cut->setBackColor(FXRGBA(0, 0, 0, 255));
  const auto drawn = [&](BorderedPrintable* box) {
    KorvaneTest::RecordingContext recording;
    FXDCPrint dc(&app);
    dc.setContext(&recording);
    box->setX(100);
    box->setY(50);
    Printing::PrintingContext context;
    box->draw(&dc, &context);
    // `recording` is local, so the device lets go of it before the lambda returns.
    dc.setContext(nullptr);
    return recording.drawn;
  };
  std::vector<KorvaneTest::Drawn> calls = drawn(cut);
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("fill", calls[0].kind);
  // The background comes first, or it would cover the line.
  EXPECT_EQ("line", calls[1].kind);

  // A loaded picture is drawn inside the inner margins at its drawn size.
  Printing::Image* logo = new Printing::Image(doc.get(), cases[0].file.c_str(), BorderedPrintable::CONTENT, 0, 0, 0,
                                              0, 3, 4, 5, 6, 50);
  // With no width given the box takes the drawn one, 200 × 50% = 100, plus the left and right
  // margins 6 and 4.
  EXPECT_FLOAT_EQ(100 + 6 + 4, logo->getWidth());
  calls = drawn(logo);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("image", calls[0].kind);
  EXPECT_FLOAT_EQ(106, calls[0].x1);
  EXPECT_FLOAT_EQ(53, calls[0].y1);
  // For an image x2 and y2 hold the drawn width and height, not a corner.
  EXPECT_FLOAT_EQ(100, calls[0].x2);
  EXPECT_FLOAT_EQ(40, calls[0].y2);

  // A large picture printed small lands in a PDF.
  pixels.assign(size_t(3000 * 2000), FXRGB(200, 30, 30));
  Printing::Image* large = new Printing::Image(doc.get(), save("nagy.png", png, 3000, 2000).c_str(),
                                               BorderedPrintable::CONTENT, 0, 0, 300, 0, 0, 0, 0, 0, 100);
  EXPECT_FLOAT_EQ(200, large->getDrawnHeight());
  doc->layout();
  const std::string path = folder + "/pictures.pdf";
  FXDCPrint::PrinterDevice d = device(path, 1);
  CopyData::release(doc->print(d));
  // At 72 dots per inch a pixel is a point, or 1.41 units; 0.71 is about 1 / 1.41. The margin
  // falls on pixel 28, so pixel 33 lies just inside the picture, past its own inner margin.
  const KorvaneTest::GreyPage page = KorvaneTest::pdfGreyPage(path, 1, 72);
  ASSERT_GT(page.width, 0);
  EXPECT_LT(page.at(int(MARGIN * 0.71f) + 5, int(MARGIN * 0.71f) + 5), 200) << "the first logo is drawn";
}

// scaleTo() is static and needs no window, hence no fixture. Width alone is the limit: 50 at 150%
// gives 75, which fits into 100 but not into 40, where the result is 40 by 16.
TEST(ImageScaling, ThePictureKeepsItsSizeOnlyWhenItFitsAtFullSize) {
  const struct {
    int w, h;
    float width;
    int percent;
    float drawnW, drawnH;
  } cases[] = {{200, 100, 100, 100, 100, 50}, {200, 100, 100, 40, 80, 40}, {50, 20, 100, 100, 50, 20},
               {50, 20, 100, 150, 75, 30},    {50, 20, 40, 150, 40, 16},   {100, 10, 100, 100, 100, 10}};
  for (const auto& c : cases) {
    // A result that scaleTo() did not set would stay -1.
    float w = -1, h = -1;
    Printing::Image::scaleTo(c.w, c.h, c.width, c.percent, w, h);
    EXPECT_FLOAT_EQ(c.drawnW, w) << c.w << " in " << c.width << " at " << c.percent;
    EXPECT_FLOAT_EQ(c.drawnH, h) << c.w << " in " << c.width << " at " << c.percent;
  }
}

}
