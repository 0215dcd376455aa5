/*
 * Plays the shop's side of a token handshake, so that tests can drive a client against a local
 * server. Requests enter through handle(), which stores the grant of a browser's visit, checks the
 * token of other requests, picks a queued or a built-in answer, steps the chain and records the
 * exchange. Grants, chains, queued answers and the record are shared by the server's side and the
 * test under one mutex, and the test gets copies. A waiting "auth/" gives the mutex up, so that
 * the visit can be taken in meanwhile.
 */
#include "WebShopStandIn.h"

#include "FXMD5.h"

#include <chrono>

namespace KorvaneTest {

namespace {

const std::string ROOT = "/api/";
// How long "auth/" waits for the browser's visit.
const auto GRANT_WAIT = std::chrono::seconds(20);

HttpResponse answer(int status, const std::string& body = "") {
  HttpResponse response;
  response.status = status;
  response.body = body;
  return response;
}

}

// The server is the last member of the class: the state handle() uses exists before a request can
// arrive, and the server is destroyed before that state.
WebShopStandIn::WebShopStandIn(const std::string& appId, const std::string& secret)
    : appId(appId), secret(secret),
      server(new LocalHttpServer([this](const HttpRequest& request) { return handle(request); })) {}

WebShopStandIn::WebShopStandIn(const std::string& appId, const std::string& secret, const TlsIdentity& identity)
    : appId(appId), secret(secret),
      server(new LocalHttpServer([this](const HttpRequest& request) { return handle(request); }, identity)) {}

std::string WebShopStandIn::md5(const std::string& text) {
  FX::FXString digest = FXExt::FXMD5::getHexDigest(FX::FXString(text.c_str(), static_cast<FX::FXint>(text.size())));
  return digest.text();
}

void WebShopStandIn::announce(const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> guard(lock);
  entities = names;
}

// Answers for a path are used first in, first out. Queuing status 0 and then 500 gives the first
// accepted request the usual answer and the second one the 500.
void WebShopStandIn::answerNext(const std::string& path, const HttpResponse& response) {
  std::lock_guard<std::mutex> guard(lock);
  queued[path].push_back(response);
}

void WebShopStandIn::setShopToken(const std::string& token) {
  std::lock_guard<std::mutex> guard(lock);
  shopToken = token;
}

void WebShopStandIn::setDate(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock);
  date = text;
}

void WebShopStandIn::observe(std::function<void(const HttpRequest&)> look) {
  std::lock_guard<std::mutex> guard(lock);
  observer = look;
}

std::vector<WebShopStandIn::Exchange> WebShopStandIn::exchanges() const {
  std::lock_guard<std::mutex> guard(lock);
  return recorded;
}

std::vector<WebShopStandIn::Exchange> WebShopStandIn::exchangesFor(const std::string& path) const {
  std::vector<Exchange> found;
  // exchanges() takes the lock itself, so it must not be held here: the mutex is not recursive.
  for (const Exchange& e : exchanges())
    if (e.path == path) found.push_back(e);
  return found;
}

int WebShopStandIn::chainRefusals() const {
  std::lock_guard<std::mutex> guard(lock);
  return refusals;
}

std::vector<std::string> WebShopStandIn::grantedSessions() const {
  std::lock_guard<std::mutex> guard(lock);
  return grantOrder;
}

// The caller must already hold the lock.
void WebShopStandIn::record(const HttpRequest& request, const std::string& path, int status, bool refused) {
  Exchange e;
  e.request = request;
  e.path = path;
  e.status = status;
  e.chainRefused = refused;
  recorded.push_back(e);
  if (refused) refusals++;
}

HttpResponse WebShopStandIn::handle(const HttpRequest& request) {
  const std::string target = request.target;
  std::string path = target.compare(0, ROOT.size(), ROOT) == 0 ? target.substr(ROOT.size()) : target;
  std::unique_lock<std::mutex> guard(lock);
  // The observer runs with the lock held, so it must not call the methods of this object that take
  // it.
  if (observer) observer(request);

  // Phase 1: the browser's visit, "auth/<app>/<session>/<token>".
  const std::string grantPrefix = "auth/" + appId + "/";
  if (request.method == "GET" && path.compare(0, grantPrefix.size(), grantPrefix) == 0 && !request.hasHeader("Token")) {
    const std::string rest = path.substr(grantPrefix.size());
    const std::string::size_type slash = rest.find('/');
    if (slash == std::string::npos) {
      record(request, path, 404, false);
      return answer(404);
    }
    // For "s1/abc" the session "s1" is granted with the token "abc". A repeated visit replaces the
    // token and is listed once more in the order.
    const std::string session = rest.substr(0, slash);
    grants[session] = rest.substr(slash + 1);
    grantOrder.push_back(session);
    record(request, path, 200, false);
    grantArrived.notify_all();
    return answer(200, "<html><body>Engedélyezve</body></html>");
  }

  const std::string session = request.header("Session");
  const std::string token = request.header("Token");
  HttpResponse response;
  bool refused = false;
  if (request.header("AppId") != appId) {
    refused = true;
  } else if (path == "auth/") {
    // The browser's visit may come after the program's request: wait for the grant this token follows.
    auto granted = [&] { return grants.count(session) > 0 && token == md5(grants[session] + secret); };
    // Sleeping releases the lock, which lets the visit store its grant and notify; a grant that
    // came earlier is found at once. A wrong token waits out the whole time before it is refused.
    grantArrived.wait_for(guard, GRANT_WAIT, granted);
    refused = !granted();
  } else {
    // The session is looked up first, because indexing the map would create an empty link for an
    // unknown one.
    refused = !chains.count(session) || token != md5(chains[session] + secret);
  }
  if (refused) {
    // A refused request leaves the queued answers for the next accepted one.
    response = answer(401, "unknown chain");
  } else if (!queued[path].empty() && queued[path].front().status != 0) {
    response = queued[path].front();
    queued[path].pop_front();
  } else {
    if (!queued[path].empty()) queued[path].pop_front();
    response = routed(path, request);
  }
  // The chain starts at the shop's token T: the next request must carry md5(T + secret), and once
  // accepted that value takes the place of T. After any other status or a dropped connection the
  // link stays, so the same token is expected again.
  if (!refused && (response.status == 200 || response.status == 304) && !response.closeWithoutAnswer) {
    if (path == "auth/") {
      chains[session] = shopToken;
      response.headers.emplace_back("Token", shopToken);
    } else {
      chains[session] = token;
    }
  }
  response.headers.emplace_back("Date", date);
  record(request, path, response.closeWithoutAnswer ? 0 : response.status, refused);
  return response;
}

HttpResponse WebShopStandIn::routed(const std::string& path, const HttpRequest& request) {
  if (path == "auth/" || path == "ping/") return answer(200, "OK");
  if (path == "status/") {
    std::string body = "<status:Status xmlns:status=\"urn:korvane:webshop:api:status\">";
    for (const std::string& name : entities) body += "<status:Entity Name=\"" + name + "\"/>";
    return answer(200, body + "</status:Status>");
  }
  if (path == "products/") return answer(200, echoed(request.body));
  return answer(200);
}

std::string WebShopStandIn::echoed(const std::string& products) {
  // Each product back with the shop's id, "P-" and its own id, before its end tag.
  const std::string open = "<product:Product Id=\"", close = "</product:Product>";
  std::string body = products;
  for (std::string::size_type at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
    const std::string::size_type idStart = at + open.size();
    // Id="7" gets "P-7" inserted before its end tag. The search then goes on behind this opening
    // tag, so the grown text does not make a product count twice.
    const std::string id = body.substr(idStart, body.find('"', idStart) - idStart);
    const std::string::size_type end = body.find(close, at);
    if (end == std::string::npos) break;
    body.insert(end, "<webshop:Id xmlns:webshop=\"urn:korvane:webshop\">P-" + id + "</webshop:Id>");
  }
  return body;
}

}
