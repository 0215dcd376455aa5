/*
 * Builds one signed XML request, posts it over HTTPS and routes the answer to a reader. post()
 * drives the work: it writes the common blocks, lets the subclass add its data through
 * addRequestData(), then fills in the signature, because a subclass may sign something it computed
 * while adding that data. A 200 answer goes to the parser from createParser(), which writes into
 * the caller's variables; another status is searched for an error code that may trigger
 * invalidateToken(). The request counter is a reference shared with the owner, so numbering
 * continues from one request object to the next.
 */
#include "BasicRequest.h"
#include "GeneralErrorResponseParser.h"
#include "Logger.h"

#include "Digests.h"
#include "FXCURL.h"
#include "TimeAndRounding.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <ctime>
#include <strings.h>

namespace Korvane {
namespace NAV {

namespace {

// The maker's identity, the same in every request.
const char* const SOFTWARE_ID = "ZENTRIK-KORVANE-HU";
const char* const SOFTWARE_NAME = "Zentrik Korvane";
const char* const SOFTWARE_MAIN_VERSION = "2020.06.30";
const char* const SOFTWARE_DEV_NAME = "Zentrik Kft.";
const char* const SOFTWARE_DEV_CONTACT = "info@zentrik.hu";
const char* const SOFTWARE_DEV_TAX_NUMBER = "12345678-2-42";

const char* const MASK = "********";

// The log keeps the start of an answer, enough to read what went wrong.
const FX::FXint LOGGED_ANSWER_BYTES = 64 * 1024;

long systemTime() { return static_cast<long>(std::time(nullptr)); }

XMLBuilder::Element* addText(XMLBuilder::Element* parent, const char* name, const FX::FXString& text) {
  XMLBuilder::Element* element = parent->createElement(name);
  element->setTextNode(text);
  return element;
}

// The body with the text of every element of that name replaced by the mask.
FX::FXString masked(const FX::FXString& body, const char* element) {
  FX::FXString result = body;
  const FX::FXString open = FX::FXString("<") + element + ">";
  const FX::FXString close = FX::FXString("</") + element + ">";
  // Each hit is masked in place and the search resumes just past its opening bracket, so repeated
  // elements are masked too. For instance <passwordHash>AB12</passwordHash> becomes
  // <passwordHash>********</passwordHash>. The mask has a fixed length, so the log does not show
  // how long the value was. An opening tag without a closing one ends the loop.
  for (FX::FXint at = result.find(open); at >= 0; at = result.find(open, at + 1)) {
    FX::FXint start = at + open.length();
    FX::FXint end = result.find(close, start);
    if (end < 0) break;
    result.replace(start, end - start, MASK);
  }
  return result;
}

bool isHttps(const FX::FXString& url) { return strncasecmp(url.text(), "https://", 8) == 0; }

// Copies by length and not up to a terminator, so a zero byte inside an answer does not cut it
// short.
std::string bytes(const FX::FXString& text) { return std::string(text.text(), static_cast<std::size_t>(text.length())); }

}

const char* const BasicRequest::API_NAMESPACE = "http://schemas.nav.gov.hu/OSA/2.0/api";
long (*BasicRequest::requestTime)() = systemTime;
long BasicRequest::timeoutSeconds = 60;

// The password is kept only as its upper-case SHA-512 hash. The counter is held by reference and
// the logger by pointer, so both must outlive the request; a null logger turns logging off.
BasicRequest::BasicRequest(int& counter, const FX::FXString& url, const FX::FXString& name, const FX::FXString& login,
                           const FX::FXString& password, const FX::FXString& taxNumber, Logger* logger,
                           const FX::FXString& signKey)
    : counter(counter),
      url(url),
      name(name),
      login(login),
      passwordHash(sha512(password).upper()),
      taxNumber(taxNumber),
      logger(logger),
      signKey(signKey) {}

FX::FXString BasicRequest::signatureHash(const FX::FXString& text) { return sha3_512(text).upper(); }

FX::FXString BasicRequest::signedText(const FX::FXString& requestId, long time) const {
  return requestId + utc_brief(time) + signKey;
}

FX::FXString BasicRequest::getSignature(const FX::FXString& requestId, long time) {
  return signatureHash(signedText(requestId, time));
}

void BasicRequest::log(const FX::FXString& text) {
  if (logger) logger->send(text);
}

// Puts the error into a small XML document, so the caller receives XML text here as it would from
// the service.
Reply BasicRequest::transportFailure(const FX::FXString& error, int status) {
  XMLBuilder::Document document;
  document.createDocumentElement("httpError")->setTextNode(error);
  log("httpError: " + error);
  return Reply(status, document.getXML());
}

Reply BasicRequest::post() {
  FX::FXCURL http(FX::FXCURL::CA_PATH);
  // A redirect is an answer: the body goes only where it was addressed.
  http.setFollowRedirects(false);
  // Raised before the id is built, so two posts within one second still get different ids: at time
  // 1593518400 with the counter going from 2 to 3, the id is "tb1593518400c3".
  ++counter;
  http.setURL(url);
  http.addHeader("Content-Type: text/xml");
  // In libcurl a header without a value removes that header, so a larger post does not wait for a
  // "100 Continue" answer.
  http.addHeader("Expect: ");

  // Read once: the timestamp element, the request id and the signature must all come from the same
  // second, or the signature would not match the header.
  const long time = requestTime();
  const FX::FXString requestId = "tb" + FX::FXStringVal(static_cast<FX::FXlong>(time)) + "c" + FX::FXStringVal(counter);
  XMLBuilder::Document document;
  document.addNamespace("", API_NAMESPACE);
  XMLBuilder::Element* root = document.createDocumentElement(name);
  XMLBuilder::Element* header = root->createElement("header");
  addText(header, "requestId", requestId);
  addText(header, "timestamp", utc(time));
  addText(header, "requestVersion", "2.0");
  addText(header, "headerVersion", "1.0");
  XMLBuilder::Element* user = root->createElement("user");
  addText(user, "login", login);
  addText(user, "passwordHash", passwordHash);
  addText(user, "taxNumber", taxNumber);
  // Created now to hold its place after taxNumber in the user block; its text is set once the
  // request data is in.
  XMLBuilder::Element* signature = user->createElement("requestSignature");
  XMLBuilder::Element* software = root->createElement("software");
  addText(software, "softwareId", SOFTWARE_ID);
  addText(software, "softwareName", SOFTWARE_NAME);
  addText(software, "softwareOperation", "LOCAL_SOFTWARE");
  addText(software, "softwareMainVersion", SOFTWARE_MAIN_VERSION);
  addText(software, "softwareDevName", SOFTWARE_DEV_NAME);
  addText(software, "softwareDevContact", SOFTWARE_DEV_CONTACT);
  addText(software, "softwareDevCountryCode", "HU");
  addText(software, "softwareDevTaxNumber", SOFTWARE_DEV_TAX_NUMBER);
  addRequestData(root);
  // After the operation's data: the manageInvoice signature covers its hash.
  signature->setTextNode(getSignature(requestId, time));

  const FX::FXString body = document.getXML();
  http.setPostFields(body);
  http.setHTTPMethodPost();
  http.setTimeout(timeoutSeconds);
  // Logged before the address check, so a refused request leaves its trace too. Only the logged
  // copy is masked; the body to be posted keeps its values.
  log(url);
  log(masked(masked(body, "passwordHash"), "exchangeToken"));

  // Status 0 marks a request that was never sent. No parser has been created by then, so the
  // caller's output variables stay untouched.
  if (!isHttps(url)) return transportFailure("refused: the address does not start with https://", 0);
  if (!http.perform()) return transportFailure(http.getError(), http.getResponseStatus());

  const FX::FXString answer = http.getBuffer();
  // Only the log entry is cut: of a 70000-byte answer the first 65536 bytes are logged, while
  // parsing and the Reply use all of it.
  log(answer.length() > LOGGED_ANSWER_BYTES ? answer.left(LOGGED_ANSWER_BYTES) : answer);
  const int status = http.getResponseStatus();
  if (status == 200) {
    XMLHelper::SAXParser* parser = createParser();
    // The parse result is not passed on: a malformed answer still returns status 200, and the
    // reader may have stored part of a value. A caller that needs a whole document must check the
    // text itself.
    XMLHelper::parseWithSAX(bytes(answer), parser);
    delete parser;
  } else {
    FX::FXString message;
    FX::FXString errorCode;
    GeneralErrorResponseParser parser(&message, &errorCode);
    XMLHelper::parseWithSAX(bytes(answer), &parser);
    if (errorCode == "INVALID_EXCHANGE_TOKEN") invalidateToken();
  }
  return Reply(status, answer);
}

}
}
