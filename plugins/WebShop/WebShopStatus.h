#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPSTATUS_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPSTATUS_H

#include "SteppingTokenRequest.h"
#include "XMLHelper.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The status request: every `Entity` element with a `Name` in the answer
// adds that entity kind to the session's supported ones.
class WebShopStatus : public SteppingTokenRequest, public XMLHelper::SAXParser {
public:
  explicit WebShopStatus(SteppingTokenSession* session);

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
};

}
}
}
}

#endif
