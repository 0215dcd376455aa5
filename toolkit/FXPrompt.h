#ifndef FXPROMPT_H
#define FXPROMPT_H

#include <fx.h>

namespace FXExt {

// The one way the program shows a modal message box. The forms mirror the
// toolkit's message box (owner window or application, button set, caption,
// printf format) and answer MBOX_CLICKED_*; a null owner window asks the
// application's box. Without an answerer the toolkit's
// box runs; tests install an answerer that records each box and answers it.
// GUI thread only.
class FXPrompt {
public:
  enum Kind { Error, Warning, Question, Information };

  class Answerer {
  public:
    virtual ~Answerer() {}
    // The answer to one box; `owner` is the box's owner window, or null when
    // the box belongs to the application.
    virtual FX::FXuint answer(Kind kind, FX::FXuint buttons, const FX::FXString& caption, const FX::FXString& text,
                              FX::FXWindow* owner) = 0;
  };

  static FX::FXuint error(FX::FXWindow* owner, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint error(FX::FXApp* app, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint warning(FX::FXWindow* owner, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint warning(FX::FXApp* app, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint question(FX::FXWindow* owner, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint question(FX::FXApp* app, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint information(FX::FXWindow* owner, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);
  static FX::FXuint information(FX::FXApp* app, FX::FXuint buttons, const char* caption, const char* format, ...)
      FX_PRINTF(4, 5);

  // Installs `answerer` (null: the toolkit's boxes again) and returns the one
  // it replaces. The answerer is not owned.
  static Answerer* setAnswerer(Answerer* answerer);

private:
  static FX::FXuint show(Kind kind, FX::FXWindow* owner, FX::FXApp* app, FX::FXuint buttons, const char* caption,
                         const FX::FXString& text);
};

}

#endif
