#ifndef FXFSMONITOR_H
#define FXFSMONITOR_H

#include <fx.h>

#include <atomic>

namespace FXExt {

class FXGUIHandOver;

// Watches one folder and tells the GUI thread of every file created or
// written there: each one's absolute path, as a new FX::FXString that the
// receiver deletes, reaches the target of the caller's signal as SEL_IO_READ
// with the signal's message id, one message per file in the order they
// happened. Build, stop and destroy it on the GUI thread.
class FXFSMonitor {
public:
  // Files whose writing was finished (closed after writing), files or
  // folders created, and files or folders moved or renamed into the folder.
  enum { CLOSED_AFTER_WRITE = 1, CREATED = 2, MOVED_IN = 4 };

  // Starts watching at once; a path that is no folder is never reported.
  // The signal stays the caller's and only names the receiver.
  FXFSMonitor(FX::FXApp* app, const FX::FXString& path, FX::FXuint flags, FX::FXGUISignal* signal);
  virtual ~FXFSMonitor();
  FXFSMonitor(const FXFSMonitor&) = delete;
  FXFSMonitor& operator=(const FXFSMonitor&) = delete;

  // Watches again after a stop.
  virtual void start();
  virtual bool running() const;
  // Wakes the watching thread and waits for it to end.
  virtual void stop();

protected:
  FXFSMonitor(FX::FXApp* app, const FX::FXString& path, FX::FXGUISignal* signal);

  FX::FXApp* app;
  FX::FXString path;
  FX::FXGUISignal* signal;

private:
  FXFSMonitor* implementation = nullptr;
};

// The watcher over Linux inotify, on a thread of its own that a stop wakes
// through an event descriptor polled beside the inotify one.
class FXFSMonitorInotify : public FXFSMonitor, public FX::FXThread {
public:
  FXFSMonitorInotify(FX::FXApp* app, const FX::FXString& path, FX::FXuint flags, FX::FXGUISignal* signal);
  ~FXFSMonitorInotify() override;

  void start() override;
  bool running() const override;
  void stop() override;

protected:
  FX::FXint run() override;

private:
  // Hands the paths of every named event of one read to the GUI thread.
  void report(const char* events, long length);

  FXGUIHandOver* handOver;
  std::atomic<bool> keepRunning{true};
  std::atomic<bool> watching{false};
  int inotifyDescriptor = -1;
  int watchDescriptor = -1;
  int wakeDescriptor = -1;
};

}

#endif
