#include "FXScreenFit.h"

namespace FXExt {

void fitOnScreen(FX::FXTopWindow* window) {
  FX::FXWindow* root = window->getRoot();
  const FXint maxWidth = root->getWidth() - 2 * SCREEN_FRAME_ALLOWANCE;
  const FXint maxHeight = root->getHeight() - SCREEN_TITLE_ALLOWANCE - 2 * SCREEN_FRAME_ALLOWANCE;
  const FXint width = FXMIN(window->getWidth(), maxWidth);
  const FXint height = FXMIN(window->getHeight(), maxHeight);
  FXint x = FXMIN(window->getX(), root->getWidth() - SCREEN_FRAME_ALLOWANCE - width);
  FXint y = FXMIN(window->getY(), root->getHeight() - SCREEN_FRAME_ALLOWANCE - height);
  x = FXMAX(x, SCREEN_FRAME_ALLOWANCE);
  y = FXMAX(y, SCREEN_TITLE_ALLOWANCE + SCREEN_FRAME_ALLOWANCE);
  if (x != window->getX() || y != window->getY() || width != window->getWidth() || height != window->getHeight()) {
    window->position(x, y, width, height);
  }
}

}
