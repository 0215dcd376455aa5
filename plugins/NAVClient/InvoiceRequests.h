#ifndef KORVANE_NAV_INVOICEREQUESTS_H
#define KORVANE_NAV_INVOICEREQUESTS_H

#include "BasicRequest.h"

namespace Korvane {
namespace NAV {

class TokenStorage;

// manageInvoice: one invoice, Base64, under the token just exchanged. Its
// signature also covers the invoice hash, SHA3-512 of the operation and the Base64 text.
class ManageInvoiceRequest : public BasicRequest {
public:
  ManageInvoiceRequest(int& counter, const FX::FXString& url, const FX::FXString& login, const FX::FXString& password,
                       const FX::FXString& taxNumber, Logger* logger, const FX::FXString& signKey,
                       TokenStorage* tokenStorage, const FX::FXString& invoiceXml, const FX::FXString& operation,
                       FX::FXString* transactionId);
  FX::FXString getSignature(const FX::FXString& requestId, long time) override;
  void addRequestData(XMLBuilder::Element* root) override;
  XMLHelper::SAXParser* createParser() override;
  // A new token is exchanged; its reply is not the caller's.
  void invalidateToken() override;

  // The hash of one invoice operation as the signature takes it.
  static FX::FXString invoiceHashOf(const FX::FXString& operation, const FX::FXString& invoiceData);

private:
  TokenStorage* tokenStorage;
  FX::FXString invoiceHash;
  FX::FXString invoiceXml;
  FX::FXString operation;
  FX::FXString* transactionId;
};

// queryTransactionStatus of one earlier submission.
class QueryTransactionStatusRequest : public BasicRequest {
public:
  QueryTransactionStatusRequest(int& counter, const FX::FXString& url, const FX::FXString& login,
                                const FX::FXString& password, const FX::FXString& taxNumber, Logger* logger,
                                const FX::FXString& signKey, const FX::FXString& transactionId, FX::FXString* status);
  void addRequestData(XMLBuilder::Element* root) override;
  XMLHelper::SAXParser* createParser() override;
  void invalidateToken() override;

private:
  FX::FXString transactionId;
  FX::FXString* status;
};

// queryInvoiceData of one outgoing invoice by its number.
class QueryInvoiceDataRequest : public BasicRequest {
public:
  QueryInvoiceDataRequest(int& counter, const FX::FXString& url, const FX::FXString& login, const FX::FXString& password,
                          const FX::FXString& taxNumber, Logger* logger, const FX::FXString& signKey,
                          const FX::FXString& invoiceNumber);
  void addRequestData(XMLBuilder::Element* root) override;
  XMLHelper::SAXParser* createParser() override;
  void invalidateToken() override;

private:
  FX::FXString invoiceNumber;
};

}
}

#endif
