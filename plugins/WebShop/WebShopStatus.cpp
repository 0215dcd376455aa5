#include "WebShopStatus.h"

#include "FXCURL.h"
#include "SteppingTokenSession.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

WebShopStatus::WebShopStatus(SteppingTokenSession* session) : SteppingTokenRequest(session, nullptr, "Status") {
  std::unique_ptr<FX::FXCURL> answer(http_get("status/", "", "text/xml", nullptr));
  const FX::FXString body = answer->getBuffer();
  if (status() > 0 && !body.empty()) XMLHelper::parseWithSAX(std::string(body.text(), static_cast<std::size_t>(body.length())), this);
  saveLastRun(nullptr);
}

void WebShopStatus::startElement(const std::string&, const std::string& localName, const std::string&,
                                 const XMLHelper::AttributeList& attributes) {
  if (localName != "Entity") return;
  const int name = attributes.getAttributeIndex("Name");
  if (name >= 0) session->registerEntity(attributes.getAttributeValue(name).c_str());
}

}
}
}
}
