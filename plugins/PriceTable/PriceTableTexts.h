#ifndef KORVANE_PLUGIN_PRICETABLE_PRICETABLETEXTS_H
#define KORVANE_PLUGIN_PRICETABLE_PRICETABLETEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace Pricing {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginPriceTable";

inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
