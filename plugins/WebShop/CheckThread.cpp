/*
 * Runs one order check on its own thread and reports the result through a GUI signal, joining each
 * started thread before the next start or destruction.
 */
#include "CheckThread.h"

#include "WebShopInvoiceCheck.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {

CheckThread::CheckThread(FX::FXGUISignal* signal, SteppingTokenSession* session)
    : started(false), signal(signal), session(session) {}

CheckThread::~CheckThread() { finish(); }

bool CheckThread::start(const FX::FXString& newerThan) {
  // Joined first, because a running poll may still read `since`.
  finish();
  since = newerThan;
  started = FX::FXThread::start();
  return started;
}

void CheckThread::finish() {
  if (started) join();
  started = false;
}

FX::FXint CheckThread::run() {
  API::InvoiceCheck check(session, nullptr, since);
  signal->setData(reinterpret_cast<void*>(static_cast<FX::FXival>(check.hasInvoice() ? 1 : 0)));
  signal->signal();
  return 1;
}

}
}
}
