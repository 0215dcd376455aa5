/*
 * Hands this plugin's text name to the shared macro, inside the plugin's namespace.
 */
#ifndef KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATETEXTS_H
#define KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATETEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {

KORVANE_PLUGIN_TEXTS("KorvanePluginChangeVATRate")

}
}
}

#endif
