#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFTEXTS_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

// The plug-in's code name: its gettext domain and the key of its enable flag.
constexpr const char* PLUGIN_DOMAIN = "KorvanePluginExport2RLBDBF";

inline const char* translate(const char* text) { return dgettext(PLUGIN_DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
