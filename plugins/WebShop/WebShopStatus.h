#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPSTATUS_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPSTATUS_H

#include "SteppingTokenRequest.h"
#include "XMLHelper.h"

#include <vector>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

// The status request: every `Entity` element with a `Name` in the answer
// adds that entity kind to the session's supported ones. A 200 answer that
// is no well-formed XML adds none and leaves no history row.
class WebShopStatus : public SteppingTokenRequest, public XMLHelper::SAXParser {
public:
  explicit WebShopStatus(SteppingTokenSession* session);

  // False after a 200 answer that could not be read: no working shop gave it.
  bool readable() const { return read; }

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;

private:
  std::vector<FX::FXString> announced;
  bool read = true;
};

}
}
}
}

#endif
