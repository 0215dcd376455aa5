#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATATEXTS_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATATEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

KORVANE_PLUGIN_TEXTS("KorvanePluginItemData")
// The name under which a document line carries its item data.
constexpr const char* MISCDATA_NAME = "ItemData";
// The namespace of the item data in a document's XML.
constexpr const char* XML_NAMESPACE = "urn:korvaine:plugin:itemdata";

}
}
}

#endif
