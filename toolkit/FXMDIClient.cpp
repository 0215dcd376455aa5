/*
 * Paints the MDI client's background as a tiled picture, or in the plain background colour when no
 * picture is set. The SEL_PAINT entry puts onPaint() in place of the inherited painting, and
 * setBackImage() only stores the pointer and asks for a repaint.
 */
#include "FXMDIClient.h"

namespace FXExt {

FXDEFMAP(FXMDIClient) FXMDIClientMap[] = {
  FXMAPFUNC(FX::SEL_PAINT, 0, FXMDIClient::onPaint),
};

FXIMPLEMENT(FXMDIClient, FX::FXMDIClient, FXMDIClientMap, ARRAYNUMBER(FXMDIClientMap))

FXMDIClient::FXMDIClient(FX::FXComposite* parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FX::FXMDIClient(parent, opts, x, y, w, h), backImage(nullptr) {}

void FXMDIClient::setBackImage(FX::FXImage* image) {
  if (image == backImage) return;
  backImage = image;
  update();
}

// An image set after this has run must be created by its owner.
void FXMDIClient::create() {
  FX::FXMDIClient::create();
  if (backImage) backImage->create();
}

long FXMDIClient::onPaint(FX::FXObject*, FX::FXSelector, void* data) {
  FX::FXDCWindow dc(this, static_cast<FX::FXEvent*>(data));
  if (backImage) {
    dc.setFillStyle(FX::FILL_TILED);
    dc.setTile(backImage, 0, 0);
  } else {
    dc.setForeground(backColor);
  }
  dc.fillRectangle(0, 0, width, height);
  return 1;
}

}
