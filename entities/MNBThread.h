#ifndef KORVANE_MNBTHREAD_H
#define KORVANE_MNBTHREAD_H

#include "Currency.h"

#include <fx.h>

#include <memory>

class TobrelDatabase;

namespace FXExt { class FXGUIHandOver; }

namespace Korvane {

// Downloads the central bank's rates of today, or of the nearest of the nine
// days before that has any, and stores them. A window asks for it by
// starting the thread; the start-up and plug-ins call run() directly without
// a window and read errorText when it answers less than 1.
class MNBThread : public FX::FXThread {
public:
  // Loads the rates of t_currency. The window, when there is one, is told of
  // the end (SEL_SELECTED, id 0) on the GUI thread. Build it on the GUI
  // thread, and join a started thread before deleting it.
  MNBThread(FX::FXApp* app, TobrelDatabase* db, FX::FXWindow* window);
  ~MNBThread() override;

  // 1 after a finished attempt, also after a failure when there is a
  // window; -1 after a failure without one. A failure leaves its reason in
  // errorText and stores nothing.
  FX::FXint run() override;

  FX::FXString errorText;

private:
  void notifyWindow();

  std::unique_ptr<FXExt::FXGUIHandOver> handOver;
  TobrelDatabase* db;
  FX::FXWindow* window;
  CurrencyMap rates;
  FX::FXString date;
  FX::FXString address;
  FX::FXString namespaceURI;
};

}

#endif
