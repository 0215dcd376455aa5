#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTTEXTS_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// The plug-in's code name: its gettext domain and the key of its enable flag.
constexpr const char* DOMAIN = "KorvanePluginBaseReports";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
