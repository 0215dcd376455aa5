/*
 * Plays the invoice service for the tests on a local HTTPS server. The free functions hash,
 * encode, encipher, read XML and build the answers; they keep no state. Each request goes through
 * handle, which takes the next plan, runs the callbacks, checks the request and then gives the
 * planned or the usual answer. A submission needs the newest token from an earlier token exchange,
 * and its transaction id and invoice data are kept for later queries. One lock guards the queues
 * and records shared by the server's handler and the test, and the accessors here return copies
 * taken under it.
 */
#include "NavStandIn.h"

#include "TempEnvironment.h"
#include "XMLHelper.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace KorvaneTest {

namespace {

const char* const API_NS = "http://schemas.nav.gov.hu/OSA/2.0/api";

// Writes the high four bits of each byte first, so 0x4F becomes "4F" and a 64-byte digest becomes
// 128 characters.
std::string hexUpper(const unsigned char* bytes, unsigned int size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned int i = 0; i < size; i++) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// The buffer fits the largest digest OpenSSL has; EVP_Digest sets the size really used, and only
// that part is written out.
std::string digest(const EVP_MD* kind, const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), out, &size, kind, nullptr);
  return hexUpper(out, size);
}

// Lists the elements in the order of their start tags, each with its own direct text. For
// <a>x<b>y</b>z</a> the list is ("a", "xz"), ("b", "y").
class ElementReader : public XMLHelper::SAXParser {
public:
  ElementList elements;
  // A stack of positions in elements, innermost last. Positions stay valid when the vector grows,
  // which pointers to its entries would not.
  std::vector<size_t> open;

  void startElement(const std::string&, const std::string& localName, const std::string&,
                    const XMLHelper::AttributeList&) override {
    // Taken before the element is added, so the size is the position the new entry will get.
    open.push_back(elements.size());
    elements.emplace_back(localName, "");
  }
  void endElement(const std::string&, const std::string&, const std::string&) override {
    if (!open.empty()) open.pop_back();
  }
  void characters(const std::string& text) override {
    // Appended, because a SAX parser may deliver one text in several pieces and child elements may
    // interrupt it.
    if (!open.empty()) elements[open.back()].second += text;
  }
};

// True for an empty text as well. The lambda takes unsigned char because isspace is undefined for
// the negative values that UTF-8 bytes can have as char.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

const char* const SOFTWARE =
    "<software><softwareId>ZENTRIK-STANDIN-HU</softwareId><softwareName>Stand-in</softwareName>"
    "<softwareOperation>ONLINE_SERVICE</softwareOperation><softwareMainVersion>2.0</softwareMainVersion>"
    "<softwareDevName>Korvane tests</softwareDevName><softwareDevContact>tests@example.com</softwareDevContact>"
    "</software>";

// A response document: header, result and software, then the kind's own elements.
std::string response(const std::string& root, const std::string& requestId, const char* funcCode,
                     const std::string& errorCode, const std::string& message, const std::string& rest) {
  // The error code and the message are left out when empty, so a successful result holds only its
  // funcCode.
  std::string result = "<funcCode>" + std::string(funcCode) + "</funcCode>";
  if (!errorCode.empty()) result += "<errorCode>" + errorCode + "</errorCode>";
  if (!message.empty()) result += "<message>" + message + "</message>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + root + " xmlns=\"" + API_NS + "\">\n"
         "<header><requestId>" + (requestId.empty() ? std::string("RID0") : requestId) +
         "</requestId><timestamp>2024-03-15T10:00:00.000Z</timestamp><requestVersion>2.0</requestVersion>"
         "<headerVersion>1.0</headerVersion></header>\n<result>" + result + "</result>\n" + SOFTWARE + "\n" + rest +
         "</" + root + ">\n";
}

// The last part of the request path, with the root element its body must have. check refuses an
// operation that is not listed here.
const std::map<std::string, std::string> ROOTS = {
    {"tokenExchange", "TokenExchangeRequest"},
    {"manageInvoice", "ManageInvoiceRequest"},
    {"queryTransactionStatus", "QueryTransactionStatusRequest"},
    {"queryInvoiceData", "QueryInvoiceDataRequest"},
};

}

std::string sha512Upper(const std::string& text) { return digest(EVP_sha512(), text); }

std::string sha3Upper(const std::string& text) { return digest(EVP_sha3_512(), text); }

std::string base64(const std::string& bytes) {
  // Every 3 bytes or part of them give 4 characters, and EVP_EncodeBlock adds a closing zero byte
  // that needs room too. For 5 bytes the buffer is 9 and the returned size 8, so the resize drops
  // the zero.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]), reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int>(bytes.size()));
  text.resize(size);
  return text;
}

std::string unbase64(const std::string& text) {
  // Four characters decode to three bytes. "YQ==" gives three bytes at first, and its two padding
  // signs then take off two, leaving "a".
  std::string bytes(3 * (text.size() / 4) + 3, '\0');
  int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&bytes[0]), reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<int>(text.size()));
  // Malformed input gives this marker text instead of an error, so a comparison in a test fails
  // visibly.
  if (size < 0) return "(not Base64)";
  bytes.resize(size);
  // DecodeBlock keeps the padding's zero bytes.
  for (size_t end = text.size(); end > 0 && text[end - 1] == '='; end--) bytes.pop_back();
  return bytes;
}

// Enciphers with AES-128 in ECB mode, which uses no initialisation vector, and returns Base64. The
// key must hold at least 16 bytes, as the cipher reads that many from it.
std::string encipherToken(const std::string& token, const std::string& key) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // The extra room covers the block padding, which is on by default and adds 1 to 16 bytes: a
  // token of 41 characters becomes 48 bytes.
  std::string out(token.size() + 32, '\0');
  int written = 0;
  int tail = 0;
  EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(&out[0]), &written,
                    reinterpret_cast<const unsigned char*>(token.data()), static_cast<int>(token.size()));
  // Writes the last padded block directly behind what the update wrote, hence the offset.
  EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char*>(&out[written]), &tail);
  EVP_CIPHER_CTX_free(context);
  out.resize(written + tail);
  return base64(out);
}

// Keeps local names only, so a document reads the same with or without namespace prefixes.
ElementList readElements(const std::string& xml) {
  ElementReader reader;
  XMLHelper::parseWithSAX(xml, &reader);
  return reader.elements;
}

// Ignores nesting: an element inside another of the same name is listed after it, as happens with
// invoiceOperation.
std::vector<std::string> textsOf(const ElementList& elements, const std::string& localName) {
  std::vector<std::string> found;
  for (const auto& element : elements)
    if (element.first == localName) found.push_back(element.second);
  return found;
}

// Gives the first match in document order. The marker tells a missing element from one that is
// present but empty.
std::string textOf(const ElementList& elements, const std::string& localName) {
  std::vector<std::string> found = textsOf(elements, localName);
  return found.empty() ? "(none)" : found[0];
}

std::string textOf(const std::string& xml, const std::string& localName) { return textOf(readElements(xml), localName); }

// The invoice data goes in as the Base64 text of the request, not decoded.
std::string operationHash(const std::string& operation, const std::string& invoiceData) {
  return sha3Upper(operation + invoiceData);
}

// Works out the signature a request should carry from its own body: request id, timestamp and
// signing key, and for a submission also the hash of each invoice, all joined and hashed once
// more. A change to any of these parts gives another signature.
std::string expectedSignature(const std::string& body, const std::string& signKey) {
  ElementList elements = readElements(body);
  std::string brief;
  // Keeps the first 14 digits, so "2024-03-15T10:00:00.000Z" becomes "20240315100000" without
  // separators and milliseconds.
  for (char c : textOf(elements, "timestamp"))
    if (std::isdigit(static_cast<unsigned char>(c)) && brief.size() < 14) brief += c;
  std::string text = textOf(elements, "requestId") + brief + signKey;
  if (!elements.empty() && elements[0].first == "ManageInvoiceRequest") {
    // The inner invoiceOperation holds the operation, the outer one only elements.
    std::vector<std::string> operations;
    for (const auto& element : elements)
      if (element.first == "invoiceOperation" && !blank(element.second)) operations.push_back(element.second);
    std::vector<std::string> indexes = textsOf(elements, "index");
    std::vector<std::string> data = textsOf(elements, "invoiceData");
    std::vector<std::pair<int, std::string>> hashes;
    // Pairs the three lists by position and stops at the shortest, so an incomplete entry cannot
    // read past an end.
    for (size_t i = 0; i < indexes.size() && i < operations.size() && i < data.size(); i++)
      hashes.emplace_back(std::stoi(indexes[i]), operationHash(operations[i], data[i]));
    // The hashes are joined by index, whatever their order in the body. The index was turned into
    // a number so that 10 sorts after 2.
    std::sort(hashes.begin(), hashes.end());
    for (const auto& hash : hashes) text += hash.second;
  }
  return sha3Upper(text);
}

std::string generalErrorAnswer(const std::string& requestId, const std::string& errorCode, const std::string& message) {
  return response("GeneralErrorResponse", requestId, "ERROR", errorCode, message, "");
}

// The validity times are constants five minutes apart. check compares a token only with the newest
// one and does not look at the time.
std::string tokenExchangeAnswer(const std::string& requestId, const std::string& encodedToken) {
  return response("TokenExchangeResponse", requestId, "OK", "", "",
                  "<encodedExchangeToken>" + encodedToken + "</encodedExchangeToken>\n"
                  "<tokenValidityFrom>2024-03-15T10:00:00.000Z</tokenValidityFrom>\n"
                  "<tokenValidityTo>2024-03-15T10:05:00.000Z</tokenValidityTo>\n");
}

std::string manageInvoiceAnswer(const std::string& requestId, const std::string& transactionId) {
  return response("ManageInvoiceResponse", requestId, "OK", "", "", "<transactionId>" + transactionId + "</transactionId>\n");
}

// Gives one result per status, with indexes counted from 1. Without statuses the whole
// processingResults element is left out, and the validation message appears only for ABORTED with
// an error code.
std::string transactionStatusAnswer(const std::string& requestId, const std::vector<std::string>& statuses,
                                    const std::string& validationErrorCode) {
  std::string results;
  for (size_t i = 0; i < statuses.size(); i++) {
    std::string validation;
    if (statuses[i] == "ABORTED" && !validationErrorCode.empty())
      validation = "<businessValidationMessages><validationResultCode>ERROR</validationResultCode><validationErrorCode>" +
                   validationErrorCode + "</validationErrorCode><message>A megadott számla sorszámmal már történt "
                   "adatszolgáltatás.</message></businessValidationMessages>";
    results += "<processingResult><index>" + std::to_string(i + 1) + "</index><invoiceStatus>" + statuses[i] +
               "</invoiceStatus>" + validation + "<compressedContentIndicator>false</compressedContentIndicator>"
               "</processingResult>\n";
  }
  if (!results.empty())
    results = "<processingResults>" + results + "<originalRequestVersion>2.0</originalRequestVersion></processingResults>\n";
  return response("QueryTransactionStatusResponse", requestId, "OK", "", "", results);
}

// A null pointer stands for an invoice that is not held: the answer is still OK but has no
// invoiceDataResult. The data goes back in the Base64 form in which it was submitted.
std::string invoiceDataAnswer(const std::string& requestId, const HeldInvoice* found) {
  std::string result;
  if (found)
    result = "<invoiceDataResult><invoiceData>" + found->data + "</invoiceData><auditData>"
             "<insdate>2024-03-15T10:00:01.000Z</insdate><insCusUser>korvaneteszt</insCusUser><source>OSZ</source>"
             "<transactionId>" + found->transactionId + "</transactionId><index>1</index>"
             "<originalRequestVersion>2.0</originalRequestVersion></auditData>"
             "<compressedContentIndicator>false</compressedContentIndicator></invoiceDataResult>\n";
  return response("QueryInvoiceDataResponse", requestId, "OK", "", "", result);
}

// Rewrites a document from a default namespace to a prefixed one: with prefix "n", <a></a> becomes
// <n:a></n:a>. Only a letter after the bracket or slash gets the prefix, so the XML declaration
// and comments stay as they are.
std::string prefixed(const std::string& xml, const std::string& prefix) {
  std::string out;
  for (size_t i = 0; i < xml.size(); i++) {
    out += xml[i];
    if (xml[i] != '<') continue;
    // Copies the slash and steps over it, so that the prefix lands between it and the name.
    if (i + 1 < xml.size() && xml[i + 1] == '/') out += xml[++i];
    if (i + 1 < xml.size() && std::isalpha(static_cast<unsigned char>(xml[i + 1]))) out += prefix + ":";
  }
  const std::string plain = "xmlns=\"";
  // Only the first default declaration is renamed, which binds the prefix that the names now use.
  size_t at = out.find(plain);
  if (at != std::string::npos) out.replace(at, plain.size(), "xmlns:" + prefix + "=\"");
  return out;
}

// Leaves kind at its default; handle uses the status and body only when that is ANSWER.
NavPlan NavPlan::answer(int status, const std::string& body) {
  NavPlan plan;
  plan.status = status;
  plan.body = body;
  return plan;
}

// Stores just the code, because the body has to repeat the id of a request that has not arrived
// yet. handle builds it then.
NavPlan NavPlan::error(int status, const std::string& errorCode) {
  NavPlan plan;
  plan.status = status;
  plan.generalError = true;
  plan.errorCode = errorCode;
  return plan;
}

NavPlan NavPlan::drop() {
  NavPlan plan;
  plan.kind = DROP;
  return plan;
}

// The request gets its normal answer after the delay. It also fills a place in the queue: usual()
// followed by error() lets the token exchange pass and fails the submission after it.
NavPlan NavPlan::usual(int milliseconds) {
  NavPlan plan;
  plan.kind = DELAY;
  plan.delayMilliseconds = milliseconds;
  return plan;
}

NavStandIn::NavStandIn(const NavAccount& account) : account(account) {
  if (!authority.ok()) return;
  caPath = TempEnvironment::work() + "/standin-ca.pem";
  if (!writeFile(caPath, authority.certificatePem())) return;
  server.reset(new LocalHttpServer([this](const HttpRequest& request) { return handle(request); },
                                   authority.issue("IP:127.0.0.1")));
}

bool NavStandIn::ok() const { return server && server->ok(); }

// Uses server without a test, so ok() must have been true.
std::string NavStandIn::serviceLocation() const { return server->url("/invoiceService/v2/"); }

// Plans are used up one per request in order of arrival, whatever the operation.
void NavStandIn::plan(const NavPlan& plan) {
  std::lock_guard<std::mutex> guard(lock);
  plans.push_back(plan);
}

// Adds to what is still queued. A status is taken only by a query that gets the usual answer and
// is not about a repeated invoice number.
void NavStandIn::statuses(const std::vector<std::string>& next) {
  std::lock_guard<std::mutex> guard(lock);
  statusQueue.insert(statusQueue.end(), next.begin(), next.end());
}

std::vector<std::string> NavStandIn::bodies() const {
  std::vector<std::string> found;
  for (const HttpRequest& request : requests()) found.push_back(request.body);
  return found;
}

// Entries read "operation: reason". One request can add two, for its content type and for its
// content.
std::vector<std::string> NavStandIn::rejections() const {
  std::lock_guard<std::mutex> guard(lock);
  return refused;
}

std::vector<std::string> NavStandIn::issuedTokens() const {
  std::lock_guard<std::mutex> guard(lock);
  return tokens;
}

std::vector<std::string> NavStandIn::transactionIds() const {
  std::lock_guard<std::mutex> guard(lock);
  return transactions;
}

std::map<std::string, HeldInvoice> NavStandIn::heldInvoices() const {
  std::lock_guard<std::mutex> guard(lock);
  return held;
}

// Replaces the earlier observer; an empty function ends the watching. handle calls a copy, so a
// request already under way may still reach the earlier one.
void NavStandIn::observe(const std::function<void(const std::string&, const std::string&)>& shown) {
  std::lock_guard<std::mutex> guard(lock);
  observer = shown;
}

// Returns the error code of the first test that fails, or an empty text, and records each refusal.
// The caller must hold the lock: tokens and refused are shared, and taking the lock again here
// would deadlock.
std::string NavStandIn::check(const std::string& operation, const std::string& body) {
  ElementList elements = readElements(body);
  auto root = ROOTS.find(operation);
  std::string code;
  if (root == ROOTS.end() || elements.empty() || elements[0].first != root->second) {
    code = "INVALID_REQUEST";
  } else if (textOf(elements, "login") != account.login || textOf(elements, "passwordHash") != sha512Upper(account.password) ||
             textOf(elements, "taxNumber") != account.taxNumber) {
    code = "INVALID_SECURITY_USER";
  } else if (textOf(elements, "requestSignature") != expectedSignature(body, account.signKey)) {
    // The token must be the newest one issued. It is not used up, so it stays good until the next
    // token exchange.
    code = "INVALID_REQUEST_SIGNATURE";
  } else if (operation == "manageInvoice" && (tokens.empty() || textOf(elements, "exchangeToken") != tokens.back())) {
    code = "INVALID_EXCHANGE_TOKEN";
  }
  if (!code.empty()) refused.push_back(operation + ": " + code);
  return code;
}

// The count is the total since the start, not a number of further requests. Requests are counted
// on arrival, so true does not mean they were answered; false means that ten seconds passed first.
bool NavStandIn::waitForRequests(size_t count) const {
  std::unique_lock<std::mutex> guard(lock);
  return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return arrivals >= count; });
}

HttpResponse NavStandIn::handle(const HttpRequest& request) {
  const std::string operation = request.target.substr(request.target.rfind('/') + 1);
  std::function<void(const std::string&, const std::string&)> shown;
  NavPlan plan;
  bool planned = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    // Counted before any callback runs, so a test can wait for a request that a callback is still
    // holding back.
    arrivals++;
    arrived.notify_all();
    shown = observer;
    if (!plans.empty()) {
      plan = plans.front();
      plans.pop_front();
      planned = true;
    }
  }
  // Outside the lock: what runs here may wait on the test.
  if (shown) shown(operation, request.body);
  // Runs before the check and the answer, so the answer reflects whatever the callback changed.
  if (plan.arrival) plan.arrival();

  std::lock_guard<std::mutex> guard(lock);
  const std::string requestId = textOf(request.body, "requestId");
  HttpResponse response;
  response.headers.emplace_back("Content-Type", "application/xml;charset=UTF-8");
  if (request.header("Content-Type") != "text/xml") refused.push_back(operation + ": content type");
  // Done for planned answers too, so a faulty request is recorded even when its answer was fixed
  // beforehand.
  const std::string refusal = check(operation, request.body);

  if (planned) {
    if (plan.kind == NavPlan::DROP) {
      response.closeWithoutAnswer = true;
      return response;
    }
    if (plan.kind == NavPlan::ANSWER) {
      response.status = plan.status;
      response.body = plan.generalError ? generalErrorAnswer(requestId, plan.errorCode, "") : plan.body;
      return response;
    }
    // What remains is a delay: the request goes on to the usual answer below, which is sent later.
    response.delayMilliseconds = plan.delayMilliseconds;
  }

  if (!refusal.empty()) {
    response.status = refusal == "INVALID_SECURITY_USER" ? 401 : 400;
    response.body = generalErrorAnswer(requestId, refusal, "A kérés nem teljesíthető");
  } else if (operation == "tokenExchange") {
    // The running number makes each token different, so an outdated one can be told from the
    // newest.
    tokens.push_back("tok" + std::to_string(tokens.size() + 1) + "-b1aca173-d9e8-4561-9237-0511eed99eaa");
    response.body = tokenExchangeAnswer(requestId, encipherToken(tokens.back(), account.exchangeKey));
  } else if (operation == "manageInvoice") {
    // The first id is T1001XQZ, the second T1002XQZ.
    transactions.push_back("T" + std::to_string(1000 + transactions.size() + 1) + "XQZ");
    const std::string data = textOf(request.body, "invoiceData");
    const std::string number = textOf(unbase64(data), "invoiceNumber");
    // A repeated invoice number is still accepted and gets a transaction id; only its status query
    // reports the failure. The first report stays the one that is held.
    if (held.count(number)) secondReports.insert(transactions.back());
    else held[number] = HeldInvoice{transactions.back(), data};
    response.body = manageInvoiceAnswer(requestId, transactions.back());
  } else if (operation == "queryTransactionStatus") {
    // Answered before the queue is touched, so statuses planned by the test are left for other
    // transactions.
    if (secondReports.count(textOf(request.body, "transactionId"))) {
      response.body = transactionStatusAnswer(requestId, {"ABORTED"}, "INVOICE_NUMBER_NOT_UNIQUE");
      return response;
    }
    std::string status = "DONE";
    if (!statusQueue.empty()) {
      status = statusQueue.front();
      statusQueue.pop_front();
    }
    response.body = transactionStatusAnswer(requestId, {status});
  } else {
    // Only queryInvoiceData gets here, since check has refused operations outside ROOTS. The
    // pointer into held is used up while the lock is still held.
    auto found = held.find(textOf(request.body, "invoiceNumber"));
    response.body = invoiceDataAnswer(requestId, found == held.end() ? nullptr : &found->second);
  }
  return response;
}

}
