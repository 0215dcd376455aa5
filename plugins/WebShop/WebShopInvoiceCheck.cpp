/*
 * Sends its request from the constructor, so hasInvoice can be asked at once; when supported() is
 * false nothing is sent and the answer stays false.
 */
#include "WebShopInvoiceCheck.h"

#include "FXCURL.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

InvoiceCheck::InvoiceCheck(SteppingTokenSession* session, FX::FXProgressDialog* progress, const FX::FXString& since)
    : SteppingTokenRequest(session, progress, "Order"), waiting(false) {
  if (!supported()) return;
  FX::FXStringDict headers;
  if (!since.empty()) headers.insert("If-Modified-Since", since.text());
  std::unique_ptr<FX::FXCURL> answer(http_head("orders/", "", "", &headers));
  waiting = status() == 200;
}

}
}
}
}
