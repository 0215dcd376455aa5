#include "FXDetachedProcess.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace FXExt {

bool startDetached(const FX::FXString& program, const FX::FXArray<FX::FXString>& arguments) {
  if (program.empty()) return false;
  // Everything the new process needs is prepared before the fork: between
  // fork and exec only async-signal-safe calls run.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.text()));
  for (FX::FXint i = 0; i < arguments.no(); i++) argv.push_back(const_cast<char*>(arguments[i].text()));
  argv.push_back(nullptr);
  rlimit limit;
  const int highestDescriptor = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? int(limit.rlim_cur) : 65536;

  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The intermediate process exits at once, so the program is adopted by
    // init, which reaps it.
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      for (int fd = 3; fd < highestDescriptor; fd++) close(fd);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}
