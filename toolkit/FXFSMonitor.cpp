/*
 * Watches a folder on a separate thread and passes the paths of its events to the GUI thread. The
 * public class forwards to an inotify implementation, whose thread waits on the inotify and wake
 * descriptors together. Atomic flags carry the state between the threads, and paths travel as heap
 * strings through the hand-over object.
 */
#include "FXFSMonitor.h"

#include "FXGUIHandOver.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace FXExt {

FXFSMonitor::FXFSMonitor(FX::FXApp* app, const FX::FXString& path, FX::FXuint flags, FX::FXGUISignal* signal)
    : app(app), path(path), signal(signal), implementation(new FXFSMonitorInotify(app, path, flags, signal)) {}

// Used by the implementation class. It leaves the inner pointer null, so a subclass must override
// start, running and stop, which would otherwise dereference it.
FXFSMonitor::FXFSMonitor(FX::FXApp* app, const FX::FXString& path, FX::FXGUISignal* signal)
    : app(app), path(path), signal(signal) {}

FXFSMonitor::~FXFSMonitor() { delete implementation; }

void FXFSMonitor::start() { implementation->start(); }

bool FXFSMonitor::running() const { return implementation->running(); }

void FXFSMonitor::stop() { implementation->stop(); }

FXFSMonitorInotify::FXFSMonitorInotify(FX::FXApp* app, const FX::FXString& path, FX::FXuint flags,
                                       FX::FXGUISignal* signal)
    : FXFSMonitor(app, path, signal), handOver(new FXGUIHandOver(app)) {
  // Non-blocking, so that start can drain it even when no wake is pending.
  wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FX::FXStat::isDirectory(path) && wakeDescriptor >= 0) {
    inotifyDescriptor = inotify_init1(IN_CLOEXEC);
    uint32_t mask = 0;
    if (flags & CLOSED_AFTER_WRITE) mask |= IN_CLOSE_WRITE;
    if (flags & CREATED) mask |= IN_CREATE;
    if (flags & MOVED_IN) mask |= IN_MOVED_TO;
    if (inotifyDescriptor >= 0 && mask) watchDescriptor = inotify_add_watch(inotifyDescriptor, path.text(), mask);
  }
  start();
}

FXFSMonitorInotify::~FXFSMonitorInotify() {
  // The thread must have ended before its descriptors are closed and the undelivered strings are
  // collected.
  stop();
  if (watchDescriptor >= 0) inotify_rm_watch(inotifyDescriptor, watchDescriptor);
  if (inotifyDescriptor >= 0) close(inotifyDescriptor);
  if (wakeDescriptor >= 0) close(wakeDescriptor);
  for (void* undelivered : handOver->takeUndelivered()) delete static_cast<FX::FXString*>(undelivered);
  delete handOver;
}

void FXFSMonitorInotify::start() {
  if (watching) return;
  // A thread that ended by itself is joined before the next one starts.
  join();
  uint64_t pending;
  // Clears the wake left by an earlier stop, which would end the new thread at its first poll.
  if (wakeDescriptor >= 0) (void)!read(wakeDescriptor, &pending, sizeof(pending));
  keepRunning = true;
  // Set before the thread starts, so that it cannot overwrite the false set by a thread that ends
  // at once.
  watching = true;
  if (!FX::FXThread::start()) watching = false;
}

bool FXFSMonitorInotify::running() const { return watching; }

void FXFSMonitorInotify::stop() {
  keepRunning = false;
  if (wakeDescriptor >= 0) {
    const uint64_t one = 1;
    (void)!write(wakeDescriptor, &one, sizeof(one));
  }
  join();
  watching = false;
}

FX::FXint FXFSMonitorInotify::run() {
  // Aligned because report reads the event headers in place.
  alignas(inotify_event) char events[32768];
  while (keepRunning && watchDescriptor >= 0) {
    pollfd watched[2] = {{inotifyDescriptor, POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Checked before the events, so a stop wins over unread ones.
    if (watched[1].revents || !keepRunning) break;
    if (!(watched[0].revents & POLLIN)) break;
    const long length = read(inotifyDescriptor, events, sizeof(events));
    if (length <= 0) break;
    report(events, length);
  }
  watching = false;
  return 0;
}

void FXFSMonitorInotify::report(const char* events, long length) {
  for (long at = 0; at + long(sizeof(inotify_event)) <= length;) {
    const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
    // Records vary in length: a 16-byte header with a 16-byte name field advances by 32. Stepping
    // here lets the skip below move on too.
    at += sizeof(inotify_event) + event->len;
    if (event->len == 0 || event->name[0] == '\0' || event->mask == 0) continue;
    if (signal && signal->getTarget())
      handOver->post(signal->getTarget(), FXSEL(FX::SEL_IO_READ, signal->getSelector()),
                     new FX::FXString(FX::FXPath::absolute(path, event->name)));
  }
}

}
