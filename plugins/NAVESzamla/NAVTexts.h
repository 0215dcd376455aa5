#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVTEXTS_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVTEXTS_H

#include <fx.h>
#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

KORVANE_PLUGIN_TEXTS("KorvanePluginNAVESzamla")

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
