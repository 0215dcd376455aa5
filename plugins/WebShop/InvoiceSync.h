#ifndef KORVANE_PLUGIN_WEBSHOP_INVOICESYNC_H
#define KORVANE_PLUGIN_WEBSHOP_INVOICESYNC_H

#include "SteppingTokenRequest.h"

namespace Korvane {
class Invoice;
class Partner;

namespace Plugin {
namespace WebShop {
namespace API {

// The download of the shop's new orders and their import: the documents of
// a 200 answer, each order once, saved with their buyers, their shop ids and
// the run's history row as one unit. A 304 only moves the history on; any
// other answer changes nothing.
class InvoiceSync : public SteppingTokenRequest {
public:
  InvoiceSync(SteppingTokenSession* session, FX::FXProgressDialog* progress);

  // Saves the documents that may come from the shop, with their partners
  // among `partners` and the history row, in one unit; false (after a box)
  // when any of it could not be stored, and then nothing is.
  bool saveInvoices(FX::FXObjectListOf<Invoice>& documents, FX::FXObjectListOf<Partner>& partners,
                    const FX::FXchar* remote);

  // Only documents being edited come from the shop: no issued or closed
  // status, no product issue, no list code.
  static bool isForEditing(const Invoice* document);

private:
  // The shop id of the document, empty without one.
  static FX::FXString shopIdOf(const Invoice* document);
  bool isImported(const FX::FXString& shopId, bool& failed) const;
};

}
}
}
}

#endif
