// Data-window pages: "Raktár", and "Kizárt", which declines every window.

#include "../PanelTestPages.h"

namespace {

class PanelOneContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit PanelOneContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestPanelOne", "Teszt oldalak 1", "1.0", "Adatablak-oldalak") {}

  int init() override {
    modules.append(new KorvaneTestPanels::Provider(this, "Raktár", true));
    modules.append(new KorvaneTestPanels::Provider(this, "Kizárt", false));
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new PanelOneContainer(app);
}
