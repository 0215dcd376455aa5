/*
 * Writes a tiny picture in several formats, loads it back and checks which reader was chosen, the
 * size and, for lossless formats, the pixels. Files with a wrong name or damaged content must give
 * null. The last test hands loaded and hand-made pictures to an MDI area that counts its paints,
 * to show when a new background causes a repaint.
 */
#include "FXMDIClient.h"
#include "GuiTestSupport.h"
#include "LoadImage.h"
#include "TempEnvironment.h"

#include <FXBMPImage.h>
#include <FXGIFImage.h>
#include <FXJPGImage.h>
#include <FXPNGImage.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using KorvaneTest::TempEnvironment;

namespace {

// Three pixels wide and two high, row by row, so index 3 (yellow) starts the second row.
const FX::FXColor picture[6] = {FXRGB(255, 0, 0), FXRGB(0, 255, 0), FXRGB(0, 0, 255),
                                FXRGB(255, 255, 0), FXRGB(0, 0, 0), FXRGB(255, 255, 255)};

typedef std::function<bool(FX::FXStream&)> Writer;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. The stream is
// closed before the path is handed out, so the whole file is on disk for the reader.
std::string write(const std::string& name, const Writer& writer) {
  const std::string path = TempEnvironment::work() + "/" + name;
  FX::FXFileStream stream;
  EXPECT_TRUE(stream.open(path.c_str(), FX::FXStreamSave));
  EXPECT_TRUE(writer(stream)) << name;
  stream.close();
  return path;
}

bool png(FX::FXStream& s) { return FX::fxsavePNG(s, picture, 3, 2); }
bool gif(FX::FXStream& s) { return FX::fxsaveGIF(s, picture, 3, 2); }
bool bmp(FX::FXStream& s) { return FX::fxsaveBMP(s, picture, 3, 2); }
bool jpg(FX::FXStream& s) { return FX::fxsaveJPG(s, picture, 3, 2, 90); }

class LoadImageTest : public KorvaneTest::GuiTest {};

TEST_F(LoadImageTest, TheExtensionChoosesTheReaderWhateverItsCase) {
  struct Case { const char* name; Writer writer; const FX::FXMetaClass* reader; bool lossless; } cases[] = {
    {"kep.png", png, FXMETACLASS(FX::FXPNGImage), true},
    {"KEP.PNG", png, FXMETACLASS(FX::FXPNGImage), true},
    {"a.b.gif", gif, FXMETACLASS(FX::FXGIFImage), true},
    {"kep.Bmp", bmp, FXMETACLASS(FX::FXBMPImage), true},
    {"foto.JPG", jpg, FXMETACLASS(FX::FXJPGImage), false},
    {"foto.jpeg", jpg, FXMETACLASS(FX::FXJPGImage), false},
  };
  for (const Case& c : cases) {
    // The caller owns the loaded image.
    std::unique_ptr<FX::FXImage> image(Korvane::loadImage(&app, write(c.name, c.writer).c_str()));
    ASSERT_NE(nullptr, image) << c.name;
    EXPECT_EQ(c.reader, image->getMetaClass()) << c.name;
    EXPECT_EQ(3, image->getWidth()) << c.name;
    EXPECT_EQ(2, image->getHeight()) << c.name;
    // A nonzero id means the image already exists on the display; its pixels must still be
    // readable in memory as well.
    EXPECT_NE(0u, image->id()) << c.name;
    ASSERT_NE(nullptr, image->getData()) << c.name;
    if (c.lossless) {
      // FXRGB colours carry full alpha, so it is forced on the loaded pixel and only red, green
      // and blue are compared.
      for (int i = 0; i < 6; i++) EXPECT_EQ(picture[i], image->getData()[i] | 0xFF000000) << c.name << " " << i;
    }
  }
}

TEST_F(LoadImageTest, UnknownMissingOrDamagedFilesGiveNoImage) {
  const std::string valid = write("valid.png", png);
  const std::string content = KorvaneTest::readFile(valid);
  // Most entries hold a valid PNG under a name that must be refused, so the name alone decides;
  // "mas.gif" shows that content does not override the extension. The explicit lengths 8 and 4
  // keep the zero bytes, at which a plain literal would end. Forty bytes cover the PNG signature
  // (8) and header chunk (25) and break off in the next chunk.
  struct Case { const char* name; std::string bytes; } cases[] = {
    {"hatter.tiff", std::string("II*\0\x08\0\0\0", 8) + content},
    {"hatter.tif", std::string("MM\0*", 4) + content},
    {"hatter", content},
    {"hatter.", content},
    {"hatter.svg", content},
    {"png", content},
    {"zaj.png", "\x89PNG\r\n\x1a\n this is no picture at all"},
    {"csonka.png", content.substr(0, 40)},
    {"ures.jpg", ""},
    {"mas.gif", content},
  };
  for (const Case& c : cases) {
    const std::string path = TempEnvironment::work() + "/" + c.name;
    ASSERT_TRUE(KorvaneTest::writeFile(path, c.bytes)) << c.name;
    EXPECT_EQ(nullptr, Korvane::loadImage(&app, path.c_str())) << c.name;
  }
  // A missing file, a directory and an empty path.
  EXPECT_EQ(nullptr, Korvane::loadImage(&app, (TempEnvironment::work() + "/nincs.png").c_str()));
  EXPECT_EQ(nullptr, Korvane::loadImage(&app, TempEnvironment::work().c_str()));
  EXPECT_EQ(nullptr, Korvane::loadImage(&app, ""));
}

// Counts its paints.
class CountingArea : public FXExt::FXMDIClient {
  FXDECLARE(CountingArea)
public:
  int paints = 0;
  CountingArea(FX::FXComposite* parent) : FXExt::FXMDIClient(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0) {}
  // Passes the event on, so the area is still painted.
  long onCountPaint(FX::FXObject* sender, FX::FXSelector selector, void* data) {
    paints++;
    return onPaint(sender, selector, data);
  }

protected:
  CountingArea() {}
};

FXDEFMAP(CountingArea) CountingAreaMap[] = {
  FXMAPFUNC(FX::SEL_PAINT, 0, CountingArea::onCountPaint),
};
FXIMPLEMENT(CountingArea, FXExt::FXMDIClient, CountingAreaMap, ARRAYNUMBER(CountingAreaMap))

TEST_F(LoadImageTest, TheAreaRepaintsForANewPictureOnlyAndCreatesItWithItself) {
  std::unique_ptr<FX::FXImage> image(Korvane::loadImage(&app, write("kep.png", png).c_str()));
  ASSERT_NE(nullptr, image);
  // Lives in memory without a display id so far. Options 0 leave the pixel array owned by this
  // file, so the image does not free it.
  FX::FXImage uncreated(&app, picture, 0, 3, 2);
  CountingArea* area = new CountingArea(window);
  area->setBackImage(&uncreated);
  area->create();
  EXPECT_NE(0u, uncreated.id());
  window->layout();
  runEvents();

  // Forgets the paints of the first layout; what is counted next comes from setting a picture.
  area->paints = 0;
  area->setBackImage(&uncreated);
  runEvents();
  EXPECT_EQ(0, area->paints);
  area->setBackImage(image.get());
  runEvents();
  EXPECT_GT(area->paints, 0);
  EXPECT_EQ(image.get(), area->getBackImage());
  // Goes before the two pictures, which are locals and destroyed at the end of the test, so the
  // area never holds a dead pointer.
  delete area;
}

}
