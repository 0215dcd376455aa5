#ifndef KORVANE_NAV_DAVURXMLCLIENT_H
#define KORVANE_NAV_DAVURXMLCLIENT_H

#include "DavurAuthData.h"
#include "TokenStorage.h"

#include <fx.h>

namespace Korvane {
namespace NAV {

class Logger;

// The client of the online invoice interface. Every operation exchanges a
// fresh token first and holds the client's lock until it returns, so that
// operations from several threads run one after the other.
class DavurXmlClient {
public:
  // The operation names are appended to the service location, which ends in "/".
  DavurXmlClient(const FX::FXString& serviceLocation, const DavurAuthData& authData, Logger* logger,
                 TaxIdCallback taxIdCallback, void* callbackContext);
  ~DavurXmlClient();
  DavurXmlClient(const DavurXmlClient&) = delete;
  DavurXmlClient& operator=(const DavurXmlClient&) = delete;

  // A bare token exchange.
  Reply ping();
  // transactionId is set only from a whole, well-formed 200 answer that names one.
  Reply sendInvoice(const FX::FXString& invoiceXml, const FX::FXString& operation, FX::FXString& transactionId);
  // status is set from a 200 answer that names one ("DONE", "ABORTED", "RECEIVED", "PROCESSING").
  Reply checkStatus(const FX::FXString& transactionId, FX::FXString& status);
  Reply queryInvoiceData(const FX::FXString& invoiceNumber);

private:
  // Renews the token; false, with the refusal in `refusal` and on standard error, when it was refused.
  bool exchangeToken(Reply& refusal);
  FX::FXString url(const char* operation) const { return serviceLocation + operation; }

  FX::FXString serviceLocation;
  int counter;
  TokenStorage tokenStorage;
  FX::FXString userName;
  FX::FXString password;
  FX::FXString signKey;
  Logger* logger;
  TaxIdCallback taxIdCallback;
  void* callbackContext;
  FX::FXMutex lock;
};

}
}

#endif
