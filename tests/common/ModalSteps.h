#ifndef KORVANE_TEST_MODALSTEPS_H
#define KORVANE_TEST_MODALSTEPS_H

#include "DatabaseTestSupport.h"

#include <fx.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {

// Answers the modal dialogs that come one after another, one step each: a
// step looks at its dialog (and may type into it), then the dialog is
// accepted or cancelled unless the step ended it. The titles are kept.
class ModalSteps : public FX::FXObject {
public:
  struct Step {
    bool accept;
    std::function<void(FX::FXTopWindow*)> act;
  };

  ModalSteps(FX::FXApp* app, std::vector<Step> steps) : app(app), steps(steps.begin(), steps.end()) {
    if (!this->steps.empty()) app->addTimeout(this, 1, 0);
  }
  ~ModalSteps() override { app->removeTimeout(this, 1); }
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;

  std::vector<std::string> titles;
  bool allRan() const { return steps.empty(); }

  long handle(FX::FXObject*, FX::FXSelector, void*) override {
    FX::FXTopWindow* dialog = dynamic_cast<FX::FXTopWindow*>(app->getModalWindow());
    if (dialog && !steps.empty()) {
      const Step step = steps.front();
      steps.pop_front();
      titles.push_back(text(dialog->getTitle()));
      for (int pass = 0; pass < 4; pass++) app->runWhileEvents();
      if (step.act) step.act(dialog);
      if (app->getModalWindow() == dialog)
        dialog->handle(this, FXSEL(FX::SEL_COMMAND, step.accept ? FX::FXDialogBox::ID_ACCEPT : FX::FXDialogBox::ID_CANCEL),
                       nullptr);
    }
    // An answered dialog's loop ends before this timer can fire in it again.
    if (!steps.empty()) app->addTimeout(this, 1, 1);
    return 1;
  }

private:
  FX::FXApp* app;
  std::deque<Step> steps;
};

}

#endif
