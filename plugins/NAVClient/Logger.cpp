/*
 * Appends time-stamped entries to a private log file, with a mutex keeping entries from different
 * threads apart. A null file pointer, left by the constructor when the path is empty or the file
 * can't be opened with the wanted rights, makes send() do nothing.
 */
#include "Logger.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvane {
namespace NAV {

Logger::Logger(const FX::FXString& path) : file(nullptr) {
  if (path.empty()) return;
  // The mode given here applies only when the file is created, so an existing one needs the fchmod
  // below.
  int fd = ::open(path.text(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // A log made earlier with wider rights is narrowed, or not used at all.
  if (::fchmod(fd, 0600) != 0) {
    ::close(fd);
    return;
  }
  file = new FX::FXFile(fd, FX::FXIO::ReadWrite | FX::FXIO::Append);
}

Logger::~Logger() {
  if (file) file->close();
  delete file;
}

void Logger::send(const FX::FXString& text) {
  FX::FXMutexLock guard(lock);
  if (!file) return;
  std::time_t now = std::time(nullptr);
  std::tm local;
  char stamp[64] = "";
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%FT%X", &local);
  FX::FXString entry = FX::FXString("\n") + stamp + " " + text;
  const FX::FXchar* next = entry.text();
  FX::FXival left = entry.length();
  // A write may take fewer bytes than asked: if 60 of 100 are written, the next round sends the
  // remaining 40. An error drops the rest of the entry.
  while (left > 0) {
    FX::FXival written = file->writeBlock(next, left);
    if (written <= 0) break;
    next += written;
    left -= written;
  }
  file->flush();
}

}
}
