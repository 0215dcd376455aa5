/*
 * Appends tagged entries to a log file shared by several threads. write formats a whole entry
 * first and passes it to append, which holds the lock for the full output, so entries stay in one
 * piece. A descriptor of -1 means the log is off, and writing is then a silent no-op.
 */
#include "ProtocolLog.h"

#include "FXStringIterator.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

ProtocolLog::ProtocolLog() : fd(-1) {}

ProtocolLog::~ProtocolLog() { close(); }

void ProtocolLog::close() {
  FX::FXMutexLock guard(lock);
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool ProtocolLog::open(const FX::FXString& path) {
  // close() takes the lock itself, so the lock is acquired here only later, for storing the new
  // descriptor.
  close();
  if (path.empty()) return false;
  int opened = ::open(path.text(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (opened < 0) return false;
  // A log made earlier with wider rights is narrowed, or not used at all.
  if (::fchmod(opened, 0600) != 0) {
    ::close(opened);
    return false;
  }
  FX::FXMutexLock guard(lock);
  fd = opened;
  return true;
}

FX::FXString ProtocolLog::entry(const FX::FXString& tag, const FX::FXString& text, FX::FXlong when) {
  if (tag.empty()) return "\n";
  std::time_t seconds = static_cast<std::time_t>(when);
  std::tm local;
  char stamp[32] = "";
  if (localtime_r(&seconds, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  FX::FXString prefix;
  prefix.format("[%s] [%d] [%s] ", stamp, static_cast<int>(::getpid()), tag.text());
  FX::FXString result;
  bool first = true;
  // The prefix is repeated on each line, so the text "a\nb" gives one prefixed line "a" and a
  // second one with a tab before "b".
  for (FXExt::FXStringIterator it(text, '\n', 0); it.hasNext(); ++it) {
    result += prefix;
    if (!first) result += "\t";
    result += it.get();
    result += "\n";
    first = false;
  }
  // A text that yields no lines still leaves its prefix in the log.
  if (first) result = prefix + "\n";
  return result;
}

void ProtocolLog::write(const FX::FXString& tag, const FX::FXString& text) {
  append(entry(tag, text, static_cast<FX::FXlong>(std::time(nullptr))));
}

void ProtocolLog::line(const FX::FXString& text) { append(text + "\n"); }

void ProtocolLog::append(const FX::FXString& text) {
  FX::FXMutexLock guard(lock);
  if (fd < 0) return;
  const FX::FXchar* next = text.text();
  FX::FXival left = text.length();
  while (left > 0) {
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped; an error
    // or a zero result drops the rest of the entry.
    ssize_t written = ::write(fd, next, static_cast<size_t>(left));
    if (written <= 0) break;
    next += written;
    left -= written;
  }
}

}
}
}
