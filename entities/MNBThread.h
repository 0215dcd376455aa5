#ifndef KORVANE_MNBTHREAD_H
#define KORVANE_MNBTHREAD_H

#include "Currency.h"

#include <fx.h>

#include <memory>
#include <vector>

class TobrelDatabase;

namespace FXExt { class FXGUIHandOver; }

namespace Korvane {

class ThreadProgressDialog;

// Downloads the central bank's rates of today, or of the nearest of the nine
// days before that has any, and stores them. A window asks for it by
// starting the thread; the start-up and plug-ins call run() directly without
// a window and read errorText when it answers less than 1.
class MNBThread : public FX::FXThread {
public:
  // Loads the rates of t_currency. With a window, a progress dialog of the
  // window shows the steps and a failure, and the window is told of the end
  // (SEL_SELECTED, id 0) on the GUI thread. Build it on the GUI thread, and
  // join a started thread before deleting it.
  MNBThread(FX::FXApp* app, TobrelDatabase* db, FX::FXWindow* window);
  ~MNBThread() override;

  // 1 after a finished attempt, also after a failure when there is a
  // window; -1 after a failure without one. A failure leaves its reason in
  // errorText and stores nothing.
  FX::FXint run() override;

  FX::FXString errorText;

  ThreadProgressDialog* getDialog() const { return dialog; }

private:
  void notifyWindow();
  // Keeps the reason and shows it in the dialog when there is one; what run() answers.
  FX::FXint failed(const FX::FXString& reason);
  // Hands a text, or the end without one, to the dialog.
  void post(const FX::FXString* text);

  std::unique_ptr<FXExt::FXGUIHandOver> handOver;
  TobrelDatabase* db;
  FX::FXWindow* window;
  CurrencyMap rates;
  FX::FXString date;
  FX::FXString address;
  FX::FXString namespaceURI;
  ThreadProgressDialog* dialog;
  std::vector<std::unique_ptr<FX::FXString>> postedTexts;
};

}

#endif
