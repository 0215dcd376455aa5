/*
 * Shows a message pop-up in the bottom right corner of the root window, with an optional sound,
 * and closes it after a delay. The constructor builds the buttons, derives the pop-up's size from
 * the font and wraps the text to it; create applies that size, and show places the window and
 * starts the timer. The close button and the timer both use ID_DELETE on the pop-up. The
 * destructor undoes the timer and the entry in the application's notifications table.
 */
#include "NotificationWindow.h"

#include "FXDetachedProcess.h"
#include "Tobrel.h"

#include <climits>
#include <libintl.h>

namespace Korvane {

FXIMPLEMENT(NotificationWindow, FX::FXPopup, nullptr, 0)

namespace {

bool isBreak(FX::FXchar c) {
  return c == ' ' || c == '!' || c == ',' || c == '-' || c == '.' || c == '?';
}

// How far back a break character may lie for the line to end there.
const FXint breakReach = 9;

// Converts seconds to milliseconds without wrapping: 5 gives 5000, zero or less gives 0, and from
// 4294967 up the result stays at UINT_MAX.
FXuint closingDelay(int seconds) {
  if (seconds <= 0) return 0;
  if (seconds >= int(UINT_MAX / 1000)) return UINT_MAX;
  return FXuint(seconds) * 1000;
}

}

NotificationWindow::NotificationWindow()
    : messageButton(nullptr), popupWidth(0), popupHeight(0), seconds(0) {}

NotificationWindow::NotificationWindow(FX::FXWindow* owner, const FX::FXString& key, const FX::FXString& text,
                                       FX::FXIcon* closeIcon, int seconds, FX::FXFont* font,
                                       const FX::FXString& soundPath, FX::FXObject* target, FX::FXSelector message)
    : FX::FXPopup(owner, FX::POPUP_VERTICAL | FX::FRAME_NONE | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT),
      key(key),
      text(text),
      soundPath(soundPath),
      messageButton(nullptr),
      popupWidth(0),
      popupHeight(0),
      seconds(seconds) {
  FX::FXApp* app = getApp();
  setDefaultCursor(app->getDefaultCursor(FX::DEF_ARROW_CURSOR));
  setDragCursor(app->getDefaultCursor(FX::DEF_ARROW_CURSOR));
  FX::FXVerticalFrame* outer = new FX::FXVerticalFrame(
      this, FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXVerticalFrame* inner = new FX::FXVerticalFrame(
      outer, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  inner->setBackColor(app->getSelMenuBackColor());
  FX::FXButton* close = new FX::FXButton(
      inner, gettext("\tBezár\tÜzenet bezárása"), closeIcon, this, FX::FXWindow::ID_DELETE,
      FX::BUTTON_TOOLBAR | FX::ICON_BEFORE_TEXT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 0,
      0, 0, 0);
  close->setTextColor(app->getSelMenuTextColor());
  close->setBackColor(app->getSelMenuBackColor());
  messageButton = new FX::FXButton(inner, text, nullptr, target, message,
                                   FX::BUTTON_TOOLBAR | FX::ICON_BEFORE_TEXT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                                   0, 0, 0, 10, 10, 0, 0);
  messageButton->setTextColor(app->getSelMenuTextColor());
  messageButton->setBackColor(app->getSelMenuBackColor());
  if (font) messageButton->setFont(font);

  // Taken after setFont so that the measured font is the one drawn, and created first because FOX
  // needs the real font for its metrics. With a W 12 pixels wide the width is 180; if height,
  // ascent and descent add up to 30, five lines make 150, which beats 0.8 * 180 = 144.
  FX::FXFont* measure = messageButton->getFont();
  measure->create();
  popupWidth = 15 * measure->getTextWidth("W", 1);
  const int lines = 5 * (measure->getFontHeight() + measure->getFontAscent() + measure->getFontDescent());
  popupHeight = lines > 0.8 * popupWidth ? lines : int(0.8 * popupWidth);
  const TextWidth width = [measure](const FX::FXchar* piece, FXint length) { return measure->getTextWidth(piece, length); };
  messageButton->setText(caption(text, popupWidth, width));
}

NotificationWindow::~NotificationWindow() {
  // A timer left behind would fire into a deleted window.
  getApp()->removeTimeout(this, FX::FXWindow::ID_DELETE);
  if (getApp()->isMemberOf(FXMETACLASS(Tobrel))) {
    FX::FXDict& table = static_cast<Tobrel*>(getApp())->notifications;
    // Only its own entry: a newer pop-up may hold the key by now.
    if (table.find(key.text()) == this) table.remove(key.text());
  }
}

FXint NotificationWindow::getDefaultWidth() {
  return popupWidth;
}

FXint NotificationWindow::getDefaultHeight() {
  return popupHeight;
}

void NotificationWindow::create() {
  resize(popupWidth, popupHeight);
  FX::FXPopup::create();
}

void NotificationWindow::show() {
  const FXint w = popupWidth;
  const FXint h = popupHeight;
  FX::FXWindow* screen = getRoot();
  // The window is 30 pixels lower than popupHeight, and its top moves down by as much, so it still
  // ends at the screen's edge: height 150 on a 1080 screen gives top 960 and height 120.
  position(screen->getWidth() - w, screen->getHeight() - h + 30, w, h - 30);
  FX::FXPopup::show();
  if (!soundPath.empty()) playSound();
  getApp()->addTimeout(this, FX::FXWindow::ID_DELETE, closingDelay(seconds));
}

void NotificationWindow::playSound() const {
  FX::FXArray<FX::FXString> arguments;
  arguments.append("-q");
  arguments.append(soundPath);
  FXExt::startDetached("aplay", arguments);
}

FX::FXString NotificationWindow::caption(const FX::FXString& text, int popupWidth, const TextWidth& width) {
  if (width(text.text(), text.length()) < popupWidth - 24) return text;
  return wrapText(text, popupWidth, width);
}

// Measures each line up to, not including, the character at p, and ends it once it reaches
// popupWidth - 25. The cut falls at the last break if that lies within breakReach bytes and after
// the line's start, else at p. With 10-pixel characters and popupWidth 125, "Hello brave new"
// reaches 100 at p = 10; the break at 5 is near enough, so the result is "Hello", then "brave
// new".
FX::FXString NotificationWindow::wrapText(const FX::FXString& text, int popupWidth, const TextWidth& width) {
  FX::FXString result;
  FXint lineStart = 0;
  FXint lastBreak = 0;
  // inc steps over whole UTF-8 characters, so a cut at p cannot split one.
  for (FXint p = 0; p < text.length(); p = text.inc(p)) {
    if (isBreak(text[p])) lastBreak = p;
    if (width(text.text() + lineStart, p - lineStart) < popupWidth - 25) continue;
    if (!result.empty()) result.append('\n');
    if (p - lastBreak > breakReach || lastBreak <= lineStart) {
      result.append(text.mid(lineStart, p - lineStart));
      lineStart = p;
    } else {
      // A space is dropped at the line's end; other break characters stay on it.
      const FXint end = text[lastBreak] == ' ' ? lastBreak : lastBreak + 1;
      result.append(text.mid(lineStart, end - lineStart));
      lineStart = lastBreak + 1;
    }
  }
  if (lineStart < text.length()) {
    if (!result.empty()) result.append('\n');
    result.append(text.mid(lineStart, text.length() - lineStart));
  }
  return result;
}

}
