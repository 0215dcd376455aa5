#ifndef KORVANE_PLUGIN_WEBSHOP_PRODUCTSYNC_H
#define KORVANE_PLUGIN_WEBSHOP_PRODUCTSYNC_H

#include "DataBaseValueLoader.h"
#include "Product.h"
#include "SteppingTokenRequest.h"

#include <FXArray.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The upload of the shop's products that changed since the last complete
// run or have no shop id yet, in batches of at most 500, each answered
// batch saved back with its shop ids and followed by its stock. The run is
// recorded only when every batch was answered 200, so that a failed run is
// sent again.
class ProductSync : public SteppingTokenRequest, public DataBaseValueLoader {
public:
  static const FX::FXint BATCH = 500;

  ProductSync(SteppingTokenSession* session, FX::FXProgressDialog* progress);
  int processValue(int column, const char* name, const char* value) override;

  // Stores the products of the shop's answer, and with them their shop ids,
  // as one unit; false, with none of them kept, when any could not be stored.
  static bool saveAnswer(TobrelDatabase* db, ProductList& answered);

private:
  // Sends one batch; false unless the shop answered 200 and its answer was saved.
  bool sendBatch(FX::FXint from, FX::FXint count, bool withStock, FX::FXString& remote);

  ProductList products;
  FX::FXArray<FX::FXint> groups;
  // 0 while the groups are read, 1 for the products.
  int mode;
  bool failed;
};

}
}
}
}

#endif
