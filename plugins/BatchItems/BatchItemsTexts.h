#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSTEXTS_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSTEXTS_H

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

// The plug-in's code name: its gettext domain and settings section.
constexpr const char* DOMAIN = "KorvanePluginBatchItems";
// The namespace of the batches in a document's XML.
constexpr const char* XML_NAMESPACE = "urn:korvane:plugin:batchitem";

// A text of the plug-in through its own catalogue.
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
// Marks a text for the catalogue that is translated later.
constexpr const char* N_(const char* text) { return text; }

}
}
}

#endif
