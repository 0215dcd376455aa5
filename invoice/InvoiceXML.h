#ifndef KORVANE_INVOICEXML_H
#define KORVANE_INVOICEXML_H

namespace Korvane {

// The namespaces of the invoice XML of the 2005 schema, shared by the
// writer (Invoice::getXML) and the reader (Invoice1Parser).
namespace InvoiceXML {

// The tax authority's 2005 invoice namespace (schema "szamla1.xsd").
extern const char* const NAMESPACE;
// The program's own additions, written with the prefix "szamlaExt1".
extern const char* const EXTENSION_NAMESPACE;
extern const char* const EXTENSION_PREFIX;

}

}

#endif
