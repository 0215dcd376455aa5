#include "PrivateDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvaneTest {

std::string PrivateDisplay::screen = "1280x1024x24";

PrivateDisplay::PrivateDisplay() {
  const char* previous = getenv("DISPLAY");
  hadPrevious = previous != nullptr;
  if (previous) previousDisplay = previous;
  int fds[2];
  if (pipe(fds) != 0) return;
  server = fork();
  if (server == 0) {
    // The server ends with the test process, even one that aborts (a death
    // test's child), and holds none of its descriptors open.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) { dup2(devnull, 1); dup2(devnull, 2); }
    if (fds[1] != 3) {
      dup2(fds[1], 3);
      fds[1] = 3;
    }
    for (int fd = 4; fd < 1024; fd++) close(fd);
    if (devnull > 3) close(devnull);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  // The server writes its number once it takes clients, or closes the pipe
  // when it fails; on a loaded machine that may take a while.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 120000) > 0) {
    char c;
    ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) displayName = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  if (hadPrevious) setenv("DISPLAY", previousDisplay.c_str(), 1);
  else unsetenv("DISPLAY");
}

void PrivateDisplay::use() const {
  if (ok()) setenv("DISPLAY", displayName.c_str(), 1);
}

}
