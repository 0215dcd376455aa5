#ifndef KORVANE_NAV_TOKENEXCHANGEREQUEST_H
#define KORVANE_NAV_TOKENEXCHANGEREQUEST_H

#include "BasicRequest.h"

#include "XMLHelper.h"

namespace Korvane {
namespace NAV {

// The token exchange: the common frame alone.
class TokenExchangeRequest : public BasicRequest {
public:
  TokenExchangeRequest(int& counter, const FX::FXString& url, const FX::FXString& login, const FX::FXString& password,
                       const FX::FXString& taxNumber, Logger* logger, const FX::FXString& signKey,
                       const FX::FXString& cryptKey, FX::FXString* token);
  void addRequestData(XMLBuilder::Element* root) override;
  XMLHelper::SAXParser* createParser() override;
  void invalidateToken() override;

private:
  FX::FXString cryptKey;
  FX::FXString* token;
};

// Reads encodedExchangeToken and, at the end, decodes it into the token:
// Base64, then AES-128-ECB under the first 16 bytes of the exchange key.
// The token is empty when the answer gives none that decodes.
class TokenExchangeResponseParser : public XMLHelper::SAXParser {
public:
  TokenExchangeResponseParser(FX::FXString* token, const FX::FXString& cryptKey);
  void endDocument() override;
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  ~TokenExchangeResponseParser() override;

  // The plaintext of the Base64 text under the key; empty when it does not decrypt
  // or the key is shorter than 16 bytes.
  static FX::FXString decode(const FX::FXString& encoded, const FX::FXString& cryptKey);

private:
  bool inToken;
  FX::FXString encoded;
  FX::FXString* token;
  FX::FXString cryptKey;
};

}
}

#endif
