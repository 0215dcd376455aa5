#ifndef KORVANE_PLUGIN_NAVREPORT_INVOICELOADER_H
#define KORVANE_PLUGIN_NAVREPORT_INVOICELOADER_H

#include <fx.h>

namespace Korvane {
class Invoice;

namespace Plugin {
namespace NAVReport {

// Where the writer gets its documents.
class InvoiceLoader {
public:
  // A newly allocated, loaded and calculated document; the caller owns it.
  virtual Korvane::Invoice* load(int id) = 0;
  // The document's number, empty when there is none.
  virtual FX::FXString getReference(int id) = 0;
  virtual ~InvoiceLoader() {}
};

}
}
}

#endif
