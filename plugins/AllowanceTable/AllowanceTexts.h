/*
 * Gives the discount plugin's sources a translate() bound to their own text catalogue.
 */
#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETEXTS_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace Allowance {

KORVANE_PLUGIN_TEXTS("KorvanePluginAllowanceTable")

}
}
}

#endif
