/*
 * Sets up the plug-in's translated texts under the name "KorvanePluginInventory".
 */
#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYTEXTS_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

KORVANE_PLUGIN_TEXTS("KorvanePluginInventory")

}
}
}

#endif
