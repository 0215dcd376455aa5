#include "LoadImage.h"

#include <FXBMPImage.h>
#include <FXGIFImage.h>
#include <FXICOImage.h>
#include <FXIFFImage.h>
#include <FXJPGImage.h>
#include <FXPCXImage.h>
#include <FXPNGImage.h>
#include <FXPPMImage.h>
#include <FXRASImage.h>
#include <FXRGBImage.h>
#include <FXTGAImage.h>
#include <FXXBMImage.h>
#include <FXXPMImage.h>

namespace Korvane {

namespace {

const FXuint imageOptions = FX::IMAGE_KEEP | FX::IMAGE_SHMI | FX::IMAGE_SHMP;

FX::FXImage* imageForExtension(FX::FXApp* app, const FX::FXString& extension) {
  const FX::FXString e = FX::FXString(extension).lower();
  if (e == "gif") return new FX::FXGIFImage(app, nullptr, imageOptions, 1, 1);
  if (e == "bmp") return new FX::FXBMPImage(app, nullptr, imageOptions, 1, 1);
  if (e == "xpm") return new FX::FXXPMImage(app, nullptr, imageOptions, 1, 1);
  if (e == "pcx") return new FX::FXPCXImage(app, nullptr, imageOptions, 1, 1);
  if (e == "ico" || e == "cur") return new FX::FXICOImage(app, nullptr, imageOptions, 1, 1);
  if (e == "tga") return new FX::FXTGAImage(app, nullptr, imageOptions, 1, 1);
  if (e == "rgb") return new FX::FXRGBImage(app, nullptr, imageOptions, 1, 1);
  if (e == "xbm") return new FX::FXXBMImage(app, nullptr, nullptr, imageOptions, 1, 1);
  if (e == "ppm") return new FX::FXPPMImage(app, nullptr, imageOptions, 1, 1);
  if (e == "iff" || e == "lbm") return new FX::FXIFFImage(app, nullptr, imageOptions, 1, 1);
  if (e == "ras") return new FX::FXRASImage(app, nullptr, imageOptions, 1, 1);
  if (e == "png") return new FX::FXPNGImage(app, nullptr, imageOptions, 1, 1);
  if (e == "jpg" || e == "jpeg") return new FX::FXJPGImage(app, nullptr, imageOptions, 1, 1, 75);
  return nullptr;
}

}

FX::FXImage* loadImage(FX::FXApp* app, const FX::FXString& path) {
  const FX::FXString name = FX::FXPath::name(path);
  const FX::FXint dot = name.rfind('.');
  if (dot < 0) return nullptr;
  FX::FXImage* image = imageForExtension(app, name.mid(dot + 1, name.length()));
  if (!image) return nullptr;
  FX::FXFileStream stream;
  if (!stream.open(path, FX::FXStreamLoad, 8192)) {
    delete image;
    return nullptr;
  }
  const bool loaded = image->loadPixels(stream);
  stream.close();
  if (!loaded) {
    delete image;
    return nullptr;
  }
  image->create();
  return image;
}

}
