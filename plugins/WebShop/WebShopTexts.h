#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPTEXTS_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {

KORVANE_PLUGIN_TEXTS("KorvanePluginWebShop")

// Why a service root is not used (see ServiceRoot::isAllowed).
constexpr const char* ROOT_REFUSED =
    N_("A webáruház címe csak \"https://\" kezdetű lehet; \"http://\" csak ezen a gépen (127.0.0.1, localhost) futó "
       "webáruházhoz használható.");

}
}
}

#endif
