#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSTEXTS_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSTEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

KORVANE_PLUGIN_TEXTS("KorvanePluginBatchItems")
// The namespace of the batches in a document's XML.
constexpr const char* XML_NAMESPACE = "urn:korvane:plugin:batchitem";

}
}
}

#endif
