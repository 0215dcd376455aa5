/*
 * Sets a back button, a scroll window and a forward button side by side and moves the window's
 * content when a button is pressed. The buttons send their commands to this frame, whose message
 * map leads to the two scroll handlers. Positions of the scroll window are zero or negative, so
 * adding moves towards the start and subtracting towards the end.
 */
#include "FXScrollableHorizontalFrame.h"

namespace Korvane {

FXDEFMAP(FXScrollableHorizontalFrame) FXScrollableHorizontalFrameMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXScrollableHorizontalFrame::ID_SCROLL_BACK, FXScrollableHorizontalFrame::onScrollBack),
  FXMAPFUNC(FX::SEL_COMMAND, FXScrollableHorizontalFrame::ID_SCROLL_FORE, FXScrollableHorizontalFrame::onScrollFore),
};

FXIMPLEMENT(FXScrollableHorizontalFrame, FX::FXHorizontalFrame, FXScrollableHorizontalFrameMap,
            ARRAYNUMBER(FXScrollableHorizontalFrameMap))

FXScrollableHorizontalFrame::FXScrollableHorizontalFrame()
    : back(nullptr), area(nullptr), content(nullptr), fore(nullptr) {}

FXScrollableHorizontalFrame::FXScrollableHorizontalFrame(FX::FXComposite* parent, FX::FXuint options)
    : FX::FXHorizontalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
  back = new FX::FXArrowButton(this, this, ID_SCROLL_BACK,
                               FX::ARROW_LEFT | FX::ARROW_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_FILL_Y);
  area = new FX::FXScrollWindow(this, FX::HSCROLLER_NEVER | FX::VSCROLLER_NEVER | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  content = new FX::FXHorizontalFrame(area, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0);
  fore = new FX::FXArrowButton(this, this, ID_SCROLL_FORE,
                               FX::ARROW_RIGHT | FX::ARROW_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_FILL_Y);
  // Both start hidden. layout() reads the state of `back` for the pair, so the two must be shown
  // and hidden together.
  back->hide();
  fore->hide();
}

FX::FXint FXScrollableHorizontalFrame::getDefaultHeight() {
  return content->getDefaultHeight() + 2;
}

void FXScrollableHorizontalFrame::layout() {
  // The buttons show only when the content is wider than the whole strip;
  // their state changes only when that changes, so laying out again does
  // not ask the parent for another layout.
  const bool scrolling = content->getDefaultWidth() > width;
  if (scrolling != (back->shown() != 0)) {
    if (scrolling) {
      back->show();
      fore->show();
    } else {
      back->hide();
      fore->hide();
    }
  }
  FX::FXHorizontalFrame::layout();
}

long FXScrollableHorizontalFrame::onScrollBack(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXint x, y;
  area->getPosition(x, y);
  area->setPosition(x + 10, y);
  return 1;
}

long FXScrollableHorizontalFrame::onScrollFore(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXint x, y;
  area->getPosition(x, y);
  // Turns the offset into a point of the content: at x = -40 the child at 45, just inside the
  // visible left edge, is measured. If it is 60 wide, the new position is -102, where the 2 is the
  // gap between children of `content`.
  FX::FXWindow* first = content->getChildAt(5 - x, 5 - y);
  area->setPosition(x - (first ? first->getWidth() + 2 : 10), y);
  return 1;
}

}
