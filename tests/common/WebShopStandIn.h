#ifndef KORVANE_TEST_WEBSHOPSTANDIN_H
#define KORVANE_TEST_WEBSHOPSTANDIN_H

#include "LocalHttpServer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvaneTest {

// A web shop for the web-shop plug-in's tests, under "/api/" of a local
// server. The browser's visit to the phase-1 address grants that session;
// "auth/" waits (bounded) for the grant, then hands out the shop's token.
// Every other request must carry the application id, a granted session and
// the next link of that session's chain (MD5 of the last accepted token and
// the secret); otherwise it is answered 401 and counted. Answers 200 and 304
// step the chain. Posted products come back with a shop id each. A test
// queues answers of its own for a path.
class WebShopStandIn {
public:
  struct Exchange {
    HttpRequest request;
    std::string path;  // under the root, as "ping/"
    int status = 0;
    bool chainRefused = false;
  };

  WebShopStandIn(const std::string& appId, const std::string& secret);
  WebShopStandIn(const std::string& appId, const std::string& secret, const TlsIdentity& identity);

  bool ok() const { return server->ok(); }
  std::string root() const { return server->url("/api/"); }
  int port() const { return server->port(); }

  // The entity kinds the status answer announces.
  void announce(const std::vector<std::string>& entities);
  // The next request for `path` (under the root) gets `answer` instead, once;
  // an answer of status 0 lets that request have the usual one.
  void answerNext(const std::string& path, const HttpResponse& answer);
  // The `Token` the phase-3 answer hands out (32 characters by default).
  void setShopToken(const std::string& token);
  void setDate(const std::string& date);
  // Runs `look` on every request before it is answered (on the server's thread).
  void observe(std::function<void(const HttpRequest&)> look);

  std::vector<Exchange> exchanges() const;
  // The requests for `path` under the root, in order.
  std::vector<Exchange> exchangesFor(const std::string& path) const;
  int chainRefusals() const;
  // The sessions the browser granted, in order.
  std::vector<std::string> grantedSessions() const;

  static std::string md5(const std::string& text);

private:
  HttpResponse handle(const HttpRequest& request);
  HttpResponse routed(const std::string& path, const HttpRequest& request);
  // "products/" answered: the products echoed, each with a shop id.
  static std::string echoed(const std::string& products);
  void record(const HttpRequest& request, const std::string& path, int status, bool refused);

  std::string appId;
  std::string secret;
  mutable std::mutex lock;
  std::condition_variable grantArrived;
  std::vector<std::string> entities;
  std::map<std::string, std::deque<HttpResponse>> queued;
  std::map<std::string, std::string> grants;  // session -> phase-1 token
  std::vector<std::string> grantOrder;
  std::map<std::string, std::string> chains;  // session -> last accepted token
  std::string shopToken = "0123456789abcdef0123456789abcdef";
  std::string date = "Wed, 16 Dec 2026 10:00:00 GMT";
  std::vector<Exchange> recorded;
  int refusals = 0;
  std::function<void(const HttpRequest&)> observer;
  std::unique_ptr<LocalHttpServer> server;
};

}

#endif
