#ifndef KORVANE_PLUGIN_WEBSHOP_INVENTORYSYNC_H
#define KORVANE_PLUGIN_WEBSHOP_INVENTORYSYNC_H

#include "DataBaseValueLoader.h"
#include "SteppingTokenRequest.h"
#include "XMLBuilder.h"

#include <FXArray.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The stock upload: the count of each product that has a shop id and a
// stock row (of `ids` only, when given), POSTed to "inventory/" even when
// there is none. Nothing is sent when the stock cannot be read.
class InventorySync : public SteppingTokenRequest, public DataBaseValueLoader {
public:
  static constexpr const char* NAMESPACE = "urn:korvane:webshop:api:inventory";

  InventorySync(SteppingTokenSession* session, const FX::FXArray<FX::FXint>* ids, FX::FXProgressDialog* progress);
  int processValue(int column, const char* name, const char* value) override;

private:
  XMLBuilder::Document document;
  XMLBuilder::Element* current;
};

}
}
}
}

#endif
