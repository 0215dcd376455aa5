/*
 * Sets up this plugin's texts under the name KorvanePluginBaseReports for its sources.
 */
#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTTEXTS_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

KORVANE_PLUGIN_TEXTS("KorvanePluginBaseReports")

}
}
}

#endif
