/*
 * Sets up this namespace's translation helpers with the plugin's own text domain.
 */
#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTTEXTS_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

KORVANE_PLUGIN_TEXTS("KorvanePluginNAVReport")

}
}
}

#endif
