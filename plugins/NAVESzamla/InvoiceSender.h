#ifndef KORVANE_PLUGIN_NAVINVOICE_INVOICESENDER_H
#define KORVANE_PLUGIN_NAVINVOICE_INVOICESENDER_H

#include <fx.h>

namespace Korvane {
class Invoice;

namespace Plugin {
namespace NAVInvoice {

// Records a sending and submits it at once, on the calling thread.
class InvoiceSender {
public:
  // A new sending of the XML that supersedes `previousId` (when above 0);
  // with `notify`, a successful submission shows a notification.
  virtual void sendToNav(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference,
                         int invoiceId, int previousId, FX::FXuchar notify) const = 0;
  // The document as it is in memory, superseding the latest sending of its reference.
  virtual void sendToNav(Korvane::Invoice* invoice) const = 0;

protected:
  ~InvoiceSender() = default;
};

}
}
}

#endif
