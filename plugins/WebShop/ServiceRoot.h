#ifndef KORVANE_PLUGIN_WEBSHOP_SERVICEROOT_H
#define KORVANE_PLUGIN_WEBSHOP_SERVICEROOT_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

// The rules of the shop's service root, apart from any window.
namespace ServiceRoot {

// The root with a "/" added when it does not end in one.
FX::FXString normalise(const FX::FXString& root);
// Only https carries the secret's tokens off this machine: plain http is
// allowed to 127.0.0.1, ::1 and localhost alone; anything else (no scheme,
// "file:", no host, blanks or control characters) is refused.
bool isAllowed(const FX::FXString& root);
// The address with the name and password of its authority taken out, for the log.
FX::FXString withoutCredentials(const FX::FXString& address);
// One path segment: every byte but letters, digits and "-_~" as %XX, the
// dot too, so that no id reads as "." or "..".
FX::FXString segment(const FX::FXString& text);

}

}
}
}

#endif
