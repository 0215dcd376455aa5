#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATEXTS_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace ProductData {

KORVANE_PLUGIN_TEXTS("KorvanePluginProductData")
// The name under which products and document lines carry their values.
constexpr const char* MISCDATA_NAME = "ProductData";
// The namespaces of the values in a product's and in a document's XML.
constexpr const char* PRODUCT_NAMESPACE = "urn:korvane:productdata";
constexpr const char* LINE_NAMESPACE = "urn:korvane:plugin:productdata";

}
}
}

#endif
