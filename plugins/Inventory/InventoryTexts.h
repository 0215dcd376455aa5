#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYTEXTS_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace Inventory {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginInventory";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
