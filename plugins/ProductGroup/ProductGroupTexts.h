#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTEXTS_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

KORVANE_PLUGIN_TEXTS("KorvanePluginProductGroup")
// The name under which a product carries its groups.
constexpr const char* MISCDATA_NAME = "ProductGroup";
// The namespace of the groups in a product's XML.
constexpr const char* XML_NAMESPACE = "urn:korvane:productgroup";

}
}
}

#endif
