/*
 * Sets up the plug-in's texts in its namespace, under the name KorvanePluginPTGSZLAH.
 */
#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHTEXTS_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

KORVANE_PLUGIN_TEXTS("KorvanePluginPTGSZLAH")

}
}
}

#endif
