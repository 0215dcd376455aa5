#ifndef KORVANE_PLUGIN_WEBSHOP_PRODUCTGROUPSYNC_H
#define KORVANE_PLUGIN_WEBSHOP_PRODUCTGROUPSYNC_H

#include "DataBaseValueLoader.h"
#include "SteppingTokenRequest.h"
#include "XMLBuilder.h"

#include <vector>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The upload of the groups below the "Webáruház" groups as a tree of nodes.
class ProductGroupSync : public SteppingTokenRequest, public DataBaseValueLoader {
public:
  static constexpr const char* NAMESPACE = "urn:korvane:webshop:api:productgrouptree";

  ProductGroupSync(SteppingTokenSession* session, FX::FXProgressDialog* progress);
  int processValue(int column, const char* name, const char* value) override;

private:
  XMLBuilder::Document document;
  XMLBuilder::Element* current;
  std::vector<XMLBuilder::Element*> parents;
  // The groups on the way down: a group met again closes a loop and is not entered.
  FX::FXStringDict open;
  bool failed;
};

}
}
}
}

#endif
