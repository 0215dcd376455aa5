/*
 * Keeps a module's link to its container; the default init() merely answers 0.
 */
#include "PluginModule.h"

namespace Korvane {
namespace Plugin {

PluginModule::PluginModule(PluginContainer* container) : container(container) {}

int PluginModule::init() {
  return 0;
}

PluginModule::~PluginModule() {}

PluginModuleEnumerator::~PluginModuleEnumerator() {}

}
}
