#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPINVOICECHECK_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPINVOICECHECK_H

#include "SteppingTokenRequest.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// Asks the shop whether orders newer than `since` (the shop's time of the
// last download; empty: any) wait: HEAD "orders/", 200 meaning yes.
class InvoiceCheck : public SteppingTokenRequest {
public:
  InvoiceCheck(SteppingTokenSession* session, FX::FXProgressDialog* progress, const FX::FXString& since);
  bool hasInvoice() const { return waiting; }

private:
  bool waiting;
};

}
}
}
}

#endif
