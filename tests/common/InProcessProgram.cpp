/*
 * Sets up a throw-away installation folder and runs the application object in it. The constructor
 * lays out the folders and links, then a test may add settings, upgrade scripts and plug-ins
 * before start() builds the application over them. stop() destroys only the application and leaves
 * the files, so a second start() behaves as a restart over the same data.
 */
#include "InProcessProgram.h"

#include "DatabaseTestSupport.h"
#include "OwnerRecord.h"
#include "TempEnvironment.h"
#include "TobrelSettings.h"

#include <unistd.h>

namespace KorvaneTest {

const char* const InProcessProgram::QUIET_SETTINGS =
    "[Program]\nRunWizard=false\nDownloadCurrenciesAtStart=0\nCheckVersionAtStart=0\nConfirmExit=false\n";

InProcessProgram::InProcessProgram() {
  // Counts the objects made in this process, so that each gets its own folder: program1, program2
  // and so on.
  static int made = 0;
  prefixFolder = TempEnvironment::root() + "/program" + std::to_string(++made);
  makeFolders(prefixFolder + "/bin");
  makeFolders(prefixFolder + "/etc");
  makeFolders(dataFolder() + "/dbpatch");
  makeFolders(dataFolder() + "/plugins");
  symlink(KORVANE_BUILD_PREFIX "/share/locale", (prefixFolder + "/share/locale").c_str());
  for (const char* entry : {"sound", "testdata"}) {
    symlink((std::string(KORVANE_BUILD_PREFIX "/share/korvane/") + entry).c_str(), (dataFolder() + "/" + entry).c_str());
  }
  linkUpgradeScripts(dataFolder() + "/dbpatch");
  if (display.ok()) display.use();
}

InProcessProgram::~InProcessProgram() {
  // Stopped explicitly, since argument0 is declared after `application` and would otherwise be
  // destroyed before it, while the toolkit still holds the pointer.
  stop();
}

void InProcessProgram::settings(const std::string& text) {
  std::string withFolder = text;
  // A DBPath anywhere in the text keeps the caller's choice.
  if (withFolder.find("DBPath=") == std::string::npos) {
    const size_t section = withFolder.find("[Program]\n");
    const std::string line = "DBPath=" + databaseFolder() + "\n";
    // Without a [Program] section one is put in front. Otherwise the line goes right behind the
    // header, whose text with its newline is 10 characters long: in QUIET_SETTINGS it lands at
    // offset 10, before RunWizard.
    if (section == std::string::npos) withFolder = "[Program]\n" + line + withFolder;
    else withFolder.insert(section + 10, line);
  }
  writeFile(settingsFile(), withFolder);
}

void InProcessProgram::patch(const std::string& name, const std::string& sql) {
  writeFile(dataFolder() + "/dbpatch/" + name, sql);
}

void InProcessProgram::plugin(const std::string& stem, const std::string& descriptor) {
  writeFile(dataFolder() + "/plugins/" + stem + ".plugin", descriptor);
  const std::string built = std::string(KORVANE_TEST_PLUGIN_DIR) + "/lib" + stem + ".so";
  symlink(built.c_str(), (dataFolder() + "/plugins/lib" + stem + ".so").c_str());
}

void InProcessProgram::deliveredPlugin(const std::string& stem) {
  const std::string built = KORVANE_BUILD_PREFIX "/share/korvane/plugins/";
  makeFolders(dataFolder() + "/plugins");
  for (const std::string& file : {stem + ".plugin", "lib" + stem + ".so"})
    symlink((built + file).c_str(), (dataFolder() + "/plugins/" + file).c_str());
}

Korvane::Tobrel& InProcessProgram::start(bool plugins) {
  // The old application must be gone before the new one is constructed; reset(new ...) alone would
  // build the second while the first still lives.
  stop();
  // Written only when there is no file yet, so a restart reads what the previous run left.
  if (!fileExists(settingsFile())) settings(QUIET_SETTINGS);
  argument0 = prefixFolder + "/bin/korvane";
  application.reset(new Korvane::Tobrel);
  // The toolkit keeps the arguments for the life of the application.
  arguments[0] = &argument0[0];
  arguments[1] = nullptr;
  argumentCount = 1;
  application->init(argumentCount, arguments);
  application->create();
  if (plugins) application->loadPlugins();
  return *application;
}

void InProcessProgram::stop() {
  application.reset();
}

}
