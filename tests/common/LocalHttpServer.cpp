/*
 * Answers HTTP requests on the loopback interface from inside the test process, plain or over TLS.
 * One thread accepts connections and gives each its own worker, which reads requests, records
 * them, asks the test's handler for a response and writes it. The lists of requests and open
 * connections are shared between threads and guarded by one mutex, while the stop flag is read
 * without it. A small certificate authority makes the keys and certificates for TLS in memory, so
 * nothing has to be stored on disk.
 */
#include "LocalHttpServer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KorvaneTest {

// Names match without regard to case, and the first of several equal headers wins. A missing
// header gives an empty string, the same as an empty value; hasHeader() tells the two apart.
std::string HttpRequest::header(const std::string& name) const {
  for (const auto& entry : headers)
    if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return entry.second;
  return std::string();
}

bool HttpRequest::hasHeader(const std::string& name) const {
  for (const auto& entry : headers)
    if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
  return false;
}

namespace {

const char* reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// One accepted connection, plain or TLS.
struct Stream {
  int fd;
  SSL* ssl;

  // Blocks until something arrives. Callers take zero or less as the end of the connection: a
  // plain socket gives 0 when the peer has closed, and TLS maps both its end and its errors to -1.
  long receive(char* buffer, int size) {
    if (ssl) {
      int got = SSL_read(ssl, buffer, size);
      return got > 0 ? got : -1;
    }
    for (;;) {
      ssize_t got = ::recv(fd, buffer, size, 0);
      if (got >= 0) return got;
      // A signal that interrupts the wait is no failure, so the read is repeated.
      if (errno != EINTR) return -1;
    }
  }

  // A single write may take only part of the data, so this loops until all of it is sent; false
  // means the connection is of no more use.
  bool send(const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      long sent;
      if (ssl) {
        sent = SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done));
      } else {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return. SSL_write has no such
        // flag, which is why start() ignores SIGPIPE for the process.
        sent = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
      }
      if (sent <= 0) return false;
      done += sent;
    }
    return true;
  }
};

std::string trim(const std::string& text) {
  std::string::size_type first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  std::string::size_type last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Takes the head without its closing blank line. For "GET /a HTTP/1.1" the spaces are at 3 and 6,
// so the method is "GET" and the target is "/a"; with fewer than two spaces the request is
// refused.
bool parseHead(const std::string& head, HttpRequest& request) {
  std::string::size_type lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  std::string::size_type first = requestLine.find(' ');
  std::string::size_type second = requestLine.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  request.method = requestLine.substr(0, first);
  request.target = requestLine.substr(first + 1, second - first - 1);
  while (lineEnd != std::string::npos) {
    std::string::size_type start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    // The last header has no line end behind it, so its search gives npos: the rest of the text is
    // taken and the loop ends after it.
    std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    std::string::size_type colon = line.find(':');
    // A line without a colon is skipped and does not fail the request.
    if (colon == std::string::npos) continue;
    request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
  }
  return true;
}

std::string serialise(const HttpResponse& response, bool headRequest) {
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  bool hasLength = false;
  for (const auto& entry : response.headers) {
    text += entry.first + ": " + entry.second + "\r\n";
    // A length given by the handler is kept as it is, so a test can announce one that differs from
    // the body.
    if (strcasecmp(entry.first.c_str(), "Content-Length") == 0) hasLength = true;
  }
  if (!hasLength) text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  text += "\r\n";
  // An answer to HEAD still carries the length of the body but not the body itself.
  if (!headRequest) text += response.body;
  return text;
}

bool wantsClose(const HeaderList& headers) {
  for (const auto& entry : headers)
    if (strcasecmp(entry.first.c_str(), "Connection") == 0 && strcasecmp(entry.second.c_str(), "close") == 0)
      return true;
  return false;
}

}

LocalHttpServer::LocalHttpServer(Handler handler) : handler(std::move(handler)) { start(); }

LocalHttpServer::LocalHttpServer(Handler handler, const TlsIdentity& identity) : handler(std::move(handler)) {
  tls = SSL_CTX_new(TLS_server_method());
  BIO* certificate = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
  BIO* key = BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
  X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
  EVP_PKEY* privateKey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
  // The checks run from left to right, so the context is touched only when it, the certificate and
  // the key all exist. When one is missing, the server is not started.
  bool loaded = tls && x509 && privateKey && SSL_CTX_use_certificate(tls, x509) == 1 &&
                SSL_CTX_use_PrivateKey(tls, privateKey) == 1;
  // The context holds its own references by now, so these can be released; the X509 and EVP_PKEY
  // free functions accept null after a failed load.
  X509_free(x509);
  EVP_PKEY_free(privateKey);
  BIO_free(certificate);
  BIO_free(key);
  if (loaded) start();
}

LocalHttpServer::~LocalHttpServer() {
  // The order of the shutdown matters. The flag comes first, and the notification wakes workers
  // that sit in a delayed answer. The acceptor is joined next, because it alone adds connections
  // and workers; after that both lists can no longer grow.
  stopping = true;
  stopped.notify_all();
  if (acceptor.joinable()) acceptor.join();
  {
    std::lock_guard<std::mutex> guard(lock);
    // shutdown() wakes a worker blocked in a read but leaves the descriptor open, as closing it is
    // the worker's job. The lock is given up before the joins, since each worker needs it to
    // finish.
    for (int fd : connections) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& worker : workers) worker.join();
  if (listener >= 0) ::close(listener);
  SSL_CTX_free(tls);
}

void LocalHttpServer::start() {
  // A client that gives up closes its end while an answer is still being written.
  std::signal(SIGPIPE, SIG_IGN);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, so servers in parallel tests don't collide;
  // getsockname() then tells which it was.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return;
  }
  portNumber = ntohs(address.sin_port);
  // Set before the thread starts, because acceptLoop() polls it.
  listener = fd;
  acceptor = std::thread([this] { acceptLoop(); });
}

std::string LocalHttpServer::url(const std::string& path) const {
  return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(portNumber) + path;
}

std::vector<HttpRequest> LocalHttpServer::requests() const {
  std::lock_guard<std::mutex> guard(lock);
  return recorded;
}

void LocalHttpServer::acceptLoop() {
  while (!stopping) {
    pollfd waiting{listener, POLLIN, 0};
    // The short timeout makes the loop look at the stop flag at least about every 50 ms, even when
    // no client comes.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // TLS writes its session tickets apart from the answer: without this the
    // answer waits for the client's delayed acknowledgement.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::lock_guard<std::mutex> guard(lock);
    // Listed before its worker starts, so the worker's removal at its end finds the entry.
    connections.push_back(fd);
    workers.emplace_back([this, fd] { serve(fd); });
  }
}

bool LocalHttpServer::waitUnlessStopped(int milliseconds) {
  std::unique_lock<std::mutex> guard(lock);
  // True when the full time has passed, false as soon as the server stops. The mutex is free
  // during the wait, so other workers and requests() are not held up.
  return !stopped.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return stopping.load(); });
}

void LocalHttpServer::serve(int fd) {
  Stream stream{fd, nullptr};
  if (tls) {
    stream.ssl = SSL_new(tls);
    SSL_set_fd(stream.ssl, fd);
    if (SSL_accept(stream.ssl) != 1) {
      ERR_clear_error();
      SSL_free(stream.ssl);
      stream.ssl = nullptr;
      // After a failed handshake only the local `fd` is cleared, which skips the request loop.
      // stream.fd keeps the descriptor for the clean-up at the end, and the null ssl avoids a TLS
      // shutdown on a session that never came up.
      fd = -1;
    }
  }
  // Lives across requests: bytes read beyond one request are the start of the next on the same
  // connection.
  std::string buffer;
  char chunk[16384];
  while (fd >= 0 && !stopping) {
    std::string::size_type headEnd = std::string::npos;
    bool open = true;
    while (open && (headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
      long got = stream.receive(chunk, sizeof chunk);
      if (got <= 0) open = false;
      else buffer.append(chunk, got);
    }
    HttpRequest request;
    if (!open || !parseHead(buffer.substr(0, headEnd), request)) break;
    buffer.erase(0, headEnd + 4);
    // A client that sends this header may hold its body back until it gets the interim answer, so
    // it must go out before the body is read.
    if (strcasecmp(request.header("Expect").c_str(), "100-continue") == 0 &&
        !stream.send("HTTP/1.1 100 Continue\r\n\r\n"))
      break;
    // The body is measured by Content-Length alone; without the header strtoul gives 0 and the
    // body is empty. With a length of 5 and "helloGET /" in the buffer, the body is "hello" and
    // "GET /" stays for the next round.
    std::size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
    while (open && buffer.size() < length) {
      long got = stream.receive(chunk, sizeof chunk);
      if (got <= 0) open = false;
      else buffer.append(chunk, got);
    }
    if (!open) break;
    request.body = buffer.substr(0, length);
    buffer.erase(0, length);
    {
      std::lock_guard<std::mutex> guard(lock);
      // Recorded before the answer goes out, so a client that has its response can count on
      // finding the request in requests().
      recorded.push_back(request);
    }
    // Called without the lock, so the handler may use requests(). Workers of several connections
    // can be in it at once, so state it shares needs its own protection.
    HttpResponse response = handler(request);
    if (response.delayMilliseconds > 0 && !waitUnlessStopped(response.delayMilliseconds)) break;
    if (response.closeWithoutAnswer) break;
    if (!stream.send(serialise(response, request.method == "HEAD"))) break;
    if (wantsClose(request.headers) || wantsClose(response.headers)) break;
  }
  if (stream.ssl) {
    SSL_shutdown(stream.ssl);
    SSL_free(stream.ssl);
  }
  // Removing and closing happen under one lock. Otherwise the destructor could shut down a
  // descriptor number that has been closed and given to something else.
  std::lock_guard<std::mutex> guard(lock);
  connections.erase(std::remove(connections.begin(), connections.end(), stream.fd), connections.end());
  ::close(stream.fd);
}

struct TestCertificateAuthority::Keys {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
};

namespace {

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context names issuer and subject so that values such as "hash" and "keyid:always" can be
  // worked out from their keys. That is why the public key must be set before extensions are
  // added.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  bool added = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext() stores a copy, so the extension is freed whether or not it was added.
  X509_EXTENSION_free(extension);
  return added;
}

// A certificate for the key, valid for a day, signed by the issuer (itself when null).
X509* makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer) {
  X509* certificate = X509_new();
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Starts an hour in the past, so a small difference between clocks does not make the certificate
  // "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
  // Returned unsigned: the signature covers the extensions, so callers add those first and sign
  // last.
  return certificate;
}

// What was written into a memory BIO, which is freed.
std::string takeText(BIO* out) {
  char* data = nullptr;
  long size = BIO_get_mem_data(out, &data);
  // The data belongs to the BIO, so it is copied before the BIO is freed.
  std::string text(data, size);
  BIO_free(out);
  return text;
}

std::string pem(X509* certificate) {
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, certificate);
  return takeText(out);
}

std::string pem(EVP_PKEY* key) {
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  return takeText(out);
}

}

TestCertificateAuthority::TestCertificateAuthority() : keys(new Keys) {
  keys->key = EVP_EC_gen("P-256");
  if (!keys->key) return;
  keys->certificate = makeCertificate(keys->key, "Korvane Test CA", 1, nullptr);
  // The certificate is its own issuer here. caPem is filled only when every step worked. The
  // subject key identifier matters later, as issue() refers to it through "keyid:always".
  if (addExtension(keys->certificate, keys->certificate, NID_basic_constraints, "critical,CA:TRUE") &&
      addExtension(keys->certificate, keys->certificate, NID_key_usage, "critical,keyCertSign,cRLSign") &&
      addExtension(keys->certificate, keys->certificate, NID_subject_key_identifier, "hash") &&
      X509_sign(keys->certificate, keys->key, EVP_sha256()) > 0)
    caPem = pem(keys->certificate);
}

TestCertificateAuthority::~TestCertificateAuthority() {
  X509_free(keys->certificate);
  EVP_PKEY_free(keys->key);
  delete keys;
}

// Makes a new key and a server certificate signed by this authority. The names use OpenSSL's
// syntax, such as "DNS:localhost", and need an "IP:" entry for the loopback address if clients
// check the host that url() gives. On failure both texts are empty.
TlsIdentity TestCertificateAuthority::issue(const std::string& subjectAltNames) const {
  TlsIdentity identity;
  if (!ok()) return identity;
  // Shared by all authorities in the process and atomic, so calls from several threads get
  // different numbers; starting at 100 keeps clear of the authority's own serial 1.
  static std::atomic<long> serial{100};
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) return identity;
  X509* certificate = makeCertificate(key, "Korvane Test Server", serial++, keys->certificate);
  if (addExtension(certificate, keys->certificate, NID_basic_constraints, "CA:FALSE") &&
      addExtension(certificate, keys->certificate, NID_key_usage, "critical,digitalSignature") &&
      addExtension(certificate, keys->certificate, NID_ext_key_usage, "serverAuth") &&
      addExtension(certificate, keys->certificate, NID_subject_alt_name, subjectAltNames.c_str()) &&
      addExtension(certificate, keys->certificate, NID_authority_key_identifier, "keyid:always") &&
      X509_sign(certificate, keys->key, EVP_sha256()) > 0) {
    identity.certificatePem = pem(certificate);
    identity.privateKeyPem = pem(key);
  }
  // The identity holds PEM text only, so the key and certificate objects are released on success
  // and failure alike.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return identity;
}

}
