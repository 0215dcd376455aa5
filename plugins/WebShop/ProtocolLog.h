#ifndef KORVANE_PLUGIN_WEBSHOP_PROTOCOLLOG_H
#define KORVANE_PLUGIN_WEBSHOP_PROTOCOLLOG_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

// The session's protocol log: entries of tagged lines, the file the owner's
// alone (0600, an older wider one narrowed). A file that cannot be had so
// leaves the log off, silently. Entries from several threads never interleave.
class ProtocolLog {
public:
  ProtocolLog();
  ~ProtocolLog();
  ProtocolLog(const ProtocolLog&) = delete;
  ProtocolLog& operator=(const ProtocolLog&) = delete;

  // Closes the open file and opens the one at `path`; false (and no log)
  // when it cannot be opened. An empty path only closes.
  bool open(const FX::FXString& path);
  bool isOpen() const { return fd >= 0; }
  // An empty tag writes one empty line; otherwise each line of the text
  // after "[time] [pid] [tag] ", the later ones after a tab.
  void write(const FX::FXString& tag, const FX::FXString& text);
  // One line as it stands, line feed added.
  void line(const FX::FXString& text);

  // The entry as it is written, at `when` (seconds since 1970, local time).
  static FX::FXString entry(const FX::FXString& tag, const FX::FXString& text, FX::FXlong when);

private:
  void append(const FX::FXString& text);
  void close();

  int fd;
  FX::FXMutex lock;
};

}
}
}

#endif
