/*
 * Serves TCP clients one at a time on its own thread and trades each request for an answer made on
 * the GUI thread. listen must succeed before run has work; serve then greets a client, collects
 * its request, posts it and blocks until the answer is there. finish ends this from another
 * thread: it clears running, signals the descriptor that wait polls along with the socket, and
 * broadcasts the condition.
 */
#include "SocketServerThread.h"

#include "FXGUIHandOver.h"
#include "SocketIntegrationData.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

FX::FXMutex wfg_m;
FX::FXCondition condition_for_gui;

// Limits the whole request, however steadily it arrives; the time-out measures a single silence.
int SocketServerThread::requestLimitSeconds = 60;

namespace {

// The monotonic clock does not jump when the system time is set, so deadlines hold.
long long nowMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

}

SocketServerThread::SocketServerThread(FXExt::FXGUIHandOver* handOver, FX::FXObject* receiver, FX::FXSelector message,
                                       const FX::FXString& address, int port, int timeout,
                                       const FX::FXString& applicationName, const FX::FXString& vendorName)
    : handOver(handOver), receiver(receiver), message(message), address(address), port(port),
      timeout(timeout > 0 ? timeout : 5), applicationName(applicationName), vendorName(vendorName),
      wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SocketServerThread::~SocketServerThread() {
  if (listening >= 0) close(listening);
  if (wake >= 0) close(wake);
}

bool SocketServerThread::listen() {
  if (wake < 0) return false;
  sockaddr_in where;
  memset(&where, 0, sizeof where);
  where.sin_family = AF_INET;
  where.sin_port = htons(FX::FXushort(port));
  // The range is checked because the cast to 16 bits would turn 65537 into port 1. inet_pton takes
  // only a numeric IPv4 address, so a host name fails here.
  if (port < 1 || port > 65535 || inet_pton(AF_INET, address.text(), &where.sin_addr) != 1) return false;
  listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listening < 0) return false;
  const int on = 1;
  // Lets a restarted program bind again while old connections still linger in TIME_WAIT.
  setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // One connection is served at a time; the others of a burst wait in the
  // queue, which the kernel caps at its own limit.
  if (bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listening, SOMAXCONN) != 0) {
    close(listening);
    listening = -1;
    return false;
  }
  return true;
}

void SocketServerThread::finish() {
  // Cleared before the signals, so that whoever they wake sees it. Nothing reads the event counter
  // back, so later polls return at once too.
  running = false;
  if (wake >= 0) {
    const uint64_t one = 1;
    if (write(wake, &one, sizeof one) < 0) {
      // The descriptor is full of wake-ups already.
    }
  }
  // Under the mutex the broadcast cannot slip between the server thread's test of running and its
  // wait.
  wfg_m.lock();
  condition_for_gui.broadcast();
  wfg_m.unlock();
}

// Gives 1 when the descriptor is ready, 0 after the time-out and -1 on a stop or a failed poll; a
// stop wins over readiness. A time of -1 waits without limit.
int SocketServerThread::wait(int fd, short events, int milliseconds) const {
  pollfd watched[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
  for (;;) {
    const int ready = poll(watched, 2, milliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || watched[1].revents || !running) return -1;
    if (ready == 0) return 0;
    return 1;
  }
}

bool SocketServerThread::sendAll(int client, const char* data, size_t length) const {
  while (length > 0) {
    if (wait(client, POLLOUT, timeout * 1000) != 1) return false;
    // send may take only part of the data, so the loop moves on by what was sent. MSG_NOSIGNAL
    // turns a closed peer into an error instead of a SIGPIPE.
    const ssize_t sent = send(client, data, length, MSG_NOSIGNAL);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return false;
    data += sent;
    length -= size_t(sent);
  }
  return true;
}

FX::FXint SocketServerThread::run() {
  while (running && listening >= 0) {
    if (wait(listening, POLLIN, -1) != 1) break;
    const int client = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) continue;
    serve(client);
    close(client);
  }
  return 1;
}

void SocketServerThread::serve(int client) {
  const FX::FXString greeting = FX::FXStringFormat("[%s %s %s]\nInputs ends with <(CR)LF><(CR)LF>\n\n", vendorName.text(),
                                                   applicationName.text(), "2020.06.30");
  if (!sendAll(client, greeting.text(), size_t(greeting.length()))) return;
  const long long deadline = nowMilliseconds() + (long long)requestLimitSeconds * 1000;
  std::string request;
  std::vector<char> chunk(65536);
  for (;;) {
    const long long left = deadline - nowMilliseconds();
    if (left <= 0) return;
    // With a time-out of 5 and 2 seconds left the slice is 2000 ms, not 5000; silence then means
    // the deadline has passed, and the request is dropped.
    const int slice = int(left < timeout * 1000LL ? left : timeout * 1000LL);
    const int ready = wait(client, POLLIN, slice);
    if (ready < 0) return;
    // Silence for the time-out ends the request; the deadline drops it.
    if (ready == 0) {
      if (slice < timeout * 1000) return;
      break;
    }
    const ssize_t got = recv(client, chunk.data(), chunk.size(), 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return;
    // The client has closed its sending side; what came so far is the request.
    if (got == 0) break;
    if ((got == 1 && chunk[0] == '\n') || (got == 2 && chunk[0] == '\r' && chunk[1] == '\n')) break;
    // Tested before appending, so the request never grows past the limit.
    if (request.size() + size_t(got) > LARGEST_REQUEST) return;
    request.append(chunk.data(), size_t(got));
  }
  if (request.empty()) return;

  SocketIntegrationData data(request);
  // Locked before posting, so the GUI thread cannot report its answer before the wait begins. The
  // loop tests the flag again after each wake-up, as a condition may also wake without cause.
  wfg_m.lock();
  handOver->post(receiver, FXSEL(FX::SEL_IO_READ, message), &data);
  while (!data.answered && running) condition_for_gui.wait(wfg_m);
  const bool answered = data.answered;
  wfg_m.unlock();
  if (!answered) return;
  const std::string wire = data.encode(SocketIntegrationData::newBoundary());
  sendAll(client, wire.data(), wire.size());
}

}
}
}
