#ifndef KORVANE_TEST_SCRIPTEDANSWERS_H
#define KORVANE_TEST_SCRIPTEDANSWERS_H

#include "FXPrompt.h"

#include <deque>
#include <string>
#include <vector>

namespace KorvaneTest {

// One message box the code under test showed.
struct AskedBox {
  FXExt::FXPrompt::Kind kind;
  FX::FXuint buttons;  // MBOX_OK, MBOX_YES_NO, ...
  std::string caption;
  std::string text;
  FX::FXWindow* owner;  // null for a box of the application
};

// While it lives, every message box is recorded and answered from the script
// (MBOX_CLICKED_YES, MBOX_CLICKED_NO, ...) in order instead of being shown. A
// box beyond the script is answered with its refusing button (No, Cancel, or
// OK for a box that has only OK) and counted as unexpected.
class ScriptedAnswers : public FXExt::FXPrompt::Answerer {
public:
  explicit ScriptedAnswers(std::vector<FX::FXuint> script = {});
  ~ScriptedAnswers() override;
  ScriptedAnswers(const ScriptedAnswers&) = delete;
  ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

  void then(FX::FXuint answer) { script.push_back(answer); }

  std::vector<AskedBox> asked;
  int unexpected = 0;
  // Every scripted answer was used and no box came unexpected.
  bool allAnswered() const { return script.empty() && unexpected == 0; }
  // The captions of the boxes asked, in order.
  std::vector<std::string> captions() const;

  FX::FXuint answer(FXExt::FXPrompt::Kind kind, FX::FXuint buttons, const FX::FXString& caption,
                    const FX::FXString& text, FX::FXWindow* owner) override;

private:
  std::deque<FX::FXuint> script;
  FXExt::FXPrompt::Answerer* previous;
};

// Answers the modal dialogs the code under test runs: it arms a toolkit
// timeout that fires inside the dialog's modal loop and sends the modal window
// ID_ACCEPT or ID_CANCEL, one scripted answer per dialog, recording each
// dialog's title. Nothing sleeps: the timer fires as soon as the loop runs.
class DialogAnswers : public FX::FXObject {
  FXDECLARE(DialogAnswers)
public:
  enum { ID_ANSWER = 1, ID_LAST };

  DialogAnswers(FX::FXApp* app, std::vector<bool> accept);
  ~DialogAnswers() override;

  std::vector<std::string> titles;
  bool allAnswered() const { return script.empty(); }

  long onAnswer(FX::FXObject*, FX::FXSelector, void*);

protected:
  DialogAnswers() {}

private:
  FX::FXApp* app = nullptr;
  std::deque<bool> script;
};

}

#endif
