/*
 * Deletes a product from the shop with one request sent by the constructor, and looks up the shop
 * id that this request needs.
 */
#include "DeleteProduct.h"

#include "FXCURL.h"
#include "ServiceRoot.h"
#include "Statement.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

DeleteProduct::DeleteProduct(SteppingTokenSession* session, const FX::FXString& webshopId,
                             FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Product") {
  // An empty id would leave the bare "product/" path, so nothing is sent.
  if (!supported() || webshopId.empty()) return;
  std::unique_ptr<FX::FXCURL> answer(http_delete("product/" + ServiceRoot::segment(webshopId), "", "", nullptr));
}

FX::FXString DeleteProduct::shopIdOf(TobrelDatabase* db, int productId, bool* failed) {
  Statement select(db, "select webshopid from t_webshopproduct where t_product_1=%id");
  select.setInt("id", productId);
  return select.queryString("", 1, failed);
}

}
}
}
}
