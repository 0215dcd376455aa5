/*
 * Asks the shop for its status in the constructor and parses the answer with the object itself as
 * the SAX handler. Entity names are gathered first and registered after parsing, so a 200 answer
 * that breaks off halfway registers none.
 */
#include "WebShopStatus.h"

#include "FXCURL.h"
#include "SteppingTokenSession.h"

#include <memory>
#include <new>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

WebShopStatus::WebShopStatus(SteppingTokenSession* session) : SteppingTokenRequest(session, nullptr, "Status") {
  std::unique_ptr<FX::FXCURL> answer(http_get("status/", "", "text/xml", nullptr));
  const FX::FXString body = answer->getBuffer();
  bool wellFormed = false;
  if (status() > 0 && !body.empty()) {
    try {
      wellFormed = XMLHelper::parseWithSAX(std::string(body.text(), static_cast<std::size_t>(body.length())), this);
    } catch (const XMLHelper::ParserException&) {
    } catch (const std::bad_alloc&) {
    }
  }
  // Only a 200 answer can be unreadable: one with an empty body is, while a 404 counts as read
  // whatever its body holds.
  read = wellFormed || status() != 200;
  if (!read) {
    session->log("Status", "The answer is not well-formed XML; nothing was taken from it");
    return;
  }
  for (const FX::FXString& name : announced) session->registerEntity(name);
  saveLastRun(nullptr);
}

void WebShopStatus::startElement(const std::string&, const std::string& localName, const std::string&,
                                 const XMLHelper::AttributeList& attributes) {
  if (localName != "Entity") return;
  const int name = attributes.getAttributeIndex("Name");
  if (name >= 0) announced.push_back(attributes.getAttributeValue(name).c_str());
}

}
}
}
}
