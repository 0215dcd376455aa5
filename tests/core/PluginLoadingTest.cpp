/*
 * Builds small plug-in folders out of descriptors and links to test libraries, lets an application
 * object load them, and checks which plug-ins arrive, in what order and with what messages.
 * Descriptor and library can be placed separately, which is how the tests produce broken and
 * half-present plug-ins. The folder must be filled, and any registry entry written, before load is
 * called. Results are read from the application's plug-in list and from the captured standard
 * error.
 */
#include "EntityPluginProxy.h"
#include "MenuItemPlugin.h"
#include "PluginContainer.h"
#include "TDIPluginProxy.h"
#include "TempEnvironment.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using KorvaneTest::TempEnvironment;

namespace {

// Each name serves as the stem of the descriptor and of the library file, and as the name the
// loaded container reports.
const std::string ALPHA = "KorvanePluginTestAlpha";
const std::string BETA = "KorvanePluginTestBeta";
const std::string GAMMA = "KorvanePluginTestGamma";
const std::string NO_ENTRY = "KorvanePluginTestNoEntry";

// Moves on by one character after a hit, so overlapping hits count as well: "aa" is found twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) count++;
  return count;
}

// Loads plug-ins from a data folder of the test's own into an application
// object of this process, as the program does at start.
class PluginLoadingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Ends with a slash because the parts below it are appended directly.
    dataFolder = TempEnvironment::root() + "/data/";
    pluginFolder = dataFolder + "plugins";
    ASSERT_TRUE(KorvaneTest::makeFolders(pluginFolder));
    freshApplication();
  }

  // Only one application object may exist at a time.
  void freshApplication() {
    // The old object is deleted in a step of its own. A single reset with a new object would
    // construct the second one while the first still exists.
    app.reset();
    app.reset(new Korvane::Tobrel());
    app->dataFolder = dataFolder.c_str();
  }

  void emptyPluginFolder() {
    KorvaneTest::removeTree(pluginFolder);
    ASSERT_TRUE(KorvaneTest::makeFolders(pluginFolder));
  }

  // Used alone, this gives a plug-in whose library can't be found.
  void descriptor(const std::string& stem, const std::string& content) {
    ASSERT_TRUE(KorvaneTest::writeFile(pluginFolder + "/" + stem + ".plugin", content));
  }

  // Used alone, this gives a library the folder walk doesn't pick up by itself, but which a
  // Depends entry can still reach.
  void library(const std::string& stem) {
    const std::string built = std::string(KORVANE_TEST_PLUGIN_DIR) + "/lib" + stem + ".so";
    // A link to a missing file is created without error, so the target is checked first.
    ASSERT_TRUE(KorvaneTest::fileExists(built)) << built;
    ASSERT_EQ(0, symlink(built.c_str(), (pluginFolder + "/lib" + stem + ".so").c_str()));
  }

  void plugin(const std::string& stem, const std::string& content = "") {
    descriptor(stem, content);
    library(stem);
  }

  // Loads and answers what was written to standard error meanwhile.
  std::string load() {
    testing::internal::CaptureStderr();
    app->loadPlugins();
    return testing::internal::GetCapturedStderr();
  }

  // The list is in loading order, so comparing it also checks that dependencies come first.
  std::vector<std::string> loadedNames() const {
    std::vector<std::string> names;
    for (FX::FXint i = 0; i < app->plugins.no(); i++) names.push_back(app->plugins[i]->name.text());
    return names;
  }

  std::unique_ptr<Korvane::Tobrel> app;
  std::string dataFolder;
  std::string pluginFolder;
};

TEST_F(PluginLoadingTest, LoadsDependenciesFirstWithGlobalSymbols) {
  // Beta is put in place before Alpha, yet has to be loaded after it.
  plugin(BETA, "[LoadInfo]\nDepends=" + ALPHA + "\n");
  plugin(ALPHA, "[LoadInfo]\n");
  const std::string err = load();

  EXPECT_EQ((std::vector<std::string>{ALPHA, BETA}), loadedNames());
  // Alpha is met both as a dependency and through its own descriptor, but must be initialised
  // once.
  EXPECT_EQ(1u, occurrences(err, "KorvanePluginTestAlpha init\n")) << err;
  EXPECT_EQ(1u, occurrences(err, "KorvanePluginTestBeta init 42\n")) << err;
  EXPECT_LT(err.find("KorvanePluginTestAlpha init"), err.find("KorvanePluginTestBeta init")) << err;
  EXPECT_EQ(std::string::npos, err.find("plugin found")) << err;
  for (FX::FXint i = 0; i < app->plugins.no(); i++) EXPECT_NE(nullptr, app->plugins[i]->library);
}

// Reading stops at the first empty entry. With Alpha, nothing, Beta only Alpha is loaded before
// Gamma, and with a leading comma Gamma comes alone.
TEST_F(PluginLoadingTest, FollowsTheDependencyListUpToItsFirstEmptyEntry) {
  struct Case {
    std::string depends;
    std::vector<std::string> order;
  } cases[] = {
    {ALPHA + "," + BETA, {ALPHA, BETA, GAMMA}},
    {ALPHA + ",," + BETA, {ALPHA, GAMMA}},
    {"," + ALPHA, {GAMMA}},
  };
  for (const Case& c : cases) {
    emptyPluginFolder();
    freshApplication();
    plugin(GAMMA, "[LoadInfo]\nDepends=" + c.depends + "\n");
    // Alpha and Beta get no descriptors, so they can be loaded only by way of Gamma's list.
    library(ALPHA);
    library(BETA);
    const std::string err = load();
    EXPECT_EQ(c.order, loadedNames()) << c.depends << "\n" << err;
  }
}

TEST_F(PluginLoadingTest, ADependentOfAFailedPluginIsNotLoaded) {
  // The descriptor has no library beside it, which makes loading Alpha fail.
  descriptor(ALPHA, "");
  plugin(BETA, "[LoadInfo]\nDepends=" + ALPHA + "\n");
  const std::string err = load();

  EXPECT_TRUE(loadedNames().empty());
  // Tried once as Beta's dependency and once when the walk meets it.
  EXPECT_EQ(2u, occurrences(err, "PluginIterator::processFile: Plugin not found: error (")) << err;
  EXPECT_NE(std::string::npos, err.find("libKorvanePluginTestAlpha.so")) << err;
  EXPECT_EQ(std::string::npos, err.find("Béta")) << err;
  EXPECT_EQ(std::string::npos, err.find("KorvanePluginTestBeta.plugin")) << err;
}

TEST_F(PluginLoadingTest, ADependencyWithoutDescriptorIsStillLoaded) {
  library(ALPHA);
  plugin(BETA, "[LoadInfo]\nDepends=" + ALPHA + "\n");
  const std::string err = load();

  EXPECT_EQ((std::vector<std::string>{ALPHA, BETA}), loadedNames());
  // The missing descriptor is reported but doesn't keep the library from being loaded.
  EXPECT_NE(std::string::npos,
            err.find("PluginIterator::loadWithDependancy: " + pluginFolder + "/" + ALPHA + ".plugin parsing failed"))
      << err;
}

TEST_F(PluginLoadingTest, ALibraryWithoutGetPluginIsSkippedEachTimeItIsMet) {
  plugin(NO_ENTRY);
  plugin(GAMMA, "[LoadInfo]\nDepends=" + NO_ENTRY + "\n");
  const std::string err = load();

  EXPECT_TRUE(loadedNames().empty());
  // The failure isn't remembered: it is reported for the plug-in itself and again as Gamma's
  // dependency.
  EXPECT_EQ(2u, occurrences(err, "PluginIterator::processFile: get_plugin error (")) << err;
}

TEST_F(PluginLoadingTest, ADisabledPluginIsKeptButNotInitialised) {
  plugin(GAMMA);
  plugin(ALPHA);
  // Must be stored before loading, when the loader decides whether to initialise the plug-in.
  app->reg().writeBoolEntry("Plugins", GAMMA.c_str(), false);
  const std::string err = load();

  ASSERT_EQ(2, app->plugins.no());
  EXPECT_EQ(std::string::npos, err.find("KorvanePluginTestGamma init")) << err;
  EXPECT_NE(std::string::npos, err.find("KorvanePluginTestAlpha init")) << err;
  // Neither depends on the other, so their order isn't fixed and Gamma may be in either place.
  Korvane::Plugin::PluginContainer* gamma = app->plugins[0]->name == GAMMA.c_str() ? app->plugins[0] : app->plugins[1];
  EXPECT_FALSE(gamma->isEnabled());
  EXPECT_EQ(0, gamma->modules.no());
}

// Alpha and Gamma need each other, and Beta needs Alpha without being part of the cycle. All three
// stay out.
TEST_F(PluginLoadingTest, ADependencyCycleEndsWithoutLoadingIt) {
  plugin(ALPHA, "[LoadInfo]\nDepends=" + GAMMA + "\n");
  plugin(GAMMA, "[LoadInfo]\nDepends=" + ALPHA + "\n");
  plugin(BETA, "[LoadInfo]\nDepends=" + ALPHA + "\n");
  const std::string err = load();

  EXPECT_TRUE(loadedNames().empty());
  EXPECT_NE(std::string::npos, err.find("dependency cycle")) << err;
}

TEST_F(PluginLoadingTest, AMissingPluginFolderLoadsNothingSilently) {
  KorvaneTest::removeTree(pluginFolder);
  const std::string err = load();
  EXPECT_TRUE(loadedNames().empty());
  EXPECT_EQ("", err);
}

TEST_F(PluginLoadingTest, RebuildsTheHookRegistriesAfterLoading) {
  plugin(ALPHA);
  // Kept only to compare addresses. It isn't used to reach the object after loading.
  Korvane::Plugin::EntityPluginProxy* before = app->entityHooks;
  load();
  EXPECT_NE(nullptr, app->entityHooks);
  EXPECT_NE(before, app->entityHooks);
  EXPECT_NE(nullptr, app->tdiHooks);
}

}
