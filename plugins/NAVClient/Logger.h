#ifndef KORVANE_NAV_LOGGER_H
#define KORVANE_NAV_LOGGER_H

#include <fx.h>

namespace Korvane {
namespace NAV {

// The request log: one entry per send, each a line break, the local time and
// the text. The file is the owner's alone (0600); when it cannot be had so,
// nothing is logged and nothing is reported.
class Logger {
public:
  explicit Logger(const FX::FXString& path);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  bool isLogging() const { return file != nullptr; }
  // Safe from several threads; an entry is written whole.
  void send(const FX::FXString& text);

private:
  FX::FXFile* file;
  FX::FXMutex lock;
};

}
}

#endif
