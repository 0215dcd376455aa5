#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHTEXTS_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* PLUGIN_DOMAIN = "KorvanePluginPTGSZLAH";

inline const char* translate(const char* text) { return dgettext(PLUGIN_DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
