#ifndef KORVANE_PLUGIN_XMLIMPORT_WATCHEDFOLDER_H
#define KORVANE_PLUGIN_XMLIMPORT_WATCHEDFOLDER_H

#include <fx.h>

#include <vector>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

// The rules of the watched folder: which files it reads and the time-stamped
// names that mark a file as read.
class WatchedFolder {
public:
  // Whether `path` matches `location` as a wildcard pattern: no wildcard
  // matches "/", a backslash is an ordinary character.
  static bool matches(const FX::FXString& path, const FX::FXString& location);
  // `path`, ".", and the local time of `when` as "%Y%m%d-%H%M%S".
  static FX::FXString stampedName(const FX::FXString& path, FX::FXTime when);
  // Whether a file name ends as stampedName makes it end (a "-2", "-3" ...
  // after the stamp too).
  static bool isStamped(const FX::FXString& name);
  // Gives the file its time-stamped name, never replacing a file: a taken
  // name gets "-2", "-3" ...; the new path, "" when the file could not be renamed.
  static FX::FXString stamp(const FX::FXString& path, FX::FXTime when);
  // The regular files of `folder` (no link) that match `location` and carry
  // no stamp, in name order.
  static std::vector<FX::FXString> leftUnread(const FX::FXString& folder, const FX::FXString& location);
};

}
}
}

#endif
