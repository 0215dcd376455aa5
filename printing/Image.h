#ifndef KORVANE_PRINTING_IMAGE_H
#define KORVANE_PRINTING_IMAGE_H

#include "Printable.h"

namespace Printing {

// A picture box: the picture is read from its file when the box is made and
// drawn at most `width` wide and at most `percent` percent of its size. A
// file that cannot be read leaves the box without a picture.
class Image : public BorderedPrintable {
public:
  Image(Printable* parent, FX::FXString path, unsigned flags, float x, float y, float width, float height, float top,
        float right, float bottom, float left, int percent);
  ~Image() override;

  float getHeight() const override;
  float getWidth() const override;
  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;

  FX::FXImage* getPicture() const { return picture; }
  float getDrawnWidth() const { return drawnWidth; }
  float getDrawnHeight() const { return drawnHeight; }

  // The drawn size of a picture of W by H pixels in a box `width` wide at
  // `percent` percent.
  static void scaleTo(int pictureWidth, int pictureHeight, float width, int percent, float& drawnWidth,
                      float& drawnHeight);

protected:
  FX::FXImage* picture;
  float drawnWidth = 0;
  float drawnHeight = 0;
};

// The picture of a file, by its extension, created on the display; null for
// an unknown extension or a file that cannot be read.
FX::FXImage* loadImage(FX::FXApp* app, FX::FXString path);

}

#endif
