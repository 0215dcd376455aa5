/*
 * Keeps a record of the process using a database in a file, and loads the record that is already
 * there. lock() is the entry: without a file it fills the fields from the running process and
 * writes them, otherwise it reads them. From then on `pid` alone decides whether the lock counts
 * as this process's own.
 */
#include "DBLockInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

DBLockInfo::DBLockInfo() : host("unknown"), user("unknown"), pid(0) {}

DBLockInfo::~DBLockInfo() {}

namespace {

// The highest byte goes first on every machine, as readInt() expects: 1000 becomes 00 00 03 e8.
void putInt(std::string& out, FX::FXuint value) {
  out.push_back(char((value >> 24) & 0xff));
  out.push_back(char((value >> 16) & 0xff));
  out.push_back(char((value >> 8) & 0xff));
  out.push_back(char(value & 0xff));
}

void putString(std::string& out, const FX::FXString& text) {
  putInt(out, FX::FXuint(text.length()));
  out.append(text.text(), text.length());
}

// Reads a lock file field by field; a field that does not fit in the file is
// not read, and nor is anything after it.
class LockFileReader {
  int fd;
  // Bytes not yet read, counted down from the size given at the start; no field may claim more.
  off_t left;
  bool good;

  bool readBytes(void* target, off_t count) {
    // The assignment is meant: it records the failure, so every later read fails too.
    if (!good || count > left) return good = false;
    char* into = static_cast<char*>(target);
    while (count > 0) {
      // read() may deliver less than asked, so the loop goes on until the count is met; end of
      // file before that is a failure.
      ssize_t got = ::read(fd, into, size_t(count));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return good = false;
      into += got;
      count -= got;
      left -= got;
    }
    return true;
  }

public:
  LockFileReader(int fd, off_t size) : fd(fd), left(size), good(true) {}

  bool readInt(FX::FXuint& value) {
    unsigned char bytes[4];
    if (!readBytes(bytes, 4)) return false;
    value = (FX::FXuint(bytes[0]) << 24) | (FX::FXuint(bytes[1]) << 16) | (FX::FXuint(bytes[2]) << 8) | bytes[3];
    return true;
  }

  bool readString(FX::FXString& value) {
    FX::FXuint length;
    if (!readInt(length)) return false;
    FX::FXint signedLength = FX::FXint(length);
    // Checked before the string is sized, so a damaged length cannot demand a huge buffer: ff ff
    // ff ff turns into -1, and 500 with 20 bytes left is refused.
    if (signedLength < 0 || signedLength > left) return good = false;
    FX::FXString text;
    text.length(signedLength);
    if (signedLength > 0 && !readBytes(&text[0], signedLength)) return false;
    value = text;
    return true;
  }
};

}

SqliteLockInfo::SqliteLockInfo() {}

bool SqliteLockInfo::isLockedByOther() const { return pid != FX::FXuint(getpid()); }

void SqliteLockInfo::lock(const FX::FXString& path, unsigned char takeOver) {
  lockPath = path;
  struct stat st;
  // lstat() looks at a symbolic link itself, so a link is no regular file and is neither read nor
  // removed.
  if (lstat(lockPath.text(), &st) != 0) {
    detect();
    writeLockFile();
  } else if (S_ISREG(st.st_mode)) {
    if (!takeOver) {
      readFromFile();
    } else {
      ::unlink(lockPath.text());
      // With takeOver now 0 this ends after one more pass: it writes a new file, or reads the old
      // one if it could not be removed.
      lock(path, 0);
    }
  }
}

void SqliteLockInfo::detect() {
  char name[99];
  if (gethostname(name, sizeof name) == 0) {
    // A name that was cut short may come without its terminator.
    name[sizeof name - 1] = '\0';
    host = name;
  }
  user = FX::FXSystem::currentUserName();
  pid = FX::FXuint(getpid());
}

bool SqliteLockInfo::writeLockFile() const {
  std::string content;
  putInt(content, pid);
  putString(content, user);
  putString(content, host);
  int fd = ::open(lockPath.text(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* from = content.data();
  size_t count = content.size();
  bool ok = true;
  while (count > 0) {
    ssize_t written = ::write(fd, from, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    from += written;
    count -= size_t(written);
  }
  // The file is closed even after a failed write, and a failing close counts as a failure too.
  return ::close(fd) == 0 && ok;
}

void SqliteLockInfo::readFromFile() {
  int fd = ::open(lockPath.text(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    LockFileReader reader(fd, st.st_size);
    // The order must match writeLockFile(). Reading stops at the first bad field, and the fields
    // not reached keep their earlier values.
    if (reader.readInt(pid) && reader.readString(user)) reader.readString(host);
  }
  ::close(fd);
}

SqliteLockInfo::~SqliteLockInfo() {
  if (!lockPath.empty() && pid == FX::FXuint(getpid())) ::unlink(lockPath.text());
}
