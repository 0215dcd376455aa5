// A plug-in without dependencies; Beta uses its exported function.

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

namespace {

// Returns 1 to mark the command as handled, which in FOX ends the search for a handler.
class AlphaTool : public Korvane::Plugin::ToolPlugin {
public:
  explicit AlphaTool(Korvane::Plugin::PluginContainer* container) : ToolPlugin(container) {}
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class AlphaContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit AlphaContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestAlpha", "Teszt Alfa", "1.0", "Függőség nélkül") {}

  int init() override {
    modules.append(new AlphaTool(this));
    FX::fxwarning("KorvanePluginTestAlpha init\n");
    return 1;
  }
};

}

// C linkage keeps the name unmangled, so Beta can declare and link it. Beta prints the 42 in its
// init line.
extern "C" int korvane_test_alpha_marker() {
  return 42;
}

// Creates a new container with each call and leaves it to the caller.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new AlphaContainer(app);
}
