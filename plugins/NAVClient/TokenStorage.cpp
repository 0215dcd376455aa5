/*
 * Runs one token exchange per renew with credentials copied at construction. The request gets a
 * pointer to the token member, which getToken then returns. The counter is held by reference, so
 * its owner must outlive this object.
 */
#include "TokenStorage.h"
#include "TokenExchangeRequest.h"

namespace Korvane {
namespace NAV {

FX::FXString callTaxId(TaxIdCallback callback, void* context) {
  return callback ? callback(context) : FX::FXString();
}

TokenStorage::TokenStorage(int& counter, const FX::FXString& serviceLocation, const DavurAuthData& authData,
                           Logger* logger, TaxIdCallback taxIdCallback, void* callbackContext)
    : counter(counter),
      serviceLocation(serviceLocation),
      userName(authData.userName),
      password(authData.password),
      signKey(authData.signKey),
      cryptKey(authData.cryptKey),
      logger(logger),
      taxIdCallback(taxIdCallback),
      callbackContext(callbackContext) {}

TokenStorage::~TokenStorage() {}

Reply TokenStorage::renew() {
  // The tax id is asked for at each renewal, so a changed one reaches the next exchange.
  const FX::FXString taxNumber = callTaxId(taxIdCallback, callbackContext);
  TokenExchangeRequest request(counter, serviceLocation + "tokenExchange", userName, password, taxNumber, logger, signKey,
                               cryptKey, &token);
  return request.post();
}

}
}
