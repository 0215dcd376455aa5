// Data-window pages: "Árak", and a second "Raktár".

#include "../PanelTestPages.h"

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new KorvaneTestPanels::Container(app, "KorvanePluginTestPanelTwo", "Teszt oldalak 2",
                                          {{"Árak", true}, {"Raktár", true}});
}
