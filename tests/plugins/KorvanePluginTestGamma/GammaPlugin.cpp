// A plug-in that the tests disable or give dependencies.

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

namespace {

// Stands on its own and calls no other plug-in, so any dependency comes from the tests' set-up and
// not from the code.
class GammaTool : public Korvane::Plugin::ToolPlugin {
public:
  explicit GammaTool(Korvane::Plugin::PluginContainer* container) : ToolPlugin(container) {}
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class GammaContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit GammaContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestGamma", "Teszt Gamma", "1.0", "Letiltható") {}

  int init() override {
    modules.append(new GammaTool(this));
    // The line appears only when init has run, so its absence tells a test that Gamma was not
    // started.
    FX::fxwarning("KorvanePluginTestGamma init\n");
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new GammaContainer(app);
}
