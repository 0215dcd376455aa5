// A plug-in that needs Alpha: its library can only be opened after Alpha's
// symbols were made global.

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

// Defined in Alpha's library, so this name must resolve when the two are loaded; the signature and
// C linkage have to match Alpha's definition.
extern "C" int korvane_test_alpha_marker();

namespace {

class BetaTool : public Korvane::Plugin::ToolPlugin {
public:
  explicit BetaTool(Korvane::Plugin::PluginContainer* container) : ToolPlugin(container) {}
  // Passes on Alpha's 42, a nonzero result, so FOX takes the command as handled.
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return korvane_test_alpha_marker(); }
};

class BetaContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit BetaContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestBeta", "Teszt Béta", "1.0", "Alfára épül") {}

  int init() override {
    modules.append(new BetaTool(this));
    // Prints "init 42", which shows both that Beta was started and that the call reached Alpha.
    FX::fxwarning("KorvanePluginTestBeta init %d\n", korvane_test_alpha_marker());
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new BetaContainer(app);
}
