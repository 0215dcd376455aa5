#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETEXTS_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace Allowance {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginAllowanceTable";

inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
