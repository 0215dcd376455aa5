#include "SafeRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace FXExt {

bool renameNoReplace(const FX::FXString& from, const FX::FXString& to) {
  if (renameat2(AT_FDCWD, from.text(), AT_FDCWD, to.text(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a new link fails where the name is taken.
  if (link(from.text(), to.text()) != 0) return false;
  unlink(from.text());
  return true;
}

}
