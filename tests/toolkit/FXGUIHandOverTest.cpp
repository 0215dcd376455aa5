/*
 * Posts messages from a worker thread through FXGUIHandOver and checks that the GUI thread's event
 * loop delivers them in order to two receivers.
 */
#include "FXGUIHandOver.h"
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Notes every message it is handed, in the order received.
class Receiver : public FX::FXObject {
public:
  std::vector<long> seen;
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    // The data pointer carries the message's number; other message types are noted as -1.
    seen.push_back(FXSELTYPE(selector) == FX::SEL_COMMAND ? reinterpret_cast<long>(data) : -1);
    return 1;
  }
};

TEST(FXGUIHandOver, MessagesOfAWorkerArriveOnTheGUIThreadInTheirOrder) {
  KorvaneTest::PrivateDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  display.use();
  {
    FX::FXApp app("HandOver", "Test");
    int argc = 1;
    char name[] = "handover";
    char* argv[] = {name, nullptr};
    app.init(argc, argv);
    app.create();
    Receiver first, second;
    FXExt::FXGUIHandOver handOver(&app);
    std::thread worker([&] {
      for (long i = 0; i < 300; i++) {
        handOver.post(i % 2 ? &second : &first, FXSEL(FX::SEL_COMMAND, 1), reinterpret_cast<void*>(i));
        // A message without a target must be dropped without upsetting the others.
        handOver.post(nullptr, FXSEL(FX::SEL_COMMAND, 1), nullptr);
      }
      handOver.post(&first, FXSEL(FX::SEL_SELECTED, 0), nullptr);
    });
    worker.join();
    // The worker has finished, yet nothing may arrive until this thread runs its events.
    EXPECT_TRUE(first.seen.empty());
    // The first receiver expects 150 even numbers plus the closing message, 151 in all. Waiting
    // ends after 100 rounds, about a second.
    for (int round = 0; round < 100 && first.seen.size() < 151; round++) {
      app.runWhileEvents();
      usleep(10000);
    }
    std::vector<long> even, odd;
    for (long i = 0; i < 300; i++) (i % 2 ? odd : even).push_back(i);
    even.push_back(-1);
    EXPECT_EQ(even, first.seen);
    EXPECT_EQ(odd, second.seen);
  }
}

}
