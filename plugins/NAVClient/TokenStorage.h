#ifndef KORVANE_NAV_TOKENSTORAGE_H
#define KORVANE_NAV_TOKENSTORAGE_H

#include "DavurAuthData.h"

#include <fx.h>

namespace Korvane {
namespace NAV {

class Logger;

// Exchanges tokens and keeps the latest decoded one. Every renew is a new
// exchange; nothing is reused. Used under its client's lock only.
class TokenStorage {
public:
  TokenStorage(int& counter, const FX::FXString& serviceLocation, const DavurAuthData& authData, Logger* logger,
               TaxIdCallback taxIdCallback, void* callbackContext);
  ~TokenStorage();
  TokenStorage(const TokenStorage&) = delete;
  TokenStorage& operator=(const TokenStorage&) = delete;

  // One token exchange; after a 200 reply the token is what that answer decoded to.
  Reply renew();

  const FX::FXString& getToken() const { return token; }

private:
  int& counter;
  FX::FXString token;
  FX::FXString serviceLocation;
  FX::FXString userName;
  FX::FXString password;
  FX::FXString signKey;
  FX::FXString cryptKey;
  Logger* logger;
  TaxIdCallback taxIdCallback;
  void* callbackContext;
};

// The taxpayer id from the callback, empty without one.
FX::FXString callTaxId(TaxIdCallback callback, void* context);

}
}

#endif
