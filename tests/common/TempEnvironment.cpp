/*
 * Gives tests a private temporary folder and offers small file helpers to use in it. install()
 * remembers the folder and HOME the process started with and registers a listener. From then on
 * the start of a test creates the root, enters its work folder and points HOME at its home folder,
 * and the end of a test puts both back and deletes the tree. The path functions read the root the
 * listener keeps, so they are useful only while a test runs.
 */
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>
#include <ftw.h>

namespace KorvaneTest {

namespace {

std::string currentRoot;
std::string originalFolder;
std::string originalHome;

class TempEnvironmentListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    const char* tmp = getenv("TMPDIR");
    // TMPDIR unset and TMPDIR empty both mean /tmp. mkdtemp() writes the final name over the X's,
    // so it needs a writable buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-test-XXXXXX";
    char* made = mkdtemp(&pattern[0]);
    if (!made) {
      ADD_FAILURE() << "cannot create a temporary folder";
      return;
    }
    currentRoot = made;
    mkdir(TempEnvironment::home().c_str(), 0700);
    mkdir(TempEnvironment::work().c_str(), 0700);
    setenv("HOME", TempEnvironment::home().c_str(), 1);
    if (chdir(TempEnvironment::work().c_str()) != 0) ADD_FAILURE() << "cannot enter the work folder";
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    // The work folder is left before its tree is deleted, so the process never stands in a removed
    // folder.
    if (chdir(originalFolder.c_str()) != 0) ADD_FAILURE() << "cannot leave the work folder";
    setenv("HOME", originalHome.c_str(), 1);
    // The root is empty when mkdtemp() failed, and then there is nothing to remove.
    if (!currentRoot.empty()) removeTree(currentRoot);
    currentRoot.clear();
  }
};

int removeEntry(const char* path, const struct stat*, int flag, struct FTW*) {
  // A link is removed as it is: opening up its target would change files outside the test.
  if (flag != FTW_SL && flag != FTW_SLN) chmod(path, 0700);
  return ::remove(path);
}

int unlockEntry(const char* path, const struct stat* st, int flag, struct FTW*) {
  if (flag == FTW_D || flag == FTW_DNR) chmod(path, 0700);
  return 0;
}

}

void TempEnvironment::install() {
  char buffer[4096];
  originalFolder = getcwd(buffer, sizeof buffer) ? buffer : "/";
  const char* home = getenv("HOME");
  originalHome = home ? home : "/";
  ::testing::UnitTest::GetInstance()->listeners().Append(new TempEnvironmentListener);
}

std::string TempEnvironment::root() { return currentRoot; }
std::string TempEnvironment::home() { return currentRoot + "/home"; }
std::string TempEnvironment::work() { return currentRoot + "/work"; }

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return bool(out);
}

// For "/a/b/c" this tries "/a", then "/a/b", then the whole path. Failures on the parents are
// ignored; the last mkdir() decides, and a name that already exists counts as success.
bool makeFolders(const std::string& path) {
  std::string::size_type pos = 0;
  while ((pos = path.find('/', pos + 1)) != std::string::npos) mkdir(path.substr(0, pos).c_str(), 0700);
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void removeTree(const std::string& path) {
  // Folders a test made unreadable are opened up first, so the walk can enter them.
  nftw(path.c_str(), unlockEntry, 16, FTW_PHYS);
  // FTW_DEPTH hands over a folder after its contents, because remove() takes only empty folders.
  nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

int currentYear() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}
