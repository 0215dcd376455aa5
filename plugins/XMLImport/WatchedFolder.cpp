#include "WatchedFolder.h"

#include "SafeRename.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <string>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

namespace {

bool digits(const char* text, int count) {
  for (int i = 0; i < count; i++)
    if (!isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}

bool WatchedFolder::matches(const FX::FXString& path, const FX::FXString& location) {
  return !location.empty() && FX::FXPath::match(location, path, FILEMATCH_FILE_NAME | FILEMATCH_NOESCAPE);
}

FX::FXString WatchedFolder::stampedName(const FX::FXString& path, FX::FXTime when) {
  const time_t seconds = time_t(when);
  struct tm local;
  localtime_r(&seconds, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path + "." + stamp;
}

bool WatchedFolder::isStamped(const FX::FXString& name) {
  std::string text(name.text(), size_t(name.length()));
  // A "-N" after the stamp.
  const size_t dash = text.rfind('-');
  if (dash != std::string::npos && dash + 1 < text.size() && text.size() - dash - 1 < 7 &&
      digits(text.c_str() + dash + 1, int(text.size() - dash - 1)) && dash >= 16 && text[dash - 7] == '-')
    text.resize(dash);
  const size_t n = text.size();
  return n >= 16 && text[n - 16] == '.' && digits(text.c_str() + n - 15, 8) && text[n - 7] == '-' &&
         digits(text.c_str() + n - 6, 6);
}

FX::FXString WatchedFolder::stamp(const FX::FXString& path, FX::FXTime when) {
  const FX::FXString base = stampedName(path, when);
  for (int n = 1; n < 1000; n++) {
    const FX::FXString name = n == 1 ? base : base + "-" + FX::FXStringVal(n);
    if (FXExt::renameNoReplace(path, name)) return name;
    if (errno != EEXIST) return "";
  }
  return "";
}

std::vector<FX::FXString> WatchedFolder::leftUnread(const FX::FXString& folder, const FX::FXString& location) {
  std::vector<FX::FXString> names;
  DIR* dir = opendir(folder.text());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const FX::FXString path = FX::FXPath::absolute(folder, entry->d_name);
    struct stat info;
    if (lstat(path.text(), &info) == 0 && S_ISREG(info.st_mode) && matches(path, location) && !isStamped(entry->d_name))
      names.push_back(path);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const FX::FXString& a, const FX::FXString& b) { return compare(a, b) < 0; });
  return names;
}

}
}
}
