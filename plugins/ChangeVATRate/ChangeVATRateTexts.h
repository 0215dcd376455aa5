#ifndef KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATETEXTS_H
#define KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATETEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginChangeVATRate";

inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
