#ifndef KORVANE_PLUGIN_XMLIMPORT_DOCUMENTELEMENT_H
#define KORVANE_PLUGIN_XMLIMPORT_DOCUMENTELEMENT_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

// The root element's local name and namespace, read from the head of the
// open file from its position on, without parsing it; true on success. Both
// stay empty on failure. The position afterwards is anywhere.
bool getDocumentElement(int descriptor, FX::FXString& rootName, FX::FXString& nameSpace);

// What a file of that root holds.
enum class ImportKind { Nothing, Invoices, Partners };
ImportKind importKindOf(const FX::FXString& rootName, const FX::FXString& nameSpace);

}
}
}

#endif
