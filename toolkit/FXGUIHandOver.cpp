/*
 * Carries messages to the GUI thread through a mutex-guarded queue and an FXGUISignal. post()
 * appends a parcel and raises the signal if the queue was empty; the event loop then calls
 * onDeliver(), which handles parcels until none is left.
 */
#include "FXGUIHandOver.h"

namespace FXExt {

FXDEFMAP(FXGUIHandOver) FXGUIHandOverMap[] = {
  FXMAPFUNC(FX::SEL_IO_READ, FXGUIHandOver::ID_DELIVER, FXGUIHandOver::onDeliver),
};

FXIMPLEMENT(FXGUIHandOver, FX::FXObject, FXGUIHandOverMap, ARRAYNUMBER(FXGUIHandOverMap))

FXGUIHandOver::FXGUIHandOver() : signal(nullptr) {}

FXGUIHandOver::FXGUIHandOver(FX::FXApp* app) : signal(new FX::FXGUISignal(app, this, ID_DELIVER)) {}

FXGUIHandOver::~FXGUIHandOver() { delete signal; }

void FXGUIHandOver::post(FX::FXObject* receiver, FX::FXSelector selector, void* data) {
  if (!receiver) return;
  bool wake;
  {
    std::lock_guard<std::mutex> hold(guard);
    // One wake-up per batch: the delivery empties the whole queue.
    wake = parcels.empty();
    parcels.push_back(Parcel{receiver, selector, data});
  }
  if (wake) signal->signal();
}

// A signal raised earlier may still arrive after this; onDeliver() then finds the queue empty and
// returns.
std::vector<void*> FXGUIHandOver::takeUndelivered() {
  std::lock_guard<std::mutex> hold(guard);
  std::vector<void*> data;
  for (const Parcel& parcel : parcels) data.push_back(parcel.data);
  parcels.clear();
  return data;
}

long FXGUIHandOver::onDeliver(FX::FXObject*, FX::FXSelector, void*) {
  for (;;) {
    Parcel parcel;
    {
      std::lock_guard<std::mutex> hold(guard);
      if (parcels.empty()) return 1;
      parcel = parcels.front();
      parcels.pop_front();
    }
    // The lock is released by now, so a receiver may call post() without deadlock; its new parcel
    // is delivered in this same loop.
    parcel.receiver->handle(this, parcel.selector, parcel.data);
  }
}

}
