/*
 * Expands the shared text macro inside this plugin's namespace, under the plugin's own name.
 */
#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFTEXTS_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

KORVANE_PLUGIN_TEXTS("KorvanePluginExport2RLBDBF")

}
}
}

#endif
