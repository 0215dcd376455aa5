#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTTEXTS_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The plug-in's code name: its gettext domain and the key of its enable flag.
constexpr const char* PLUGIN_DOMAIN = "KorvanePluginNAVReport";

inline const char* translate(const char* text) { return dgettext(PLUGIN_DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
