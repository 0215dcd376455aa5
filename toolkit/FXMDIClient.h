#ifndef FXEXT_FXMDICLIENT_H
#define FXEXT_FXMDICLIENT_H

#include <fx.h>

namespace FXExt {

// The tabbed child-window area: the toolkit's MDI client with a background
// picture tiled from its top-left corner wherever no child covers it.
class FXMDIClient : public FX::FXMDIClient {
  FXDECLARE(FXMDIClient)
public:
  FXMDIClient(FX::FXComposite* parent, FXuint opts, FXint x, FXint y, FXint w, FXint h);

  // Not owned; the same image again changes nothing.
  void setBackImage(FX::FXImage* image);
  FX::FXImage* getBackImage() const { return backImage; }

  void create() override;

  long onPaint(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXMDIClient() : backImage(nullptr) {}

private:
  FX::FXImage* backImage;
};

}

#endif
