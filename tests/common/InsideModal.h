#ifndef KORVANE_TEST_INSIDEMODAL_H
#define KORVANE_TEST_INSIDEMODAL_H

#include <fx.h>

#include <functional>

namespace KorvaneTest {

// Acts inside the modal loop of the next dialog the code under test runs:
// once the dialog is the modal window, `act` gets it (to look at it, type
// into it, press its buttons), then the dialog is accepted or cancelled
// through ID_ACCEPT / ID_CANCEL, as its OK and Cancel buttons would; a dialog
// that `act` has ended already is left alone. Nothing sleeps: a toolkit
// timeout fires in the loop.
class InsideModal : public FX::FXObject {
public:
  InsideModal(FX::FXApp* app, bool accept, std::function<void(FX::FXTopWindow*)> act);
  ~InsideModal() override;
  InsideModal(const InsideModal&) = delete;
  InsideModal& operator=(const InsideModal&) = delete;

  // Whether a dialog was reached.
  bool ran = false;

  long handle(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

private:
  FX::FXApp* app;
  bool accept;
  std::function<void(FX::FXTopWindow*)> act;
};

// The first button among `in` and its children that sends `id` to its target.
FX::FXButton* findButton(FX::FXWindow* in, FX::FXSelector id);

}

#endif
