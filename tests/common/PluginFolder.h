#ifndef KORVANE_TEST_PLUGINFOLDER_H
#define KORVANE_TEST_PLUGINFOLDER_H

#include "TempEnvironment.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The built plug-in `name` ("KorvanePlugin..."), library and descriptor, in
// the plug-in folder under `dataFolder`.
inline void installPlugin(const std::string& dataFolder, const std::string& name) {
  const std::string plugins = dataFolder + "/plugins";
  makeFolders(plugins);
  const std::string built = KORVANE_BUILD_PREFIX "/share/korvane/plugins/";
  for (const std::string& file : {name + ".plugin", "lib" + name + ".so"})
    symlink((built + file).c_str(), (plugins + "/" + file).c_str());
}

// Loads the plug-ins `names` from a plug-in folder into `app`, as the program
// does at start; answers what the loading wrote.
inline std::string loadPluginsOf(Korvane::Tobrel& app, const std::vector<std::string>& names) {
  const std::string data = TempEnvironment::root() + "/data";
  for (const std::string& name : names) installPlugin(data, name);
  app.dataFolder = (data + "/").c_str();
  ::testing::internal::CaptureStderr();
  app.loadPlugins();
  return ::testing::internal::GetCapturedStderr();
}

}

#endif
