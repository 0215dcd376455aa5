#ifndef KORVANE_TEST_INPROCESSPROGRAM_H
#define KORVANE_TEST_INPROCESSPROGRAM_H

#include "PrivateDisplay.h"
#include "Tobrel.h"

#include <memory>
#include <string>

namespace KorvaneTest {

// The program's application object inside the test, on a private display,
// over a throw-away installation: its own settings file, a database folder,
// the delivered upgrade scripts in a dbpatch folder that tests may add to,
// and a plug-in folder that holds only the test plug-ins a test puts there.
class InProcessProgram {
public:
  // Settings that keep the start-up from asking its first-run questions.
  static const char* const QUIET_SETTINGS;

  InProcessProgram();
  ~InProcessProgram();
  InProcessProgram(const InProcessProgram&) = delete;
  InProcessProgram& operator=(const InProcessProgram&) = delete;

  bool displayOk() const { return display.ok(); }

  // Writes the settings file (DBPath added when the text has none); without
  // it start() writes QUIET_SETTINGS. A restart keeps what the program wrote.
  void settings(const std::string& text);
  // One more upgrade script in the dbpatch folder.
  void patch(const std::string& name, const std::string& sql);
  // A test plug-in (built under tests/plugins) with its descriptor.
  void plugin(const std::string& stem, const std::string& descriptor);
  // A delivered plug-in of the build tree (stem "KorvanePluginX"), with its descriptor.
  void deliveredPlugin(const std::string& stem);

  // Builds and initialises the application object (settings, database);
  // with `plugins`, loads the plug-in folder too.
  Korvane::Tobrel& start(bool plugins = false);
  // Destroys the application object: the settings are written, the database closed.
  void stop();
  Korvane::Tobrel& app() { return *application; }

  const std::string& prefix() const { return prefixFolder; }
  std::string settingsFile() const { return prefixFolder + "/etc/Korvane.ini"; }
  std::string databaseFolder() const { return prefixFolder + "/books"; }
  std::string databaseFile() const { return databaseFolder() + "/Korvane.db"; }
  std::string dataFolder() const { return prefixFolder + "/share/korvane"; }

private:
  PrivateDisplay display;
  std::string prefixFolder;
  std::unique_ptr<Korvane::Tobrel> application;
  std::string argument0;
  char* arguments[2] = {nullptr, nullptr};
  int argumentCount = 0;
};

}

#endif
