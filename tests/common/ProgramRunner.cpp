/*
 * Runs the built program as a child process in a throw-away prefix, collects its output and end
 * status, and plays the user at its windows through Xlib. run() empties the child's pipes on the
 * calling thread while a helper thread executes the caller's callback; runUntilWindowShows()
 * passes one that waits for the main window, answers boxes and sends SIGINT. The connections that
 * scan windows share one process-wide error handler, counted so that the first installs it and the
 * last puts the former one back.
 */
#include "ProgramRunner.h"
#include "OwnerRecord.h"
#include "TempEnvironment.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace KorvaneTest {

Installation::Installation() {
  prefixFolder = TempEnvironment::root() + "/installation";
  makeFolders(prefixFolder + "/bin");
  makeFolders(prefixFolder + "/etc");
  // KORVANE_BUILD_PREFIX has to expand to a string literal, since it is joined to its neighbours
  // by literal concatenation.
  symlink(KORVANE_BUILD_PREFIX "/bin/korvane", program().c_str());
  symlink(KORVANE_BUILD_PREFIX "/share", (prefixFolder + "/share").c_str());
}

// Swaps the link to the built data folder for a real folder whose entries are links, so that only
// dbpatch differs from the build. It works once per installation: on a second call share is a
// directory, unlink() fails and the result is false.
bool Installation::recordOwner() {
  const std::string share = prefixFolder + "/share";
  const std::string built = KORVANE_BUILD_PREFIX "/share/korvane/";
  // The link has to go first; otherwise the new entries would be created through it, in the
  // build's own data folder.
  if (unlink(share.c_str()) != 0 || !makeFolders(share + "/korvane") ||
      symlink(KORVANE_BUILD_PREFIX "/share/locale", (share + "/locale").c_str()) != 0) {
    return false;
  }
  if (DIR* dir = opendir(built.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == "dbpatch") continue;
      symlink((built + name).c_str(), (share + "/korvane/" + name).c_str());
    }
    closedir(dir);
  }
  // The qualified name is needed because a plain recordOwner would find this member function. The
  // owner is recorded only after the scripts were linked.
  return linkUpgradeScripts(share + "/korvane/dbpatch") && KorvaneTest::recordOwner(share + "/korvane/dbpatch");
}

namespace {

// Reads until the pipe is empty, at its end or failing. The descriptor must be non-blocking, or
// this would hang as long as the child is silent but keeps its end open.
void drain(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) { into.append(buffer, n); continue; }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

}

// Starts the child with both output streams on pipes and loops until it ends or the time is up.
// When the pipes can't be made, the result keeps its defaults, with exitCode -1.
ProgramResult Installation::run(const std::vector<std::string>& args, int timeoutSeconds,
                                const std::function<void(pid_t)>& whileRunning) const {
  ProgramResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  std::vector<std::string> argv{program()};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]); close(errPipe[0]); close(outPipe[1]); close(errPipe[1]);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    // Reached only when execv() failed. _exit() skips the exit handlers and stdio buffers
    // inherited from the test process; 127 is the shell's code for a command not found.
    _exit(127);
  }
  // With the parent's write ends closed, the pipes can report their end once the child's side is
  // gone.
  close(outPipe[1]);
  close(errPipe[1]);
  fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);

  std::thread helper;
  // On a thread of its own the callback may wait for windows while this thread keeps emptying the
  // pipes; a child facing a full pipe would stall.
  if (whileRunning) helper = std::thread([&] { whileRunning(pid); });

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    // The 50 ms limit lets the child's end and the deadline be checked even when nothing is
    // written.
    poll(fds, 2, 50);
    drain(outPipe[0], result.out);
    drain(errPipe[0], result.err);
    // This also reaps the child. Until then a finished process still answers kill(pid, 0), so the
    // loops in runUntilWindowShows() depend on it to notice the end.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      // Waits without a limit, as SIGKILL can't be caught. A timed-out child normally shows signal
      // SIGKILL and exitCode -1.
      waitpid(pid, &status, 0);
      break;
    }
  }
  // Picks up what the child wrote between the last drain and its end.
  drain(outPipe[0], result.out);
  drain(errPipe[0], result.err);
  close(outPipe[0]);
  close(errPipe[0]);
  // The helper uses pid and whileRunning by reference, so it must finish before this function
  // returns.
  if (helper.joinable()) helper.join();
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ProgramResult Installation::runUntilWindowShows(const std::vector<std::string>& args, bool& windowSeen) const {
  std::vector<std::string> answered;
  return runUntilWindowShows(args, windowSeen, DisplayUser::firstStartAnswers(), answered);
}

ProgramResult Installation::runUntilWindowShows(const std::vector<std::string>& args, bool& windowSeen,
                                                const std::vector<std::pair<std::string, std::string>>& answers,
                                                std::vector<std::string>& answered) const {
  windowSeen = false;
  // The limit of 300 s lies above the two waits of 120 s each in the callback, 240 s together.
  return run(args, 300, [&](pid_t pid) {
    DisplayUser user(answers);
    windowSeen = waitForWindow("Korvane - Számlázóprogram", 120);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // SIGINT sent before the program has a handler would simply kill it, so boxes are answered
    // until one is set, the process is gone or the deadline passes.
    while (!catchesSignal(pid, SIGINT) && kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
      if (!user.answerShownBoxes()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGINT);
    // The signal may bring up further boxes, such as the quit question, so answering goes on under
    // the same deadline. If that passes, run() ends the child at its own time-out.
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
      if (!user.answerShownBoxes()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // run() joins the helper before it returns, so the caller finds the list complete.
    answered = user.answered;
  });
}

namespace {

// The window's title as UTF-8 (the toolkit sets it in both name properties;
// the older one is Latin-1); false for a window without one.
bool windowTitle(Display* display, Window window, std::string& title) {
  Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 16384 bytes of title are read. A property of another
  // type falls through to the older name.
  if (XGetWindowProperty(display, window, utf8Name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
          Success && data && type == utf8) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return true;
  }
  if (data) XFree(data);
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  title = name;
  XFree(name);
  return true;
}

// IsViewable means that the window and all its ancestors are mapped. A window that has vanished
// gives false.
bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window of the program under test may go between the listing of the
// tree and the question about it; Xlib's own handler would end the test.
// The handler is the process's: it stays while any scanning connection is open.
XErrorHandler previousHandler = nullptr;
int scanningDisplays = 0;

int ignoreVanishedWindows(Display* display, XErrorEvent* error) {
  // Focus given to a window that went meanwhile fails as unviewable.
  if (error->error_code == BadWindow || (error->error_code == BadMatch && error->request_code == X_SetInputFocus)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

Display* openScanningDisplay() {
  Display* display = XOpenDisplay(nullptr);
  // The count rises only for a connection that opened, so closeScanningDisplay() must be called
  // just for those.
  if (display && scanningDisplays++ == 0) previousHandler = XSetErrorHandler(ignoreVanishedWindows);
  return display;
}

void closeScanningDisplay(Display* display) {
  // Closing comes before the handler is restored, because XCloseDisplay() still syncs with the
  // server and can deliver late errors.
  XCloseDisplay(display);
  if (--scanningDisplays == 0) XSetErrorHandler(previousHandler);
}

// Searches depth first and stops at the first viewable window whose title contains the text.
bool findTitled(Display* display, Window window, const std::string& title) {
  std::string name;
  if (windowTitle(display, window, name) && name.find(title) != std::string::npos && isViewable(display, window))
    return true;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; i++) found = findTitled(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}

bool waitForWindow(const std::string& title, int timeoutSeconds) {
  Display* display = openScanningDisplay();
  if (!display) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool found = false;
  while (!found && std::chrono::steady_clock::now() < deadline) {
    found = findTitled(display, DefaultRootWindow(display), title);
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  closeScanningDisplay(display);
  return found;
}

bool catchesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 7, "SigCgt:") != 0) continue;
    // Signal n is bit n-1 of the hexadecimal mask: with 4002 and SIGINT (2), shifting by 1 gives
    // 2001, whose lowest bit is set. For a process that is gone the file doesn't open and the
    // result is false.
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1;
  }
  return false;
}

namespace {

// Asks the program that owns `window` for the window manager's ping and
// waits for its answer: a program answers it once it has handled every
// event sent before, so a key pressed before has been taken. False when
// the window went first (or the program did not answer in time).
bool pinged(Display* display, Window window, long serial) {
  const Window root = DefaultRootWindow(display);
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = long(XInternAtom(display, "_NET_WM_PING", False));
  ping.xclient.data.l[1] = serial;
  ping.xclient.data.l[2] = long(window);
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &ping);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      // The answer is the same message with the root as its window. The serial keeps a late answer
      // to an earlier ping from counting.
      if (event.type == ClientMessage && event.xclient.window == root &&
          event.xclient.message_type == ping.xclient.message_type && event.xclient.data.l[0] == ping.xclient.data.l[0] &&
          event.xclient.data.l[1] == serial)
        return true;
    }
    if (!isViewable(display, window)) return false;
    // The short limit has the window checked again, and also covers events that the round trip in
    // isViewable() already moved into Xlib's queue, where poll() can't see them.
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, 50);
  }
  return false;
}

void collectTitled(Display* display, Window window, std::vector<std::pair<Window, std::string>>& into) {
  std::string name;
  if (windowTitle(display, window, name) && isViewable(display, window)) into.push_back({window, name});
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; i++) collectTitled(display, children[i], into);
  if (children) XFree(children);
}

}

DisplayUser::Answers DisplayUser::firstStartAnswers() {
  // Boxes are looked up by title, so this need not be the order in which they appear.
  return {{"Árfolyamok időszakos frissítése", "Escape"},
          {"Programfrissítés keresése", "Escape"},
          {"Beállítások: NAV E-Számla", "Escape"},
          {"Beállítás varázsló", "Return"},
          {"Tesztadatok létrehozása", "Escape"},
          {"Kilépés", "Return"}};
}

DisplayUser::DisplayUser(Answers answers) : answers(std::move(answers)), display(openScanningDisplay()) {
  // The program's answers to pings come to the root window.
  if (display) XSelectInput(static_cast<Display*>(display), DefaultRootWindow(static_cast<Display*>(display)), SubstructureNotifyMask);
}

DisplayUser::~DisplayUser() {
  if (display) closeScanningDisplay(static_cast<Display*>(display));
}

// Works on a snapshot of the titled windows and gives each matching one its key.
bool DisplayUser::answerShownBoxes() {
  Display* x = static_cast<Display*>(display);
  if (!x) return false;
  std::vector<std::pair<Window, std::string>> shown;
  collectTitled(x, DefaultRootWindow(x), shown);
  bool any = false;
  for (const auto& window : shown) {
    for (const auto& answer : answers) {
      if (window.second != answer.first) continue;
      // An answer given earlier in this pass may have closed this box too.
      if (!isViewable(x, window.first)) break;
      // A user clicks into the box, then types; the box has the focus
      // before the key reaches the server, which hands the program both in
      // that order.
      XRaiseWindow(x, window.first);
      XSetInputFocus(x, window.first, RevertToParent, CurrentTime);
      const KeyCode key = XKeysymToKeycode(x, XStringToKeysym(answer.second.c_str()));
      XTestFakeKeyEvent(x, key, True, CurrentTime);
      XTestFakeKeyEvent(x, key, False, CurrentTime);
      // The server has handled the focus change and both key events before the ping is sent.
      XSync(x, False);
      answered.push_back(window.second);
      any = true;
      // The box is looked for again only once the program took the key.
      pinged(x, window.first, ++pings);
      break;
    }
  }
  return any;
}

}
