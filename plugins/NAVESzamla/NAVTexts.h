#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVTEXTS_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVTEXTS_H

#include <fx.h>
#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginNAVESzamla";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

// Makes the service location end in "/v2/", as the operation names follow it.
void fixServiceLocation(FX::FXString& location);
// The text of the answer's first unprefixed message element; empty without one.
FX::FXString getMessage(const FX::FXString& answer);
// The text with a line break after every closing tag.
FX::FXString prettify(const FX::FXString& text);
// Whether a service location may be posted to: only over HTTPS.
bool isSecureLocation(const FX::FXString& location);

}
}
}

#endif
