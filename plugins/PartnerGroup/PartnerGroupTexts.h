/*
 * Sets up the partner group plug-in's texts under the name KorvanePluginPartnerGroup.
 */
#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPTEXTS_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {

KORVANE_PLUGIN_TEXTS("KorvanePluginPartnerGroup")

}
}
}

#endif
