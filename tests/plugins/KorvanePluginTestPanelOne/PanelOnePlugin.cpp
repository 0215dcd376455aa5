// Data-window pages: "Raktár", and "Kizárt", which declines every window.

#include "../PanelTestPages.h"

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new KorvaneTestPanels::Container(app, "KorvanePluginTestPanelOne", "Teszt oldalak 1",
                                          {{"Raktár", true}, {"Kizárt", false}});
}
