#include "FXPortableSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FXExt {

namespace {

// Checks settings text line by line, as it is read, against the toolkit's INI
// grammar: blank lines, "#" and ";" comments, "[section]" lines and
// "key=value" lines inside a section. NUL bytes are never valid.
class SettingsTextChecker {
  enum State { LineStart, Ignoring, InSectionName, InKey };

  State state = LineStart;
  bool inSection = false;
  bool valid = true;
  int line = 1;

  void fail() { valid = false; }

public:
  void feed(const char* data, FX::FXival count) {
    for (FX::FXival i = 0; i < count && valid; i++) take(static_cast<unsigned char>(data[i]));
  }

  void take(unsigned char c) {
    if (c == '\0') return fail();
    if (c == '\n') {
      if (state == InSectionName || state == InKey) return fail();
      state = LineStart;
      line++;
      return;
    }
    switch (state) {
    case LineStart:
      if (c == ' ' || c == '\t' || c == '\r') return;
      if (c == '#' || c == ';') state = Ignoring;
      else if (c == '[') state = InSectionName;
      else if (c == '=' || c < 0x20 || !inSection) fail();
      else state = InKey;
      return;
    case InSectionName:
      if (c == ']') {
        inSection = true;
        state = Ignoring;
      }
      return;
    case InKey:
      if (c == '=') state = Ignoring;
      else if (c < 0x20) fail();
      return;
    case Ignoring:
      return;
    }
  }

  bool finish() {
    if (state == InSectionName || state == InKey) fail();
    return valid;
  }

  int failedLine() const { return line; }
};

bool entryExists(const FX::FXString& path) {
  struct stat info;
  return ::lstat(path.text(), &info) == 0;
}

bool isRegularFile(const FX::FXString& path) {
  struct stat info;
  return ::stat(path.text(), &info) == 0 && S_ISREG(info.st_mode);
}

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
  for (FX::FXint i = 0;; i++) {
    FX::FXString folder = paths.section(':', i);
    if (folder.empty()) break;
    FX::FXString candidate = folder + "/" + fileName;
    if (isRegularFile(candidate)) {
      portableFile = candidate;
      damaged = !readSettingsFile(candidate);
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
  for (FX::FXint i = 0; i < settings.no(); i++) settings[i]->readValue();
}

bool FXPortableSettings::readSettingsFile(const FX::FXString& path) {
  FX::FXFile file;
  if (!file.open(path, FX::FXIO::Reading)) {
    fxwarning("FXPortableSettings::load: cannot read %s (%s); the defaults are used\n", path.text(), ::strerror(errno));
    return false;
  }
  SettingsTextChecker checker;
  char buffer[4096];
  FX::FXival count;
  while ((count = file.readBlock(buffer, sizeof buffer)) > 0) checker.feed(buffer, count);
  file.close();
  if (count < 0) {
    fxwarning("FXPortableSettings::load: cannot read %s; the defaults are used\n", path.text());
    return false;
  }
  if (!checker.finish()) {
    fxwarning("FXPortableSettings::load: %s is not a valid settings file (line %d); the defaults are used\n",
              path.text(), checker.failedLine());
    return false;
  }
  if (!app->reg().parseFile(path, true)) {
    fxwarning("FXPortableSettings::load: cannot read %s; the defaults are used\n", path.text());
    return false;
  }
  return true;
}

bool FXPortableSettings::save() {
  for (FX::FXint i = 0; i < settings.no(); i++) settings[i]->writeValue();
  return flush();
}

bool FXPortableSettings::flush() {
  bool written;
  if (isPortable()) written = (!damaged || setDamagedFileAside()) && writeSettingsFile();
  else written = writeRegistry();
  app->reg().setModified(false);
  return written;
}

bool FXPortableSettings::setDamagedFileAside() {
  if (entryExists(portableFile)) {
    FX::FXString aside = portableFile + ".damaged";
    for (int n = 1; entryExists(aside); n++) aside = FX::FXStringFormat("%s.damaged.%d", portableFile.text(), n);
    if (::rename(portableFile.text(), aside.text()) != 0) {
      fxwarning("FXPortableSettings::save: cannot move the unreadable settings file %s aside (%s); it is left as it is\n",
                portableFile.text(), ::strerror(errno));
      return false;
    }
    fxwarning("FXPortableSettings::save: the unreadable settings file %s is kept as %s\n", portableFile.text(), aside.text());
  }
  damaged = false;
  return true;
}

bool FXPortableSettings::writeSettingsFile() {
  if (entryExists(portableFile) && !isRegularFile(portableFile)) {
    fxwarning("FXPortableSettings::save: %s is not a regular file; the settings are not saved\n", portableFile.text());
    return false;
  }
  FX::FXString target = writeTarget(portableFile);
  // Written beside the file and renamed over it, so that it is never left half-written.
  FX::FXString temporary = target + ".XXXXXX";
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
  FX::FXString folder = FX::FXSystem::getHomeDirectory() + "/.foxrc";
  makePrivateFolder(folder);
  FX::FXString file = folder;
  if (!app->getVendorName().empty()) {
    file += "/" + app->getVendorName();
    makePrivateFolder(file);
  }
  file += "/" + app->reg().getAppKey();
  makePrivateFile(file);
  app->reg().setModified(true);
  bool written = app->reg().write();
  ::umask(previousMask);
  if (!written) fxwarning("FXPortableSettings::save: cannot write the per-user registry under %s\n", folder.text());
  return written;
}

}
