#include "FXPrompt.h"

#include "FXScreenFit.h"

#include <cstdarg>

namespace FXExt {

namespace {

FXPrompt::Answerer* installed = nullptr;

FX::FXString formatted(const char* format, va_list arguments) {
  FX::FXString text;
  text.vformat(format, arguments);
  return text;
}

}

FXPrompt::Answerer* FXPrompt::setAnswerer(Answerer* answerer) {
  Answerer* previous = installed;
  installed = answerer;
  return previous;
}

// Room a box takes beside its text: its icon, margins and frame across, its
// title bar, margins, separator and buttons down.
const FXint BOX_ROOM_ACROSS = 120;
const FXint BOX_ROOM_DOWN = 160;

FX::FXuint FXPrompt::show(Kind kind, FX::FXWindow* owner, FX::FXApp* app, FX::FXuint buttons, const char* caption,
                          const FX::FXString& given) {
  if (installed) return installed->answer(kind, buttons, caption, given, owner);
  // A box larger than the screen would hide its buttons.
  FX::FXWindow* root = app->getRootWindow();
  const FX::FXString text = fitText(given, app->getNormalFont(), root->getWidth() - BOX_ROOM_ACROSS,
                                    root->getHeight() - BOX_ROOM_DOWN);
  // The text is passed whole: it is already formatted and may hold '%'.
  FX::FXuint answer;
  switch (kind) {
    case Error:
      answer = owner ? FX::FXMessageBox::error(owner, buttons, caption, "%s", text.text())
                     : FX::FXMessageBox::error(app, buttons, caption, "%s", text.text());
      break;
    case Warning:
      answer = owner ? FX::FXMessageBox::warning(owner, buttons, caption, "%s", text.text())
                     : FX::FXMessageBox::warning(app, buttons, caption, "%s", text.text());
      break;
    case Question:
      answer = owner ? FX::FXMessageBox::question(owner, buttons, caption, "%s", text.text())
                     : FX::FXMessageBox::question(app, buttons, caption, "%s", text.text());
      break;
    default:
      answer = owner ? FX::FXMessageBox::information(owner, buttons, caption, "%s", text.text())
                     : FX::FXMessageBox::information(app, buttons, caption, "%s", text.text());
      break;
  }
  // The answered box leaves the screen at once, also when the work that
  // follows keeps the program from its event loop for a while.
  app->flush();
  return answer;
}

#define FXPROMPT_FORM(name, kind, OwnerType, owner, app)                                                   \
  FX::FXuint FXPrompt::name(OwnerType* where, FX::FXuint buttons, const char* caption, const char* format, \
                            ...) {                                                                         \
    va_list arguments;                                                                                     \
    va_start(arguments, format);                                                                           \
    FX::FXString text = formatted(format, arguments);                                                      \
    va_end(arguments);                                                                                     \
    return show(kind, owner, app, buttons, caption, text);                                                 \
  }

// A box asked of no window belongs to the application.
FXPROMPT_FORM(error, Error, FX::FXWindow, where, where ? where->getApp() : FX::FXApp::instance())
FXPROMPT_FORM(error, Error, FX::FXApp, nullptr, where)
FXPROMPT_FORM(warning, Warning, FX::FXWindow, where, where ? where->getApp() : FX::FXApp::instance())
FXPROMPT_FORM(warning, Warning, FX::FXApp, nullptr, where)
FXPROMPT_FORM(question, Question, FX::FXWindow, where, where ? where->getApp() : FX::FXApp::instance())
FXPROMPT_FORM(question, Question, FX::FXApp, nullptr, where)
FXPROMPT_FORM(information, Information, FX::FXWindow, where, where ? where->getApp() : FX::FXApp::instance())
FXPROMPT_FORM(information, Information, FX::FXApp, nullptr, where)

#undef FXPROMPT_FORM

}
