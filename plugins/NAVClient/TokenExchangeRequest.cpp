/*
 * Asks the service for an exchange token and decrypts the one it returns. The request adds nothing
 * to the common frame; its parser gathers the encoded text from character events and decodes it
 * when the document ends, placing the result in the caller's string.
 */
#include "TokenExchangeRequest.h"

#include "Digests.h"

#include <cstdio>

namespace Korvane {
namespace NAV {

TokenExchangeRequest::TokenExchangeRequest(int& counter, const FX::FXString& url, const FX::FXString& login,
                                           const FX::FXString& password, const FX::FXString& taxNumber, Logger* logger,
                                           const FX::FXString& signKey, const FX::FXString& cryptKey, FX::FXString* token)
    : BasicRequest(counter, url, "TokenExchangeRequest", login, password, taxNumber, logger, signKey),
      cryptKey(cryptKey),
      token(token) {}

void TokenExchangeRequest::addRequestData(XMLBuilder::Element*) {}

// The parser clears the token as soon as it is constructed, so an earlier token survives a failed
// post or a status other than 200, but not a 200 answer.
XMLHelper::SAXParser* TokenExchangeRequest::createParser() { return new TokenExchangeResponseParser(token, cryptKey); }

void TokenExchangeRequest::invalidateToken() {}

TokenExchangeResponseParser::TokenExchangeResponseParser(FX::FXString* token, const FX::FXString& cryptKey)
    : inToken(false), token(token), cryptKey(cryptKey) {
  // Made for a 200 answer only: whatever it held before, the token is now this answer's.
  token->clear();
}

TokenExchangeResponseParser::~TokenExchangeResponseParser() {}

void TokenExchangeResponseParser::startElement(const std::string&, const std::string& localName, const std::string&,
                                               const XMLHelper::AttributeList&) {
  inToken = localName == "encodedExchangeToken";
}

void TokenExchangeResponseParser::endElement(const std::string&, const std::string&, const std::string&) {
  inToken = false;
}

// Pieces are only collected here, since Base64 cut at an arbitrary point can't be decoded piece by
// piece.
void TokenExchangeResponseParser::characters(const std::string& text) {
  if (inToken) encoded.append(text.data(), static_cast<FX::FXint>(text.size()));
}

void TokenExchangeResponseParser::endDocument() { *token = decode(encoded, cryptKey); }

FX::FXString TokenExchangeResponseParser::decode(const FX::FXString& encoded, const FX::FXString& cryptKey) {
  const FX::FXint KEY_SIZE = 16;
  // AES-128 reads exactly 16 key bytes from the raw pointer, so a shorter key would be read past
  // its end. With 15 bytes the result is empty and an error is printed.
  if (cryptKey.length() < KEY_SIZE) {
    std::fprintf(stderr, "error: the exchange key is shorter than %d bytes\n", KEY_SIZE);
    return FX::FXString();
  }
  // Both buffers are filled in by the decoders through their last argument and are owned here.
  // Starting from null keeps the delete[] calls valid for a buffer that was not allocated.
  unsigned char* data = nullptr;
  const int length = b64decode(encoded, data);
  unsigned char* plain = nullptr;
  const int plainLength = AES_128_ECB_decode(reinterpret_cast<const unsigned char*>(cryptKey.text()), data,
                                             static_cast<unsigned int>(length), plain);
  FX::FXString result;
  // Assigned by length, as the decrypted bytes need not end in a terminator; a length of zero or
  // below leaves the result empty.
  if (plainLength > 0) result.assign(reinterpret_cast<const FX::FXchar*>(plain), plainLength);
  delete[] data;
  delete[] plain;
  return result;
}

}
}
