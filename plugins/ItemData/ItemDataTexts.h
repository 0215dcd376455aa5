#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATATEXTS_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATATEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ItemData {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginItemData";
// The name under which a document line carries its item data.
constexpr const char* MISCDATA_NAME = "ItemData";
// The namespace of the item data in a document's XML.
constexpr const char* XML_NAMESPACE = "urn:korvaine:plugin:itemdata";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
