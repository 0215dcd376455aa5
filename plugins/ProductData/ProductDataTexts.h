#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATEXTS_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ProductData {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginProductData";
// The code name of the group plug-in, whose page holds the ticked groups.
constexpr const char* GROUP_DOMAIN = "KorvanePluginProductGroup";
// The name under which products and document lines carry their values.
constexpr const char* MISCDATA_NAME = "ProductData";
// The namespaces of the values in a product's and in a document's XML.
constexpr const char* PRODUCT_NAMESPACE = "urn:korvane:productdata";
constexpr const char* LINE_NAMESPACE = "urn:korvane:plugin:productdata";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
