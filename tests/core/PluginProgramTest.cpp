/*
 * Runs the built program as a process on a private display, with a folder of test plug-ins in
 * place of the built ones. The setup rearranges the installation's share folder, each test adds
 * its plug-ins, and the program is then judged by its exit code, its error output and the files it
 * leaves. Everything has to be in place before the run, since plug-ins are loaded before the
 * window opens.
 */
#include "OwnerRecord.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using KorvaneTest::Installation;
using KorvaneTest::PrivateDisplay;
using KorvaneTest::ProgramResult;

namespace {

// The built program in an installation whose data folder holds the test
// plug-ins instead of the built ones.
class PluginProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
    const std::string share = installation.prefix() + "/share";
    // The installation's share is a link. It is removed first so that the folders below are made
    // inside the installation and not in the place it points to.
    ASSERT_EQ(0, unlink(share.c_str()));
    pluginFolder = share + "/korvane/plugins";
    ASSERT_TRUE(KorvaneTest::makeFolders(pluginFolder));
    // Replacing share also took away the translations and the upgrade scripts, so both are put
    // back here and below.
    ASSERT_EQ(0, symlink(KORVANE_BUILD_PREFIX "/share/locale", (share + "/locale").c_str()));
    ASSERT_TRUE(KorvaneTest::linkUpgradeScripts(share + "/korvane/dbpatch"));
    ASSERT_TRUE(KorvaneTest::recordOwner(share + "/korvane/dbpatch"));
  }

  void plugin(const std::string& stem, const std::string& descriptor) {
    ASSERT_TRUE(KorvaneTest::writeFile(pluginFolder + "/" + stem + ".plugin", descriptor));
    const std::string built = std::string(KORVANE_TEST_PLUGIN_DIR) + "/lib" + stem + ".so";
    ASSERT_EQ(0, symlink(built.c_str(), (pluginFolder + "/lib" + stem + ".so").c_str()));
  }

  // Declared before the installation and therefore destroyed after it.
  PrivateDisplay display;
  Installation installation;
  std::string pluginFolder;
};

TEST_F(PluginProgramTest, LoadsItsPluginsBeforeTheWindowOpens) {
  plugin("KorvanePluginTestBeta", "[LoadInfo]\nDepends=KorvanePluginTestAlpha\n");
  plugin("KorvanePluginTestAlpha", "");
  plugin("KorvanePluginTestGamma", "[LoadInfo]\n");
  plugin("KorvanePluginTestNoEntry", "");
  // RunWizard is switched off so that the start leads to the window, and Gamma is disabled before
  // the first run.
  KorvaneTest::writeFile(installation.settingsFile(),
                         "[Program]\nRunWizard=false\n\n[Plugins]\nKorvanePluginTestGamma=false\n");

  const std::string database = KorvaneTest::TempEnvironment::root() + "/database";
  // Both runs use the same installation, so the second starts from the settings the first one left
  // behind.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-d", database}}) {
    const std::string what = args.empty() ? "no options" : "-d";
    bool windowSeen = false;
    ProgramResult result = installation.runUntilWindowShows(args, windowSeen);
    EXPECT_TRUE(windowSeen) << what;
    EXPECT_EQ(0, result.exitCode) << what << "\n" << result.err;
    const std::string& err = result.err;
    const size_t alphaInit = err.find("KorvanePluginTestAlpha init\n");
    const size_t betaInit = err.find("KorvanePluginTestBeta init 42\n");
    ASSERT_NE(std::string::npos, alphaInit) << what << "\n" << err;
    ASSERT_NE(std::string::npos, betaInit) << what << "\n" << err;
    // Alpha comes first because Beta depends on it, although Beta's files were put in place
    // earlier.
    EXPECT_LT(alphaInit, betaInit) << err;
    EXPECT_EQ(std::string::npos, err.find("KorvanePluginTestGamma init")) << err;
    // Loading says nothing of its own.
    EXPECT_EQ(std::string::npos, err.find("plugin found")) << err;
    // The plug-in without an entry point is reported, and the program still reaches its window and
    // ends with 0.
    EXPECT_NE(std::string::npos, err.find("PluginIterator::processFile: get_plugin error (")) << err;

    // The disabled state stays stored for the next start.
    EXPECT_NE(std::string::npos,
              KorvaneTest::readFile(installation.settingsFile()).find("KorvanePluginTestGamma=false"));
  }
  // The run with -d has to create its database in the folder given there.
  EXPECT_TRUE(KorvaneTest::fileExists(database + "/Korvane.db"));
}

TEST_F(PluginProgramTest, OptionsThatEndTheRunLoadNoPlugin) {
  plugin("KorvanePluginTestAlpha", "");
  // Each of these options must end the run by itself with exit code 0.
  for (const char* option : {"-v", "-h", "-s"}) {
    ProgramResult result = installation.run({option});
    EXPECT_EQ(0, result.exitCode) << option;
    EXPECT_EQ(std::string::npos, result.err.find("plugin found")) << option << "\n" << result.err;
  }
}

}
