#ifndef KORVANE_PLUGIN_WEBSHOP_ALLOWANCESYNC_H
#define KORVANE_PLUGIN_WEBSHOP_ALLOWANCESYNC_H

#include "DataBaseValueLoader.h"
#include "SteppingTokenRequest.h"
#include "XMLBuilder.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The upload of the discount rules, each with the path of its product group.
// Without the discount tables nothing is sent: an empty table would tell
// the shop that there are no discounts.
class AllowanceSync : public SteppingTokenRequest, public DataBaseValueLoader {
public:
  static constexpr const char* NAMESPACE = "urn:korvane:webshop:api:allowances";

  AllowanceSync(SteppingTokenSession* session, FX::FXProgressDialog* progress);
  int processValue(int column, const char* name, const char* value) override;

private:
  XMLBuilder::Document document;
  XMLBuilder::Element* current;
  // Group id -> its path, each group loaded once per run.
  FX::FXStringDict paths;
};

}
}
}
}

#endif
