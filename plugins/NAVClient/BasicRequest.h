#ifndef KORVANE_NAV_BASICREQUEST_H
#define KORVANE_NAV_BASICREQUEST_H

#include "DavurAuthData.h"

#include <fx.h>

namespace XMLBuilder { class Element; }
namespace XMLHelper { class SAXParser; }

namespace Korvane {
namespace NAV {

class Logger;

// One request of the online invoice interface: the common frame (header,
// user and software blocks), its signature, and the one post that sends it.
// Built, posted once and destroyed by the operation that needs it.
class BasicRequest {
public:
  // The API namespace of version 2.0 of the interface.
  static const char* const API_NAMESPACE;
  // The request time in seconds since 1970; the system clock unless a test sets another.
  static long (*requestTime)();
  // Limit of each post's whole exchange.
  static long timeoutSeconds;

  BasicRequest(int& counter, const FX::FXString& url, const FX::FXString& name, const FX::FXString& login,
               const FX::FXString& password, const FX::FXString& taxNumber, Logger* logger, const FX::FXString& signKey);

  virtual FX::FXString getSignature(const FX::FXString& requestId, long time);
  virtual void addRequestData(XMLBuilder::Element* root) = 0;
  // The reader of a successful answer; the caller deletes it.
  virtual XMLHelper::SAXParser* createParser() = 0;
  // The service refused the request's exchange token.
  virtual void invalidateToken() = 0;

  Reply post();

  // Upper-case hexadecimal SHA3-512 of the text, as the interface signs.
  static FX::FXString signatureHash(const FX::FXString& text);

protected:
  ~BasicRequest() = default;

  // requestId, the brief UTC time and the signature key, the start of every signed text.
  FX::FXString signedText(const FX::FXString& requestId, long time) const;

  int& counter;
  FX::FXString url;
  FX::FXString name;
  FX::FXString login;
  FX::FXString passwordHash;
  FX::FXString taxNumber;
  Logger* logger;
  FX::FXString signKey;

private:
  void log(const FX::FXString& text);
  Reply transportFailure(const FX::FXString& error, int status);
};

}
}

#endif
