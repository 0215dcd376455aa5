#ifndef KORVANE_TEST_NAVSTANDIN_H
#define KORVANE_TEST_NAVSTANDIN_H

#include "LocalHttpServer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

// The interface's own computations, made here with OpenSSL directly so that
// the stand-in does not share the client's code.
std::string sha512Upper(const std::string& text);
std::string sha3Upper(const std::string& text);
std::string base64(const std::string& bytes);
std::string unbase64(const std::string& text);
// AES-128-ECB with PKCS#7 padding under the key's first 16 bytes, as Base64.
std::string encipherToken(const std::string& token, const std::string& key);

// The elements of a document in order: local name and the text directly inside.
typedef std::vector<std::pair<std::string, std::string>> ElementList;
ElementList readElements(const std::string& xml);
std::vector<std::string> textsOf(const ElementList& elements, const std::string& localName);
// The first text of that element, "(none)" without one.
std::string textOf(const ElementList& elements, const std::string& localName);
std::string textOf(const std::string& xml, const std::string& localName);

// The request signature the interface expects of a request body: SHA3-512 of
// requestId, the time of timestamp as yyyyMMddHHmmss and the key, for
// manageInvoice followed by the hash of each invoice operation in index order.
std::string expectedSignature(const std::string& body, const std::string& signKey);
// The hash of one invoice operation: SHA3-512 of the operation and its data.
std::string operationHash(const std::string& operation, const std::string& invoiceData);

// Answers of the interface's schema, in its API namespace.
std::string generalErrorAnswer(const std::string& requestId, const std::string& errorCode, const std::string& message);
std::string tokenExchangeAnswer(const std::string& requestId, const std::string& encodedToken);
std::string manageInvoiceAnswer(const std::string& requestId, const std::string& transactionId);
// Each ABORTED result with a business validation of `validationErrorCode`, when given.
std::string transactionStatusAnswer(const std::string& requestId, const std::vector<std::string>& statuses,
                                    const std::string& validationErrorCode = "");

// An invoice the stand-in holds: the transaction that reported it and its data (Base64).
struct HeldInvoice {
  std::string transactionId;
  std::string data;
};
// The answer to an invoice query: the invoice with its audit data, or no result.
std::string invoiceDataAnswer(const std::string& requestId, const HeldInvoice* found = nullptr);
// The same document with every element under the prefix.
std::string prefixed(const std::string& xml, const std::string& prefix);

struct NavAccount {
  std::string login = "korvaneteszt";
  std::string password = "Jelszo123";
  std::string signKey = "ac-ac3a-7f661bff7d342N43CYX4U9FG";
  std::string exchangeKey = "1234567890abcdef";
  std::string taxNumber = "11111111";
};

// What the stand-in does with one request instead of its usual answer.
struct NavPlan {
  enum Kind { ANSWER, DROP, DELAY };
  Kind kind = ANSWER;
  int status = 200;
  std::string body;  // the whole answer, unless it is a general error answer
  bool generalError = false;
  std::string errorCode;  // of the general error answer; empty: none
  int delayMilliseconds = 0;
  // Run when the request has arrived, before anything else is done with it.
  std::function<void()> arrival;

  // The usual answer, after the delay.
  static NavPlan usual(int delayMilliseconds = 0);
  static NavPlan answer(int status, const std::string& body);
  static NavPlan error(int status, const std::string& errorCode);
  static NavPlan drop();
};

// A stand-in of the online invoice interface over HTTPS on 127.0.0.1 with a
// throw-away CA. It answers by URL suffix, checks every request's login,
// password hash, signature and exchange token (a failed check is recorded and
// refused), hands out enciphered tokens, and lets a test plan the answers to
// the next requests. It holds every invoice a submission gave it, by number:
// the query by number answers it with its audit data, and a second
// submission of a number it holds is aborted as the service aborts it
// (INVOICE_NUMBER_NOT_UNIQUE at its status query).
class NavStandIn {
public:
  explicit NavStandIn(const NavAccount& account);
  bool ok() const;
  // The CA's certificate as a PEM file, for the clients' CA_PATH.
  const std::string& caFile() const { return caPath; }
  // The service location, ending in "/v2/".
  std::string serviceLocation() const;
  std::string url(const std::string& path) const { return server->url(path); }

  // The next requests, one plan each, whatever their kind.
  void plan(const NavPlan& plan);
  // invoiceStatus of the next status answers, in turn; "DONE" when none is left.
  void statuses(const std::vector<std::string>& next);

  std::vector<HttpRequest> requests() const { return server->requests(); }
  // Waits until `count` requests have arrived; false after ten seconds.
  bool waitForRequests(size_t count) const;
  std::vector<std::string> bodies() const;
  std::vector<std::string> rejections() const;
  std::vector<std::string> issuedTokens() const;
  std::vector<std::string> transactionIds() const;
  // The invoices held, by number.
  std::map<std::string, HeldInvoice> heldInvoices() const;
  // Every request is shown to the observer when it arrives, with its operation.
  void observe(const std::function<void(const std::string& operation, const std::string& body)>& observer);

private:
  HttpResponse handle(const HttpRequest& request);
  std::string check(const std::string& operation, const std::string& body);

  NavAccount account;
  TestCertificateAuthority authority;
  std::string caPath;
  mutable std::mutex lock;
  mutable std::condition_variable arrived;
  size_t arrivals = 0;
  std::deque<NavPlan> plans;
  std::deque<std::string> statusQueue;
  std::vector<std::string> refused;
  std::vector<std::string> tokens;
  std::vector<std::string> transactions;
  std::map<std::string, HeldInvoice> held;
  // Transactions of numbers held already: aborted.
  std::set<std::string> secondReports;
  std::function<void(const std::string&, const std::string&)> observer;
  std::unique_ptr<LocalHttpServer> server;
};

}

#endif
