/*
 * Answers message boxes and modal dialogs from scripts so that tests run without a user.
 * ScriptedAnswers is called in place of a box, while DialogAnswers works from a timer inside the
 * dialog's own loop.
 */
#include "ScriptedAnswers.h"

FXDEFMAP(KorvaneTest::DialogAnswers) DialogAnswersMap[] = {
  FXMAPFUNC(FX::SEL_TIMEOUT, KorvaneTest::DialogAnswers::ID_ANSWER, KorvaneTest::DialogAnswers::onAnswer),
};

FXIMPLEMENT(KorvaneTest::DialogAnswers, FX::FXObject, DialogAnswersMap, ARRAYNUMBER(DialogAnswersMap))

namespace KorvaneTest {

// Keeps the answerer it replaces, so instances can be nested if they are destroyed in reverse
// order.
ScriptedAnswers::ScriptedAnswers(std::vector<FX::FXuint> answers)
    : script(answers.begin(), answers.end()), previous(FXExt::FXPrompt::setAnswerer(this)) {}

ScriptedAnswers::~ScriptedAnswers() {
  FXExt::FXPrompt::setAnswerer(previous);
}

std::vector<std::string> ScriptedAnswers::captions() const {
  std::vector<std::string> all;
  for (const AskedBox& box : asked) all.push_back(box.caption);
  return all;
}

FX::FXuint ScriptedAnswers::answer(FXExt::FXPrompt::Kind kind, FX::FXuint buttons, const FX::FXString& caption,
                                   const FX::FXString& text, FX::FXWindow* owner) {
  asked.push_back({kind, buttons, caption.text(), text.text(), owner});
  if (!script.empty()) {
    FX::FXuint next = script.front();
    script.pop_front();
    return next;
  }
  unexpected++;
  switch (buttons) {
    case FX::MBOX_OK: return FX::MBOX_CLICKED_OK;
    case FX::MBOX_YES_NO: return FX::MBOX_CLICKED_NO;
    default: return FX::MBOX_CLICKED_CANCEL;
  }
}

DialogAnswers::DialogAnswers(FX::FXApp* app, std::vector<bool> accept)
    : app(app), script(accept.begin(), accept.end()) {
  if (!script.empty()) app->addTimeout(this, ID_ANSWER, 0);
}

DialogAnswers::~DialogAnswers() {
  // app is null in an object made by the default constructor.
  if (app) app->removeTimeout(this, ID_ANSWER);
}

long DialogAnswers::onAnswer(FX::FXObject*, FX::FXSelector, void*) {
  // An answered dialog's loop ends before this timer can fire again in it.
  FX::FXWindow* modal = app->getModalWindow();
  // With no modal window yet, the answer stays in the script and the timer tries again.
  if (modal && !script.empty()) {
    FX::FXTopWindow* top = dynamic_cast<FX::FXTopWindow*>(modal);
    titles.push_back(top ? top->getTitle().text() : "");
    // The answer is taken out before the dialog handles it, so a further timer call during that
    // handling would find the next one.
    bool accept = script.front();
    script.pop_front();
    modal->handle(this, FXSEL(FX::SEL_COMMAND, accept ? FX::FXDialogBox::ID_ACCEPT : FX::FXDialogBox::ID_CANCEL),
                  nullptr);
  }
  // A timeout fires once, so it is set again while answers remain.
  if (!script.empty()) app->addTimeout(this, ID_ANSWER, 1);
  return 1;
}

}
