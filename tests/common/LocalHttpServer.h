#ifndef KORVANE_TEST_LOCALHTTPSERVER_H
#define KORVANE_TEST_LOCALHTTPSERVER_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace KorvaneTest {

typedef std::vector<std::pair<std::string, std::string>> HeaderList;

struct HttpRequest {
  std::string method;
  std::string target;  // as in the request line: path and query
  HeaderList headers;
  std::string body;

  // The first header of that name (compared without case), empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

struct HttpResponse {
  int status = 200;
  HeaderList headers;  // sent in order; repeated names allowed
  std::string body;
  int delayMilliseconds = 0;  // waited before the answer is sent
  bool closeWithoutAnswer = false;  // after the delay the connection is closed, nothing sent
};

// A server certificate and its private key, both PEM.
struct TlsIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests: each
// connection runs on its own thread, every request is recorded and answered by
// the handler. With a TLS identity it speaks HTTPS.
class LocalHttpServer {
public:
  typedef std::function<HttpResponse(const HttpRequest&)> Handler;

  explicit LocalHttpServer(Handler handler);
  LocalHttpServer(Handler handler, const TlsIdentity& identity);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool ok() const { return listener >= 0; }
  int port() const { return portNumber; }
  // "http://127.0.0.1:<port>" (or https) followed by the path.
  std::string url(const std::string& path = "/") const;
  std::vector<HttpRequest> requests() const;

private:
  void start();
  void acceptLoop();
  void serve(int fd);
  bool waitUnlessStopped(int milliseconds);

  Handler handler;
  SSL_CTX* tls = nullptr;
  int listener = -1;
  int portNumber = 0;
  std::atomic<bool> stopping{false};
  mutable std::mutex lock;
  std::condition_variable stopped;
  std::vector<HttpRequest> recorded;
  std::vector<int> connections;
  std::vector<std::thread> workers;
  std::thread acceptor;
};

// A throw-away certificate authority made with OpenSSL for HTTPS tests.
class TestCertificateAuthority {
public:
  TestCertificateAuthority();
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  bool ok() const { return !caPem.empty(); }
  const std::string& certificatePem() const { return caPem; }
  // A server identity for the names ("IP:127.0.0.1", "DNS:localhost", ...), signed by this authority.
  TlsIdentity issue(const std::string& subjectAltNames) const;

private:
  struct Keys;
  Keys* keys;
  std::string caPem;
};

}

#endif
