/*
 * Loads a picture when its box is built, fixes the drawn size once from the picture, the box width
 * and the percentage, and then uses that size both for the layout and for drawing. The box owns
 * the picture and deletes it.
 */
#include "Image.h"

#include "Document.h"
#include "FXDCPrint.h"
#include "LoadImage.h"

#include <algorithm>

namespace Printing {

FX::FXImage* loadImage(FX::FXApp* app, FX::FXString path) {
  app->beginWaitCursor();
  FX::FXImage* image = Korvane::loadImage(app, path);
  app->endWaitCursor();
  return image;
}

Image::Image(Printable* parent, FX::FXString path, unsigned flags, float x, float y, float width, float height,
             float top, float right, float bottom, float left, int percent)
    : BorderedPrintable(parent, flags, x, y, width, height, top, right, bottom, left),
      picture(nullptr) {
  Document* document = getDocument();
  // A box without a document falls back to the application's single instance.
  picture = loadImage(document && document->getApp() ? document->getApp() : FX::FXApp::instance(), path);
  if (picture) scaleTo(picture->getWidth(), picture->getHeight(), width, percent, drawnWidth, drawnHeight);
}

Image::~Image() { delete picture; }

void Image::scaleTo(int pictureWidth, int pictureHeight, float width, int percent, float& drawnWidth,
                    float& drawnHeight) {
  if (pictureWidth <= width && percent == 100) {
    drawnWidth = float(pictureWidth);
    drawnHeight = float(pictureHeight);
    return;
  }
  float scale = percent / 100.0f;
  // The smaller of the two scales wins. A 400 by 200 picture at 50 percent in a width of 100 gets
  // min(0.25, 0.5) and is drawn 100 by 50. A width of 0 or -1 sets no limit, leaving the
  // percentage alone.
  if (width > 0 && pictureWidth > 0) scale = std::min(width / pictureWidth, scale);
  scale = std::max(scale, 0.0f);
  drawnWidth = pictureWidth * scale;
  drawnHeight = pictureHeight * scale;
}

float Image::getWidth() const {
  // The -1 is passed on because Document::place looks for it to stretch the box. A width of 0
  // means as wide as the picture: 80 drawn with side margins of 5 gives 90.
  if (width == -1 || width > 0) return width;
  return picture ? drawnWidth + marginLeft + marginRight : 0;
}

float Image::getHeight() const {
  if (height == -1 || height > 0) return height;
  return picture ? drawnHeight + marginTop + marginBottom : 0;
}

void Image::draw(FXExt::FXDCPrint* dc, PrintingContext* context) {
  BorderedPrintable::draw(dc, context);
  if (picture && picture->getWidth() > 0 && drawnWidth > 0)
    dc->drawImage(picture, x + marginLeft, y + marginTop, drawnWidth, drawnHeight);
}

}
