#ifndef KORVANE_NOTIFICATIONWINDOW_H
#define KORVANE_NOTIFICATIONWINDOW_H

#include <fx.h>

#include <functional>

namespace Korvane {

// A passive message in the bottom-right corner of the screen: a close button
// over the text, which sends the requester's message to its target when
// clicked. It plays its sound when shown and deletes itself when the close
// button is clicked or its time is up, removing its entry from the
// application object's table of notifications.
class NotificationWindow : public FX::FXPopup {
  FXDECLARE(NotificationWindow)
public:
  // Measures the width of `length` bytes of text in pixels.
  typedef std::function<FXint(const FX::FXchar* text, FXint length)> TextWidth;

  NotificationWindow(FX::FXWindow* owner, const FX::FXString& key, const FX::FXString& text, FX::FXIcon* closeIcon,
                     int seconds, FX::FXFont* font, const FX::FXString& soundPath, FX::FXObject* target,
                     FX::FXSelector message);
  ~NotificationWindow() override;

  FXint getDefaultWidth() override;
  FXint getDefaultHeight() override;
  void create() override;
  // Places the pop-up in the corner, shows it without a grab, plays the
  // sound and arms the closing timer.
  void show() override;

  const FX::FXString& getKey() const { return key; }
  const FX::FXString& getText() const { return text; }
  FX::FXButton* getMessageButton() const { return messageButton; }

  // The button's caption: `text` on one line while it is narrower than
  // popupWidth - 24, else wrapped.
  static FX::FXString caption(const FX::FXString& text, int popupWidth, const TextWidth& width);
  // `text` broken into lines where a line reaches popupWidth - 25, at the
  // last space or punctuation mark of the line when one lies within 9 bytes.
  static FX::FXString wrapText(const FX::FXString& text, int popupWidth, const TextWidth& width);

protected:
  NotificationWindow();

private:
  FX::FXString key;
  FX::FXString text;
  FX::FXString soundPath;
  FX::FXButton* messageButton;
  int popupWidth;
  int popupHeight;
  int seconds;

  void playSound() const;
};

}

#endif
