// Data-window pages: "Árak", and a second "Raktár".

#include "../PanelTestPages.h"

namespace {

class PanelTwoContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit PanelTwoContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestPanelTwo", "Teszt oldalak 2", "1.0", "Adatablak-oldalak") {}

  int init() override {
    modules.append(new KorvaneTestPanels::Provider(this, "Árak", true));
    modules.append(new KorvaneTestPanels::Provider(this, "Raktár", true));
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new PanelTwoContainer(app);
}
