/*
 * Builds a plug-in container that owns its icon and shows translated texts.
 */
#include "IconPluginContainer.h"

#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(IconPluginContainer, PluginContainer, nullptr, 0)

IconPluginContainer::IconPluginContainer(Tobrel* app, const char* domain, const char* title, const char* version,
                                         const char* description, const void* gif)
    : PluginContainer(app, domain, title, version, description), icon(new FX::FXGIFIcon(app, gif)) {
  // The parameters hide the fields of the same name: the lookup takes the untranslated text, and
  // this-> is needed to store the result.
  this->title = dgettext(domain, title);
  this->description = dgettext(domain, description);
}

IconPluginContainer::~IconPluginContainer() { delete icon; }

FX::FXIcon* IconPluginContainer::getIcon16() { return icon; }

}
}
