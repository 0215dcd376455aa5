#ifndef KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETSERVERTHREAD_H
#define KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETSERVERTHREAD_H

#include <fx.h>

#include <atomic>
#include <string>

namespace FXExt {
class FXGUIHandOver;
}

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

// Pair the server thread with the GUI thread over the one request in flight.
extern FX::FXMutex wfg_m;
extern FX::FXCondition condition_for_gui;

// The TCP server: one connection at a time, one request per connection,
// each handed to the GUI thread and answered once the GUI thread has
// answered it. It never touches the database or a window.
class SocketServerThread : public FX::FXThread {
public:
  // Requests reach `receiver` as SEL_IO_READ with `message` through the hand-over.
  SocketServerThread(FXExt::FXGUIHandOver* handOver, FX::FXObject* receiver, FX::FXSelector message,
                     const FX::FXString& address, int port, int timeout, const FX::FXString& applicationName,
                     const FX::FXString& vendorName);
  ~SocketServerThread() override;

  // The address is bound and listened on; false when it could not be (the
  // thread then ends at once).
  bool listen();
  // Ends the thread's work: a client being served is dropped, a request
  // waiting for the GUI gets no answer. Then join it.
  void finish();
  int boundPort() const { return port; }

  // A request of more bytes is closed without an answer.
  static constexpr size_t LARGEST_REQUEST = 16u << 20;
  // A request not finished this long after the greeting is closed without an answer.
  static int requestLimitSeconds;

protected:
  FX::FXint run() override;

private:
  void serve(int client);
  // Waits for `events` on `fd` for up to `milliseconds`; 1 ready, 0 time-out, -1 stop or failure.
  int wait(int fd, short events, int milliseconds) const;
  bool sendAll(int client, const char* data, size_t length) const;

  FXExt::FXGUIHandOver* handOver;
  FX::FXObject* receiver;
  FX::FXSelector message;
  FX::FXString address;
  int port;
  int timeout;
  FX::FXString applicationName;
  FX::FXString vendorName;
  std::atomic<bool> running{true};
  int listening = -1;
  int wake = -1;
};

}
}
}

#endif
