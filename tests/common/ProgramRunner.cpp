#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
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
  symlink(KORVANE_BUILD_PREFIX "/bin/korvane", program().c_str());
  symlink(KORVANE_BUILD_PREFIX "/share", (prefixFolder + "/share").c_str());
}

namespace {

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
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);

  std::thread helper;
  if (whileRunning) helper = std::thread([&] { whileRunning(pid); });

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    poll(fds, 2, 50);
    drain(outPipe[0], result.out);
    drain(errPipe[0], result.err);
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  drain(outPipe[0], result.out);
  drain(errPipe[0], result.err);
  close(outPipe[0]);
  close(errPipe[0]);
  if (helper.joinable()) helper.join();
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ProgramResult Installation::runUntilWindowShows(const std::vector<std::string>& args, bool& windowSeen) const {
  windowSeen = false;
  return run(args, 60, [&](pid_t pid) {
    windowSeen = waitForWindow("Korvane", 30);
    kill(pid, SIGINT);
  });
}

namespace {

bool findTitled(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    bool match = std::strstr(name, title.c_str()) != nullptr;
    XFree(name);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      return true;
  }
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
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool found = false;
  while (!found && std::chrono::steady_clock::now() < deadline) {
    found = findTitled(display, DefaultRootWindow(display), title);
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  return found;
}

}
