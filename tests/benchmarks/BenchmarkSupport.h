#ifndef KORVANE_BENCHMARKSUPPORT_H
#define KORVANE_BENCHMARKSUPPORT_H

#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "Tobrel.h"
#include "TobrelDatabaseSQLLite.h"
#include "TobrelSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace KorvaneBenchmark {

// The build's data folder (with its trailing "/"), beside the folder of this program.
inline std::string dataFolder() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = length > 0 ? std::string(self, size_t(length)) : std::string();
  folder = folder.substr(0, folder.rfind('/'));
  return folder.substr(0, folder.rfind('/')) + "/share/korvane/";
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The delivered upgrade scripts, in the order the start-up runs them.
inline std::vector<std::string> upgradeScripts() {
  const std::string folder = dataFolder() + "dbpatch";
  std::vector<std::string> scripts;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0) scripts.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// Gives the database the base schema, then runs every upgrade script, each
// in a transaction of its own.
inline void prepare(TobrelDatabase* db) {
  db->init();
  for (const std::string& script : upgradeScripts()) {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, readAll(script).c_str(), true);
    transaction->commit();
  }
}

// A company database at `path` with the base schema and every upgrade script.
inline std::unique_ptr<TobrelDatabaseSQLLite> openPreparedDatabase(const std::string& path) {
  std::unique_ptr<TobrelDatabaseSQLLite> db(new TobrelDatabaseSQLLite(nullptr, path.c_str()));
  prepare(db.get());
  return db;
}

// Reads every row and keeps nothing: the query's own cost.
class KeepsNothing : public DataBaseValueLoader {
public:
  int processValue(int column, const char* name, const char* value) override {
    return DataBaseValueLoader::processValue(column, name, value) > 0 ? 0 : 0;
  }
};

// Whether the benchmark has no display to run on; it is then skipped as an error.
inline bool noDisplay(benchmark::State& state) {
  if (getenv("DISPLAY")) return false;
  state.SkipWithError("no display");
  return true;
}

// A temporary folder, removed with everything in it.
class ScratchFolder {
public:
  std::string path;

  ScratchFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/korvane-bench-XXXXXX";
    if (mkdtemp(&pattern[0])) path = pattern;
  }
  ~ScratchFolder() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// The application object with its settings over a throw-away installation
// whose company database has the base schema and every upgrade script; no window.
struct CompanyProgram {
  ScratchFolder folder;
  Korvane::Tobrel app;
  std::unique_ptr<Korvane::TobrelSettings> settings;
  TobrelDatabase* db = nullptr;

  CompanyProgram() {
    mkdir((folder.path + "/bin").c_str(), 0700);
    mkdir((folder.path + "/etc").c_str(), 0700);
    app.pathMarkers.setVariable("BINARY_DIR", (folder.path + "/bin").c_str());
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
    prepare(db);
  }
  ~CompanyProgram() {
    settings.reset();
    app.settings = nullptr;
  }
  CompanyProgram(const CompanyProgram&) = delete;
  CompanyProgram& operator=(const CompanyProgram&) = delete;
};

// The application object over a throw-away installation, with one shown window.
struct Screen {
  ScratchFolder folder;
  std::string program = folder.path + "/bin/korvane";
  char* arguments[2] = {&program[0], nullptr};
  int count = 1;
  Korvane::Tobrel* app = new Korvane::Tobrel;
  FX::FXMainWindow* window = nullptr;

  Screen(int width = 900, int height = 400) {
    mkdir((folder.path + "/bin").c_str(), 0700);
    mkdir((folder.path + "/etc").c_str(), 0700);
    setenv("HOME", folder.path.c_str(), 1);
    app->init(count, arguments);
    app->create();
    window = new FX::FXMainWindow(app, "Bench", nullptr, nullptr, FX::DECOR_ALL, 0, 0, width, height);
    window->create();
    window->show();
  }
  ~Screen() {
    delete window;
    delete app;
  }

  // Handles the pending events and the idle work after them (layouts,
  // paints), as the event loop does before it waits.
  void settle() {
    do {
      app->flush(TRUE);
      while (app->runOneEvent(false)) {
      }
      app->repaint();
      app->flush(TRUE);
    } while (app->peekEvent());
  }
};

}

#endif
