#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTEXTS_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginProductGroup";
// The name under which a product carries its groups.
constexpr const char* MISCDATA_NAME = "ProductGroup";
// The namespace of the groups in a product's XML.
constexpr const char* XML_NAMESPACE = "urn:korvane:productgroup";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
