/*
 * Runs the invoice operations one at a time: each public operation takes the lock, renews the
 * exchange token and, except for ping(), posts its own request only if the renewal returned 200. A
 * refused renewal is returned as the operation's reply, so the caller can't tell from the status
 * alone which of the two posts failed. The token storage and the requests are handed the same
 * counter, which the lock also guards.
 */
#include "DavurXmlClient.h"
#include "InvoiceRequests.h"

#include "XMLHelper.h"

#include <cstdio>
#include <string>

namespace Korvane {
namespace NAV {

namespace {

// A bare SAXParser is used only for the parse verdict; nothing is read from the answer.
bool wellFormed(const FX::FXString& answer) {
  XMLHelper::SAXParser plain;
  return XMLHelper::parseWithSAX(std::string(answer.text(), static_cast<std::size_t>(answer.length())), &plain);
}

}

// The counter must be declared before tokenStorage, since members are initialised in declaration
// order and the storage is handed the counter.
DavurXmlClient::DavurXmlClient(const FX::FXString& serviceLocation, const DavurAuthData& authData, Logger* logger,
                               TaxIdCallback taxIdCallback, void* callbackContext)
    : serviceLocation(serviceLocation),
      counter(0),
      tokenStorage(counter, serviceLocation, authData, logger, taxIdCallback, callbackContext),
      userName(authData.userName),
      password(authData.password),
      signKey(authData.signKey),
      logger(logger),
      taxIdCallback(taxIdCallback),
      callbackContext(callbackContext) {}

DavurXmlClient::~DavurXmlClient() {}

// Takes no lock itself; the caller must already hold it.
bool DavurXmlClient::exchangeToken(Reply& refusal) {
  refusal = tokenStorage.renew();
  if (refusal.first == 200) return true;
  std::fprintf(stderr, "error: %s\n", refusal.second.text());
  return false;
}

Reply DavurXmlClient::ping() {
  FX::FXMutexLock guard(lock);
  return tokenStorage.renew();
}

Reply DavurXmlClient::sendInvoice(const FX::FXString& invoiceXml, const FX::FXString& operation,
                                  FX::FXString& transactionId) {
  FX::FXMutexLock guard(lock);
  Reply reply;
  if (!exchangeToken(reply)) return reply;
  FX::FXString read;
  ManageInvoiceRequest request(counter, url("manageInvoice"), userName, password, callTaxId(taxIdCallback, callbackContext),
                               logger, signKey, &tokenStorage, invoiceXml, operation, &read);
  // The id was read into a local, so a partial one from a broken answer never reaches the caller.
  // The reply is returned either way, and a 200 with transactionId unchanged means that no usable
  // id came.
  reply = request.post();
  // Sent means a transaction id, read from a whole answer; a truncated one may hold a part of it.
  if (reply.first == 200 && !read.empty() && wellFormed(reply.second)) transactionId = read;
  return reply;
}

Reply DavurXmlClient::checkStatus(const FX::FXString& transactionId, FX::FXString& status) {
  FX::FXMutexLock guard(lock);
  Reply reply;
  if (!exchangeToken(reply)) return reply;
  // The request writes straight into the caller's status while a 200 answer is parsed; with
  // another HTTP status it keeps its old value.
  QueryTransactionStatusRequest request(counter, url("queryTransactionStatus"), userName, password,
                                        callTaxId(taxIdCallback, callbackContext), logger, signKey, transactionId, &status);
  return request.post();
}

Reply DavurXmlClient::queryInvoiceData(const FX::FXString& invoiceNumber) {
  FX::FXMutexLock guard(lock);
  Reply reply;
  if (!exchangeToken(reply)) return reply;
  QueryInvoiceDataRequest request(counter, url("queryInvoiceData"), userName, password,
                                  callTaxId(taxIdCallback, callbackContext), logger, signKey, invoiceNumber);
  return request.post();
}

}
}
