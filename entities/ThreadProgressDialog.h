#ifndef KORVANE_THREADPROGRESSDIALOG_H
#define KORVANE_THREADPROGRESSDIALOG_H

#include <fx.h>

namespace Korvane {

// The progress of a worker thread, advanced by its hand-overs (message
// ID_SIGNAL, data an FX::FXString* or none): a text is one step forward, a
// text "!!" + reason shows the reason in an error box and closes, no text
// closes the dialog.
class ThreadProgressDialog : public FX::FXProgressDialog {
  FXDECLARE(ThreadProgressDialog)
public:
  enum { ID_SIGNAL = FX::FXProgressDialog::ID_LAST + 1, ID_LAST };

  ThreadProgressDialog(FX::FXWindow* owner, const FX::FXString& title, int steps);

  long onSignal(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Shows the text and widens the dialog to it.
  void setMessageToFit(const FX::FXString& text);

protected:
  ThreadProgressDialog() {}

private:
  void closeDialog();
};

}

#endif
