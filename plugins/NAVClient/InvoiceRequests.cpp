/*
 * Supplies the operation-specific part of three requests whose frame, signature and posting come
 * from BasicRequest. Each one adds its elements under the root and creates the parser that fits
 * its answer. The invoice submission also extends the signature with a hash that it computes while
 * adding its data, so addRequestData() has to run before getSignature(), as post() does.
 */
#include "InvoiceRequests.h"
#include "ElementTextParser.h"
#include "TokenStorage.h"

#include "Digests.h"
#include "XMLBuilder.h"

namespace Korvane {
namespace NAV {

namespace {

void addText(XMLBuilder::Element* parent, const char* name, const FX::FXString& text) {
  parent->createElement(name)->setTextNode(text);
}

}

// The token storage and transactionId are kept as pointers and used during post(), so both must
// live until it returns.
ManageInvoiceRequest::ManageInvoiceRequest(int& counter, const FX::FXString& url, const FX::FXString& login,
                                           const FX::FXString& password, const FX::FXString& taxNumber, Logger* logger,
                                           const FX::FXString& signKey, TokenStorage* tokenStorage,
                                           const FX::FXString& invoiceXml, const FX::FXString& operation,
                                           FX::FXString* transactionId)
    : BasicRequest(counter, url, "ManageInvoiceRequest", login, password, taxNumber, logger, signKey),
      tokenStorage(tokenStorage),
      invoiceXml(invoiceXml),
      operation(operation),
      transactionId(transactionId) {}

// The hash covers the Base64 text, not the XML behind it: for operation "CREATE" and the XML <a/>
// the hashed text is "CREATEPGEvPg==".
FX::FXString ManageInvoiceRequest::invoiceHashOf(const FX::FXString& operation, const FX::FXString& invoiceData) {
  return signatureHash(operation + invoiceData);
}

// Adds the upper-case invoice hash, 128 hexadecimal digits, after the common signed text. Before
// addRequestData() has run the hash is still empty, and the signature would not cover the invoice.
FX::FXString ManageInvoiceRequest::getSignature(const FX::FXString& requestId, long time) {
  return signatureHash(signedText(requestId, time) + invoiceHash);
}

void ManageInvoiceRequest::addRequestData(XMLBuilder::Element* root) {
  // The token is fetched while the body is being built, not when the request object is
  // constructed.
  addText(root, "exchangeToken", tokenStorage->getToken());
  XMLBuilder::Element* operations = root->createElement("invoiceOperations");
  addText(operations, "compressedContent", "false");
  XMLBuilder::Element* invoiceOperation = operations->createElement("invoiceOperation");
  addText(invoiceOperation, "index", "1");
  addText(invoiceOperation, "invoiceOperation", operation);
  // Encoded once, and the same string is both sent and hashed. Changing one without the other
  // would break the signature.
  const FX::FXString data =
      b64encode(reinterpret_cast<const unsigned char*>(invoiceXml.text()), static_cast<unsigned long long>(invoiceXml.length()));
  addText(invoiceOperation, "invoiceData", data);
  invoiceHash = invoiceHashOf(operation, data);
}

XMLHelper::SAXParser* ManageInvoiceRequest::createParser() { return new ManageInvoiceResponseParser(transactionId); }

// Called from within post() after a refusal. The invoice is not posted again here; post() still
// returns the refusal, and a resend is up to the caller.
void ManageInvoiceRequest::invalidateToken() { tokenStorage->renew(); }

QueryTransactionStatusRequest::QueryTransactionStatusRequest(int& counter, const FX::FXString& url,
                                                             const FX::FXString& login, const FX::FXString& password,
                                                             const FX::FXString& taxNumber, Logger* logger,
                                                             const FX::FXString& signKey,
                                                             const FX::FXString& transactionId, FX::FXString* status)
    : BasicRequest(counter, url, "QueryTransactionStatusRequest", login, password, taxNumber, logger, signKey),
      transactionId(transactionId),
      status(status) {}

void QueryTransactionStatusRequest::addRequestData(XMLBuilder::Element* root) {
  addText(root, "transactionId", transactionId);
}

// The parser is allocated here and deleted by post(); it writes into the status pointer, which
// must still be valid then.
XMLHelper::SAXParser* QueryTransactionStatusRequest::createParser() {
  return new QueryTransactionStatusResponseParser(status);
}

// This request carries no exchange token, so there is none to replace.
void QueryTransactionStatusRequest::invalidateToken() {}

QueryInvoiceDataRequest::QueryInvoiceDataRequest(int& counter, const FX::FXString& url, const FX::FXString& login,
                                                 const FX::FXString& password, const FX::FXString& taxNumber,
                                                 Logger* logger, const FX::FXString& signKey,
                                                 const FX::FXString& invoiceNumber)
    : BasicRequest(counter, url, "QueryInvoiceDataRequest", login, password, taxNumber, logger, signKey),
      invoiceNumber(invoiceNumber) {}

// The direction is fixed to OUTBOUND, so only invoices issued by the taxpayer are looked up.
void QueryInvoiceDataRequest::addRequestData(XMLBuilder::Element* root) {
  XMLBuilder::Element* query = root->createElement("invoiceNumberQuery");
  addText(query, "invoiceNumber", invoiceNumber);
  addText(query, "invoiceDirection", "OUTBOUND");
}

// Stores nothing: the caller gets the whole answer text in the Reply.
XMLHelper::SAXParser* QueryInvoiceDataRequest::createParser() { return new QueryInvoiceDataResponseParser; }

void QueryInvoiceDataRequest::invalidateToken() {}

}
}
