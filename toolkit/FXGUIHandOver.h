#ifndef FXGUIHANDOVER_H
#define FXGUIHANDOVER_H

#include <fx.h>

#include <deque>
#include <mutex>
#include <vector>

namespace FXExt {

// Hands messages from a worker thread to objects of the GUI thread, intact
// and in the order sent: post() queues a message and wakes the GUI thread,
// whose event loop then delivers every queued message to its receiver.
// Build and destroy it on the GUI thread; post from any thread.
class FXGUIHandOver : public FX::FXObject {
  FXDECLARE(FXGUIHandOver)
public:
  enum { ID_DELIVER = 1, ID_LAST };

  explicit FXGUIHandOver(FX::FXApp* app);
  FXGUIHandOver(const FXGUIHandOver&) = delete;
  FXGUIHandOver& operator=(const FXGUIHandOver&) = delete;
  ~FXGUIHandOver() override;

  // A null receiver drops the message.
  void post(FX::FXObject* receiver, FX::FXSelector selector, void* data);
  // Takes back the data of the messages not delivered yet, oldest first, so
  // that their owner can free them.
  std::vector<void*> takeUndelivered();

  long onDeliver(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXGUIHandOver();

private:
  struct Parcel {
    FX::FXObject* receiver;
    FX::FXSelector selector;
    void* data;
  };

  FX::FXGUISignal* signal;
  std::mutex guard;
  std::deque<Parcel> parcels;
};

}

#endif
