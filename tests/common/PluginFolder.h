#ifndef KORVANE_TEST_PLUGINFOLDER_H
#define KORVANE_TEST_PLUGINFOLDER_H

#include "TempEnvironment.h"

#include <unistd.h>

#include <string>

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

}

#endif
