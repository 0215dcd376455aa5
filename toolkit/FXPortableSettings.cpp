/*
 * Moves registered settings between the toolkit's in-memory registry and disk, where they live in
 * one settings file found along a search list or in the registry's own per-user file. load() picks
 * the file, parses it into the registry and then calls readValue() on each setting; save() calls
 * writeValue() on each and ends in flush(), which does the disk work. An empty portableFile sends
 * the write to the per-user registry. The damaged flag, set by load(), makes the next write keep
 * the old file under another name first. Settings must be registered before load() to be read by
 * it.
 */
#include "FXPortableSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FXExt {

namespace {

// Reads settings text as the toolkit's INI grammar has it: blank lines, "#"
// and ";" comments, "[section]" lines, and "key=value" lines inside a
// section, a value in double quotes with the toolkit's escapes. A UTF-8
// byte-order mark at the start is read as nothing. A line it cannot read (a
// control character, a section line without its "]", an entry without a
// section, a key that is empty or holds a tab) is skipped, and so is every
// entry under a section line it could not read: its section is not known.
class SettingsText : private FX::FXSettings {
public:
  struct Entry {
    FX::FXString section;
    FX::FXString key;
    FX::FXString value;
  };
  std::vector<Entry> entries;
  std::vector<int> skipped;

  explicit SettingsText(std::string text) {
    static const char mark[] = "\xEF\xBB\xBF";
    // With the mark left in place, the first line would not begin with "[", so its section and the
    // entries below it would be lost.
    if (text.compare(0, 3, mark) == 0) text.erase(0, 3);
    bool inSection = false;
    FX::FXString section;
    size_t start = 0;
    // Lines count from 1. A final newline adds no empty line: for "a=1\n" the end is 3, start
    // becomes 4, the size of the text, and the loop stops.
    for (int line = 1; start < text.size(); line++) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string content = text.substr(start, end - start);
      start = end + 1;
      // Files with CRLF line ends lose the "\r" here; otherwise readLine() would reject every such
      // line for its control character.
      if (!content.empty() && content.back() == '\r') content.pop_back();
      if (!readLine(content, inSection, section)) skipped.push_back(line);
    }
  }

private:
  static bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

  // Returns false only for a line to be reported as skipped; blank lines and comments return true
  // without adding an entry. inSection and section carry over from one line to the next.
  bool readLine(std::string& content, bool& inSection, FX::FXString& section) {
    for (char c : content) {
      if (isControl(static_cast<unsigned char>(c))) return false;
    }
    size_t at = content.find_first_not_of(" \t");
    if (at == std::string::npos || content[at] == '#' || content[at] == ';') return true;
    if (content[at] == '[') {
      const size_t close = content.find(']', at);
      inSection = close != std::string::npos;
      if (inSection) section = FX::FXString(content.c_str() + at + 1, FX::FXint(close - at - 1));
      return inSection;
    }
    const size_t equals = content.find('=', at);
    // A tab counts only before the "=": with no tab, find() gives npos, which is larger than any
    // position.
    if (!inSection || equals == std::string::npos || equals == at || content.find('\t', at) < equals) return false;
    // Spaces before the "=" are not part of the key. In `key = "v"` the "=" is at 4, keyEnd is 2
    // and valueStart is 6, so the key is the three characters "key".
    const size_t keyEnd = content.find_last_not_of(' ', equals - 1);
    size_t valueStart = content.find_first_not_of(" \t", equals + 1);
    if (valueStart == std::string::npos) valueStart = content.size();
    FX::FXString value;
    if (valueStart < content.size() && content[valueStart] == '"') {
      value = dequote(&content[valueStart]);
    } else {
      const size_t valueEnd = content.find_last_not_of(" \t");
      value = FX::FXString(content.c_str() + valueStart, FX::FXint(valueEnd + 1 - valueStart));
    }
    entries.push_back(Entry{section, FX::FXString(content.c_str() + at, FX::FXint(keyEnd + 1 - at)), value});
    return true;
  }
};

// "3, 7, 12".
FX::FXString lineList(const std::vector<int>& lines) {
  FX::FXString list;
  for (size_t i = 0; i < lines.size(); i++) list.append(FX::FXStringFormat(i == 0 ? "%d" : ", %d", lines[i]));
  return list;
}

// Does not follow a symbolic link, so a link whose target is gone still counts as an existing
// entry.
bool entryExists(const FX::FXString& path) {
  struct stat info;
  return ::lstat(path.text(), &info) == 0;
}

// Follows symbolic links, so a link to a regular file qualifies and a dangling one does not.
bool isRegularFile(const FX::FXString& path) {
  struct stat info;
  return ::stat(path.text(), &info) == 0 && S_ISREG(info.st_mode);
}

// Does not follow links, so makePrivateFolder() leaves the mode of a linked folder's target alone.
bool isFolder(const FX::FXString& path) {
  struct stat info;
  return ::lstat(path.text(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isWritableFolder(const FX::FXString& path) {
  struct stat info;
  if (::stat(path.text(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return ((info.st_mode & S_IWUSR) && info.st_uid == ::geteuid()) ||
         ((info.st_mode & S_IWGRP) && info.st_gid == ::getegid()) || (info.st_mode & S_IWOTH);
}

// The file that writing through the path replaces: a symbolic link is kept and its target rewritten.
FX::FXString writeTarget(const FX::FXString& path) {
  // Renaming over the link itself would replace it with a plain file and leave its old target
  // stale.
  struct stat info;
  if (::lstat(path.text(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = ::realpath(path.text(), NULL);
  if (!resolved) return path;
  FX::FXString target(resolved);
  ::free(resolved);
  return target;
}

void syncFile(const FX::FXString& path) {
  int fd = ::open(path.text(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A folder of the per-user registry, made or narrowed to its owner alone.
void makePrivateFolder(const FX::FXString& path) {
  if (!entryExists(path)) ::mkdir(path.text(), 0700);
  else if (isFolder(path)) ::chmod(path.text(), 0700);
}

// An existing registry file narrowed before the toolkit rewrites it in place.
void makePrivateFile(const FX::FXString& path) {
  if (isRegularFile(path)) ::chmod(path.text(), 0600);
}

}

FXPortableGenericSetting::FXPortableGenericSetting(FXPortableSettings* store, const char* section, const char* key)
    : store(store), section(section), key(key) {
  // Only the pointer may be stored here: the derived part is not constructed yet, so the store
  // must not call the pure virtual methods.
  store->addSetting(this);
}

FXPortableSettings::FXPortableSettings(FX::FXApp* app, const FX::FXString& paths, const FX::FXString& fileName)
    : app(app), paths(paths), fileName(fileName), damaged(false) {
}

FXPortableSettings::~FXPortableSettings() {
}

void FXPortableSettings::setPaths(const FX::FXString& paths) {
  this->paths = paths;
}

void FXPortableSettings::addSetting(FXPortableGenericSetting* setting) {
  settings.append(setting);
}

bool FXPortableSettings::isPortable() const {
  return !portableFile.empty();
}

const FX::FXString& FXPortableSettings::getPortableFile() const {
  return portableFile;
}

FX::FXApp* FXPortableSettings::getApp() const {
  return app;
}

void FXPortableSettings::setModified(bool modified) {
  app->reg().setModified(modified);
}

void FXPortableSettings::load() {
  portableFile = FX::FXString();
  damaged = false;
  skipped.clear();
  // The first folder that holds the file or could hold it wins. With "/a:/b", where /a is
  // read-only and has no such file and /b is writable, the result is in /b. An empty piece ends
  // the search; if nothing was found by then, portableFile stays empty and the per-user registry
  // is used.
  for (FX::FXint i = 0;; i++) {
    FX::FXString folder = paths.section(':', i);
    if (folder.empty()) break;
    FX::FXString candidate = folder + "/" + fileName;
    if (isRegularFile(candidate)) {
      portableFile = candidate;
      damaged = !readSettingsFile(candidate) || !skipped.empty();
      break;
    }
    if (isWritableFolder(folder)) {
      portableFile = candidate;
      if (entryExists(candidate)) {
        fxwarning("FXPortableSettings::load: %s is not a regular file; the defaults are used\n", candidate.text());
      }
      break;
    }
  }
  // Runs whichever source was chosen, and after the file's entries are in the registry.
  for (FX::FXint i = 0; i < settings.no(); i++) settings[i]->readValue();
}

bool FXPortableSettings::readSettingsFile(const FX::FXString& path) {
  FX::FXFile file;
  if (!file.open(path, FX::FXIO::Reading)) {
    fxwarning("FXPortableSettings::load: cannot read %s (%s); the defaults are used\n", path.text(), ::strerror(errno));
    return false;
  }
  std::string text;
  char buffer[4096];
  FX::FXival count;
  while ((count = file.readBlock(buffer, sizeof buffer)) > 0) text.append(buffer, size_t(count));
  file.close();
  // Zero is the end of the file, a negative count a read error; text read up to an error is
  // dropped, not half applied.
  if (count < 0) {
    fxwarning("FXPortableSettings::load: cannot read %s; the defaults are used\n", path.text());
    return false;
  }
  const SettingsText read(text);
  // An empty file, or one of comments alone, has no skipped lines either and so passes as read
  // whole.
  if (read.entries.empty() && !read.skipped.empty()) {
    fxwarning("FXPortableSettings::load: %s holds no setting that can be read (line %s); the defaults are used\n",
              path.text(), lineList(read.skipped).text());
    return false;
  }
  // As the toolkit's own parsing: the entries are marked, to be written back, and nothing counts as changed yet.
  const bool modified = app->reg().isModified();
  for (const SettingsText::Entry& entry : read.entries)
    app->reg().writeStringEntry(entry.section.text(), entry.key.text(), entry.value.text());
  app->reg().setModified(modified);
  if (!read.skipped.empty()) {
    skipped = read.skipped;
    // The name is chosen now so that keptAs() can report it before anything is written.
    aside = freeAsideName();
    fxwarning("FXPortableSettings::load: %s: line %s cannot be read and is skipped; the file as it was is kept as %s "
              "before it is written\n",
              path.text(), lineList(skipped).text(), aside.text());
  }
  return true;
}

bool FXPortableSettings::save() {
  for (FX::FXint i = 0; i < settings.no(); i++) settings[i]->writeValue();
  return flush();
}

bool FXPortableSettings::flush() {
  bool written;
  // When the old file cannot be kept aside, the write is not attempted and that file stays as it
  // was.
  if (isPortable()) written = (!damaged || keepFileAside()) && writeSettingsFile();
  else written = writeRegistry();
  // Cleared on either outcome; the caller learns of a failure from the return value.
  app->reg().setModified(false);
  return written;
}

FX::FXString FXPortableSettings::freeAsideName() const {
  FX::FXString name = portableFile + ".damaged";
  // Tries "x.damaged", then "x.damaged.1", "x.damaged.2" and so on until a name is free, so
  // earlier kept files are not overwritten.
  for (int n = 1; entryExists(name); n++) name = FX::FXStringFormat("%s.damaged.%d", portableFile.text(), n);
  return name;
}

bool FXPortableSettings::keepFileAside() {
  if (entryExists(portableFile)) {
    // The name announced at load is used unless something has taken it since.
    if (aside.empty() || entryExists(aside)) aside = freeAsideName();
    // A second name for the file as it was; a copy where the file system has none.
    const FX::FXString original = writeTarget(portableFile);
    // A hard link is enough because writeSettingsFile() renames a new file over the old name: the
    // old contents live on under the aside name. Rewriting the file in place would change both.
    if (::link(original.text(), aside.text()) != 0 && !FX::FXFile::copy(original, aside)) {
      fxwarning("FXPortableSettings::save: cannot keep the settings file %s as %s (%s); it is left as it is\n",
                portableFile.text(), aside.text(), ::strerror(errno));
      ::unlink(aside.text());
      return false;
    }
    fxwarning("FXPortableSettings::save: the settings file %s as it was is kept as %s\n", portableFile.text(), aside.text());
  }
  // One kept copy per load is enough; later writes replace a file this store wrote itself.
  damaged = false;
  return true;
}

bool FXPortableSettings::writeSettingsFile() {
  // A folder or a dangling link at this path is refused here, before a temporary file is made.
  if (entryExists(portableFile) && !isRegularFile(portableFile)) {
    fxwarning("FXPortableSettings::save: %s is not a regular file; the settings are not saved\n", portableFile.text());
    return false;
  }
  FX::FXString target = writeTarget(portableFile);
  // Written beside the file and renamed over it, so that it is never left half-written.
  FX::FXString temporary = target + ".XXXXXX";
  // mkstemp() replaces the X's in the string's own buffer and creates the file with mode 0600,
  // which keeps the settings private to their owner. It lies in the target's folder because
  // rename() cannot cross file systems.
  int fd = ::mkstemp(&temporary[0]);
  if (fd < 0) {
    fxwarning("FXPortableSettings::save: cannot write %s (%s)\n", target.text(), ::strerror(errno));
    return false;
  }
  ::close(fd);
  if (!app->reg().unparseFile(temporary)) {
    fxwarning("FXPortableSettings::save: cannot write %s\n", target.text());
    ::unlink(temporary.text());
    return false;
  }
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // an incomplete file.
  syncFile(temporary);
  if (::rename(temporary.text(), target.text()) != 0) {
    fxwarning("FXPortableSettings::save: cannot write %s (%s)\n", target.text(), ::strerror(errno));
    ::unlink(temporary.text());
    return false;
  }
  return true;
}

bool FXPortableSettings::writeRegistry() {
  // The registry may hold credentials: its folders and file are private to the user.
  mode_t previousMask = ::umask(077);
  // The path built here must match the one the toolkit writes, ~/.foxrc/vendor/application, or
  // without the vendor level when that name is empty.
  FX::FXString folder = FX::FXSystem::getHomeDirectory() + "/.foxrc";
  makePrivateFolder(folder);
  FX::FXString file = folder;
  if (!app->getVendorName().empty()) {
    file += "/" + app->getVendorName();
    makePrivateFolder(file);
  }
  file += "/" + app->reg().getAppKey();
  // The umask affects only files being created, so an existing file needs its mode changed
  // explicitly.
  makePrivateFile(file);
  // The toolkit's write() does nothing while the registry is unmodified, so the flag is set to
  // force it.
  app->reg().setModified(true);
  bool written = app->reg().write();
  ::umask(previousMask);
  if (!written) fxwarning("FXPortableSettings::save: cannot write the per-user registry under %s\n", folder.text());
  return written;
}

}
