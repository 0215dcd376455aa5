#ifndef KORVANE_PLUGIN_WEBSHOP_DELETEPRODUCT_H
#define KORVANE_PLUGIN_WEBSHOP_DELETEPRODUCT_H

#include "SteppingTokenRequest.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// Deletes a product in the shop: DELETE "product/" and its shop id as one
// path segment; nothing for a product that never got one.
class DeleteProduct : public SteppingTokenRequest {
public:
  DeleteProduct(SteppingTokenSession* session, const FX::FXString& webshopId, FX::FXProgressDialog* progress);

  // The shop id kept for a product, also after the product is deleted; empty
  // without one. `failed` is set when it could not be read.
  static FX::FXString shopIdOf(TobrelDatabase* db, int productId, bool* failed);
};

}
}
}
}

#endif
