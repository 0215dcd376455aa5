/*
 * Turns an image file into a FOX image ready for display. The text after the last dot of the file
 * name picks the reader class, and a PNG must first pass a check of its whole contents in memory.
 * The pixels are then streamed into the new image, which gets its display resource last. Each
 * failure on the way gives null, and an image already allocated is deleted before that.
 */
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
#include <zlib.h>

#include <cstring>
#include <string>

namespace Korvane {

namespace {

const FXuint imageOptions = FX::IMAGE_KEEP | FX::IMAGE_SHMI | FX::IMAGE_SHMP;

// PNG stores numbers high byte first: 00 00 01 0D gives 269. Widening the shifted bytes first
// keeps a high byte of 0x80 or more out of a sign bit.
FXuint bigEndian(const unsigned char* p) { return FXuint(p[0]) << 24 | FXuint(p[1]) << 16 | FXuint(p[2]) << 8 | p[3]; }

// Whether the file holds a whole PNG: the signature, then chunks whose
// lengths and checksums hold, up to the closing one. FOX's reader loses its
// pixel buffer on a file that ends or breaks in the middle, so such a file
// never reaches it.
bool wholePNG(const FX::FXString& path) {
  FX::FXFile file;
  if (!file.open(path, FX::FXIO::Reading)) return false;
  const FXlong size = file.size();
  if (size < 8) return false;
  std::string bytes(size_t(size), '\0');
  if (file.readBlock(&bytes[0], size) != size) return false;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (memcmp(data, signature, 8) != 0) return false;
  // A chunk takes 12 bytes beyond its data: length, type and checksum of 4 each. A chunk at 8 with
  // 13 bytes of data thus puts the next one at 33.
  for (FXlong at = 8; at + 12 <= size;) {
    const FXlong length = bigEndian(data + at);
    // The sum is 64-bit, so even the largest 32-bit length cannot wrap past this check, which
    // keeps the reads below inside the buffer.
    if (at + 12 + length > size) return false;
    const unsigned char* type = data + at + 4;
    // The checksum covers the type and the data but not the length field.
    if (crc32(crc32(0, nullptr, 0), type, uInt(4 + length)) != bigEndian(type + 4 + length)) return false;
    if (memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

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
  // Looked for in the bare name, so a dot in a directory does not count; `a.tar.PNG` gives `PNG`.
  const FX::FXint dot = name.rfind('.');
  if (dot < 0) return nullptr;
  const FX::FXString extension = name.mid(dot + 1, name.length());
  if (FX::FXString(extension).lower() == "png" && !wholePNG(path)) return nullptr;
  FX::FXImage* image = imageForExtension(app, extension);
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
