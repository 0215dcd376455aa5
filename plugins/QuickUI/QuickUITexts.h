#ifndef KORVANE_PLUGIN_QUICKUI_QUICKUITEXTS_H
#define KORVANE_PLUGIN_QUICKUI_QUICKUITEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace QuickUI {

// The plug-in's code name: its gettext domain.
constexpr const char* DOMAIN = "KorvanePluginQuickUI";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
