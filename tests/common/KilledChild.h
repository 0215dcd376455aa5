#ifndef KORVANE_TEST_KILLEDCHILD_H
#define KORVANE_TEST_KILLEDCHILD_H

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvaneTest {

// A child process killed where its work stops. The child runs `work` with
// the write end of a pipe: it writes one byte per step it finished and
// `stopped` where it waits to be killed (it ends with _exit, never returns
// into the test). The parent counts the steps until `stopped` comes, then
// kills the child with SIGKILL and reaps it.
struct KilledChild {
  bool stopped = false;  // the child reached its point
  int steps = 0;         // bytes before it
  bool killed = false;   // the child ended by the signal

  KilledChild(const std::function<void(int)>& work, char stoppedMark) {
    int ends[2];
    if (pipe(ends) != 0) return;
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
      close(ends[0]);
      work(ends[1]);
      _exit(2);
    }
    close(ends[1]);
    char mark = 0;
    while (read(ends[0], &mark, 1) == 1 && mark != stoppedMark) steps++;
    stopped = mark == stoppedMark;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ends[0]);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
};

}

#endif
