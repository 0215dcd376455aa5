#ifndef KORVANE_FXSCROLLABLEHORIZONTALFRAME_H
#define KORVANE_FXSCROLLABLEHORIZONTALFRAME_H

#include <fx.h>

namespace Korvane {

// A horizontal strip whose content scrolls sideways with a back and a
// forward button; the buttons show only while the content does not fit.
// Children go into getContent().
class FXScrollableHorizontalFrame : public FX::FXHorizontalFrame {
  FXDECLARE(FXScrollableHorizontalFrame)
public:
  enum { ID_SCROLL_BACK = FX::FXHorizontalFrame::ID_LAST + 1, ID_SCROLL_FORE, ID_LAST };

  FXScrollableHorizontalFrame(FX::FXComposite* parent, FX::FXuint options = FX::LAYOUT_FILL_X);

  FX::FXHorizontalFrame* getContent() const { return content; }
  FX::FXScrollWindow* getContentArea() const { return area; }
  FX::FXArrowButton* getBackButton() const { return back; }
  FX::FXArrowButton* getForeButton() const { return fore; }

  // As high as the content and 2 more.
  FX::FXint getDefaultHeight() override;
  void layout() override;

  // 10 pixels towards the start.
  long onScrollBack(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // By the width of the first visible child and 2 more (10 without one).
  long onScrollFore(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXScrollableHorizontalFrame();

private:
  FX::FXArrowButton* back;
  FX::FXScrollWindow* area;
  FX::FXHorizontalFrame* content;
  FX::FXArrowButton* fore;
};

}

#endif
