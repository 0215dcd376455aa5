/*
 * Keeps windows and message text within the screen. fitOnScreen() shrinks and moves a window,
 * while fitText() wraps text to a pixel width and cuts it to the lines that fit a height.
 */
#include "FXScreenFit.h"

#include <vector>

namespace FXExt {

void fitOnScreen(FX::FXTopWindow* window) {
  FX::FXWindow* root = window->getRoot();
  const FXint maxWidth = root->getWidth() - 2 * SCREEN_FRAME_ALLOWANCE;
  const FXint maxHeight = root->getHeight() - SCREEN_TITLE_ALLOWANCE - 2 * SCREEN_FRAME_ALLOWANCE;
  const FXint width = FXMIN(window->getWidth(), maxWidth);
  const FXint height = FXMIN(window->getHeight(), maxHeight);
  // The size is limited first, so the right and bottom limits leave room for the left and top ones
  // applied next.
  FXint x = FXMIN(window->getX(), root->getWidth() - SCREEN_FRAME_ALLOWANCE - width);
  FXint y = FXMIN(window->getY(), root->getHeight() - SCREEN_FRAME_ALLOWANCE - height);
  x = FXMAX(x, SCREEN_FRAME_ALLOWANCE);
  y = FXMAX(y, SCREEN_TITLE_ALLOWANCE + SCREEN_FRAME_ALLOWANCE);
  if (x != window->getX() || y != window->getY() || width != window->getWidth() || height != window->getHeight()) {
    window->position(x, y, width, height);
  }
}

namespace {

// The longest start of `word` that `font` draws within `width`, one character at least.
FXint fittingPart(const FX::FXString& word, FX::FXFont* font, FXint width) {
  // inc() steps over whole UTF-8 characters, so none is split.
  FXint end = word.inc(0);
  while (end < word.length() && font->getTextWidth(word.left(word.inc(end))) <= width) end = word.inc(end);
  return end;
}

// One line broken into lines of at most `width` pixels, at spaces where it can.
void breakLine(const FX::FXString& line, FX::FXFont* font, FXint width, std::vector<FX::FXString>& into) {
  FX::FXString rest = line;
  while (font->getTextWidth(rest) > width) {
    FXint cut = rest.length();
    while (cut > 0 && (rest[cut - 1] != ' ' || font->getTextWidth(rest.left(cut - 1)) > width)) cut--;
    // At 10 pixels a character and a width of 50, "aaa bbb ccc" gives cut 4, then "aaa", "bbb" and
    // "ccc"; the space at a break is dropped. A cut of 1 is just a leading space and would give an
    // empty line.
    if (cut > 1) {
      into.push_back(rest.left(cut - 1));
    } else {
      cut = fittingPart(rest, font, width);
      into.push_back(rest.left(cut));
    }
    rest = rest.mid(cut, rest.length() - cut);
  }
  into.push_back(rest);
}

}

FX::FXString fitText(const FX::FXString& text, FX::FXFont* font, FXint width, FXint height) {
  std::vector<FX::FXString> lines;
  // The "<=" gives empty text one empty line and keeps the one after a final newline.
  for (FXint at = 0; at <= text.length();) {
    FXint end = text.find('\n', at);
    if (end < 0) end = text.length();
    breakLine(text.mid(at, end - at), font, width, lines);
    at = end + 1;
  }
  // A height of 100 with 15-pixel lines has room for 6; of 8 lines, 5 stay and the sixth becomes
  // "...".
  const size_t room = size_t(FXMAX(1, height / FXMAX(1, font->getFontHeight())));
  if (lines.size() > room) {
    lines.resize(room);
    lines.back() = "...";
  }
  FX::FXString fitted;
  for (size_t i = 0; i < lines.size(); i++) fitted += (i ? "\n" : "") + lines[i];
  return fitted;
}

}
