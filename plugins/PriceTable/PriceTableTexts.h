/*
 * Sets up this plug-in's texts under the name "KorvanePluginPriceTable".
 */
#ifndef KORVANE_PLUGIN_PRICETABLE_PRICETABLETEXTS_H
#define KORVANE_PLUGIN_PRICETABLE_PRICETABLETEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {

KORVANE_PLUGIN_TEXTS("KorvanePluginPriceTable")

}
}
}

#endif
