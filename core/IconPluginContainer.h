#ifndef KORVANE_ICONPLUGINCONTAINER_H
#define KORVANE_ICONPLUGINCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {

// A plug-in's container with one icon, made from the plug-in's GIF image,
// and its title and description translated through its own domain.
class IconPluginContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(IconPluginContainer)
public:
  FX::FXIcon* icon;

  IconPluginContainer(Tobrel* app, const char* domain, const char* title, const char* version, const char* description,
                      const void* gif);
  ~IconPluginContainer() override;

  FX::FXIcon* getIcon16() override;
};

}
}

#endif
