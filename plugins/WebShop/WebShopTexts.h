#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPTEXTS_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginWebShop";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

// Why a service root is not used (see ServiceRoot::isAllowed).
constexpr const char* ROOT_REFUSED =
    N_("A webáruház címe csak \"https://\" kezdetű lehet; \"http://\" csak ezen a gépen (127.0.0.1, localhost) futó "
       "webáruházhoz használható.");

}
}
}

#endif
