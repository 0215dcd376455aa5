/*
 * Performs HTTP requests through one libcurl easy handle and collects status, headers and body.
 * The setters mostly store what is wanted; perform() puts it on the handle anew for each hop,
 * because a redirect can change the method and decide whether headers, cookies and credentials may
 * go along. libcurl calls back into onHeader, onBody and onUpload with this object as client data.
 * Bodies gather in one buffer over successive calls, and serve() can add a ready answer without a
 * transfer. save() runs the request and writes the buffer to a file.
 */
#include "FXCURL.h"
#include "RandomChars.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace FX {

FXString FXCURL::CA_PATH;
// 64 << 20 is 67108864 bytes. The constructor copies the value, so a change affects only objects
// made afterwards.
FXlong FXCURL::DEFAULT_MAX_ANSWER_SIZE = 64ll << 20;

namespace {

const int MaxRedirects = 30;
const int MaxNameAttempts = 100;

// "scheme://host:port" of a URL, empty when it does not parse.
FXString originOf(const FXString& url) {
  FXString origin;
  CURLU* parsed = curl_url();
  if (!parsed) return origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.text(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    origin = FXString(scheme) + "://" + host + ":" + port;
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return origin;
}

bool speaksHttp(const FXString& origin) {
  return strncasecmp(origin.text(), "http://", 7) == 0 || strncasecmp(origin.text(), "https://", 8) == 0;
}

bool isHttps(const FXString& origin) { return strncasecmp(origin.text(), "https://", 8) == 0; }

// An address that did not parse has an empty origin and matches nothing, not even another empty
// one. Scheme and host do not depend on case.
bool sameOrigin(const FXString& a, const FXString& b) {
  return !a.empty() && strcasecmp(a.text(), b.text()) == 0;
}

bool isFollowedRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The caller must have checked that it is a hexadecimal digit. Setting bit 0x20 turns capitals
// into small letters: 'F' becomes 'f' and gives 15.
int hexValue(FXchar digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  return (digit | 0x20) - 'a' + 10;
}

// A block may be written only in part, so the loop goes on with the rest. Empty data succeeds
// without a write.
bool writeAll(FXFile& file, const FXString& data) {
  const FXchar* next = data.text();
  FXival left = data.length();
  while (left > 0) {
    FXival written = file.writeBlock(next, left);
    if (written <= 0) return false;
    next += written;
    left -= written;
  }
  return true;
}

}

FXCURL::FXCURL(const FXString& caPath)
    : handle(nullptr), requestHeaders(nullptr), lastResult(CURLE_OK), servedStatus(-1), hasCredentials(false),
      method(DefaultMethod), hasPostFields(false), uploadOffset(0), timeoutSeconds(0),
      followRedirects(true), maxAnswerBytes(DEFAULT_MAX_ANSWER_SIZE), answerStart(0), answerTooLarge(false) {
  static std::once_flag initialised;
  // The global set-up of libcurl must happen once per process and before the first handle, even
  // when several threads create objects.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_ALL); });
  handle = curl_easy_init();
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Header names keep the case the server wrote, as HTTP/1.1 delivers them.
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host that was asked for.
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caPath.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caPath.text());
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, onUpload);
  curl_easy_setopt(handle, CURLOPT_READDATA, this);
}

FXCURL::~FXCURL() {
  // The handle refers to the header list without owning it, so it goes first.
  curl_easy_cleanup(handle);
  curl_slist_free_all(requestHeaders);
}

void FXCURL::setURL(const FXString& address) {
  CURLU* parsed = curl_url();
  if (!parsed) return;
  // An address without a scheme gets a guessed one. If it does not parse, the earlier address and
  // credentials stay.
  if (curl_url_set(parsed, CURLUPART_URL, address.text(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) ==
      CURLUE_OK) {
    char* name = nullptr;
    char* secret = nullptr;
    bool named = curl_url_get(parsed, CURLUPART_USER, &name, CURLU_URLDECODE) == CURLUE_OK;
    curl_url_get(parsed, CURLUPART_PASSWORD, &secret, CURLU_URLDECODE);
    // The credentials are taken out before the address is read back, so they reach a request only
    // through applyOrigin(), which ties them to the first origin.
    curl_url_set(parsed, CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0);
    char* plain = nullptr;
    if (curl_url_get(parsed, CURLUPART_URL, &plain, 0) == CURLUE_OK) {
      url = plain;
      hasCredentials = named;
      user = named ? name : "";
      password = secret ? secret : "";
    }
    curl_free(plain);
    curl_free(name);
    curl_free(secret);
  }
  curl_url_cleanup(parsed);
}

void FXCURL::setHTTPMethodGet() { method = GetMethod; }

void FXCURL::setHTTPMethodPost() { method = PostMethod; }

void FXCURL::setHTTPMethodPut() { method = PutMethod; }

void FXCURL::setHTTPMethodDelete() { method = DeleteMethod; }

void FXCURL::setHTTPMethodHead() { method = HeadMethod; }

void FXCURL::setPostFields(const FXString& text) {
  // Even an empty text counts as post fields and makes a request without a chosen method a POST.
  postFields = text;
  hasPostFields = true;
}

void FXCURL::addHeader(const FXString& line) {
  // On failure the result is null and the old list is still valid, so the member is replaced only
  // on success.
  curl_slist* extended = curl_slist_append(requestHeaders, line.text());
  if (extended) requestHeaders = extended;
}

void FXCURL::setUserAgent(const FXString& text) { curl_easy_setopt(handle, CURLOPT_USERAGENT, text.text()); }

void FXCURL::setCookies(const FXString& text) { cookies = text; }

void FXCURL::setTimeout(FXlong seconds) { timeoutSeconds = seconds; }

void FXCURL::setFollowRedirects(bool follow) { followRedirects = follow; }

void FXCURL::setMaxAnswerSize(FXlong bytes) { maxAnswerBytes = bytes; }

void FXCURL::applyMethod(Method chosen) {
  // The handle keeps its options between transfers. These three lines undo the verb, the upload
  // and the HEAD setting of an earlier hop; asking for GET comes last because it also brings the
  // body back.
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  switch (chosen) {
    case HeadMethod:
      curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
      break;
    case PostMethod:
      // libcurl keeps only the pointer, so postFields must not change before the transfer ends.
      // The explicit size lets zero bytes through.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postFields.text());
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postFields.length()));
      break;
    case PutMethod:
      // Each hop has to send the body from its start; with the old offset a repeated PUT would
      // find nothing left.
      uploadOffset = 0;
      curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(postFields.length()));
      break;
    case DeleteMethod:
      if (hasPostFields) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, postFields.text());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postFields.length()));
      }
      // Post fields alone would make this a POST; the custom verb keeps the body and changes only
      // the name of the method.
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    default:
      break;
  }
}

void FXCURL::applyOrigin(bool sameOrigin) {
  // What the caller meant for the first host stays with it.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, sameOrigin ? requestHeaders : nullptr);
  // Null clears what an earlier hop left on the handle. A redirect back to the first origin gets
  // the values again.
  curl_easy_setopt(handle, CURLOPT_COOKIE, sameOrigin && !cookies.empty() ? cookies.text() : nullptr);
  curl_easy_setopt(handle, CURLOPT_USERNAME, sameOrigin && hasCredentials ? user.text() : nullptr);
  curl_easy_setopt(handle, CURLOPT_PASSWORD, sameOrigin && hasCredentials ? password.text() : nullptr);
}

// True means that an answer arrived, whatever its status: a 404 also returns true, and callers
// have to look at getResponseStatus(). False leaves the reason in lastResult.
bool FXCURL::perform() {
  typedef std::chrono::steady_clock Clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : 0);
  Method current = method != DefaultMethod ? method : (hasPostFields ? PostMethod : GetMethod);
  servedStatus = -1;
  answerTooLarge = false;
  const FXString firstOrigin = originOf(url);
  FXString target = url;
  // Redirects are followed here rather than by libcurl, so that each hop's
  // scheme is checked and the caller's headers stay with the first host.
  for (int redirects = 0;; ++redirects) {
    long remaining = 0;
    // One deadline covers all hops: with 10 seconds allowed and 4 used, the next hop gets 6000
    // milliseconds. Time that has run out must end here, since libcurl takes 0 as no limit.
    if (timeoutSeconds > 0) {
      long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        lastResult = CURLE_OPERATION_TIMEDOUT;
        return false;
      }
      remaining = static_cast<long>(left);
    }
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, remaining);
    curl_easy_setopt(handle, CURLOPT_URL, target.text());
    applyMethod(current);
    applyOrigin(sameOrigin(originOf(target), firstOrigin));
    // The buffer may already hold earlier answers. This mark lets a redirect's page or an
    // oversized answer be cut off without touching them, and the size limit counts from it.
    const std::size_t bodyStart = body.size();
    answerStart = bodyStart;
    lastResult = curl_easy_perform(handle);
    if (lastResult != CURLE_OK) {
      if (answerTooLarge) body.resize(bodyStart);
      return false;
    }

    long status = 0;
    char* location = nullptr;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (!followRedirects || !isFollowedRedirect(status) || curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        !location)
      return true;
    // The count starts at 0, so 30 redirects are followed and the answer to the 31st request may
    // not be another one.
    if (redirects == MaxRedirects) {
      lastResult = CURLE_TOO_MANY_REDIRECTS;
      return false;
    }
    // The string belongs to the handle and has to be copied before the next transfer. libcurl has
    // already resolved a relative location to a full address.
    FXString next(location);
    const FXString nextOrigin = originOf(next);
    // From https to plain http the rest of the exchange would travel readable to anyone on the way.
    if (!speaksHttp(nextOrigin) || (isHttps(originOf(target)) && !isHttps(nextOrigin))) {
      lastResult = CURLE_UNSUPPORTED_PROTOCOL;
      return false;
    }
    body.resize(bodyStart);
    // After 303 anything but HEAD goes on as GET; after 301 and 302 only POST does. With 307 and
    // 308 the method and its body are repeated.
    if (status == 303 && current != HeadMethod) current = GetMethod;
    if ((status == 301 || status == 302) && current == PostMethod) current = GetMethod;
    target = next;
  }
}

const FXchar* FXCURL::getResponseHeader(const FXString& name) const {
  return responseHeaders.find(name.text());
}

FXint FXCURL::getResponseStatus() const {
  // A status set by serve() comes before the handle's, which would still tell of the last
  // transfer; perform() resets it to -1.
  if (servedStatus >= 0) return servedStatus;
  long status = 0;
  if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return 0;
  return static_cast<FXint>(status);
}

FXString FXCURL::getBuffer() const { return FXString(body.data(), static_cast<FXint>(body.size())); }

// serve() resets the result but not the flag, so both are needed to tell that the last answer
// failed this way.
bool FXCURL::wasAnswerTooLarge() const { return answerTooLarge && lastResult != CURLE_OK; }

FXString FXCURL::getError() const {
  if (wasAnswerTooLarge())
    return FXStringFormat("The answer is larger than %lld bytes", static_cast<long long>(maxAnswerBytes));
  return curl_easy_strerror(static_cast<CURLcode>(lastResult));
}

// A given path is written directly. With an empty one a new file is made in the temporary
// directory, and path receives its name only after all was written.
bool FXCURL::save(FXString& path) {
  if (!perform()) return false;
  if (!path.empty()) {
    FXFile file;
    if (!file.open(path, FXIO::Writing)) return false;
    bool written = writeAll(file, getBuffer());
    // The close comes first so that it happens even after a failed write; its own failure counts
    // too.
    return file.close() && written;
  }
  FXString folder = FXPath::absolute(FXSystem::getTempDirectory());
  for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
    FXString name = getRandomChars(8);
    if (name.length() != 8) return false;
    FXString candidate = folder + PATHSEPSTRING + name;
    // A fresh file of our own: never an existing file, never through a link.
    int fd = ::open(candidate.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // The name is taken, so another is tried, up to 100 times. Any other error would come back
      // with each name and ends the search.
      if (errno == EEXIST) continue;
      return false;
    }
    FXFile file(fd, FXIO::WriteOnly);
    bool written = writeAll(file, getBuffer());
    written = file.close() && written;
    if (!written) {
      ::unlink(candidate.text());
      return false;
    }
    path = candidate;
    return true;
  }
  return false;
}

FXString FXCURL::urlencode(const FXString& text) {
  static const char digits[] = "0123456789ABCDEF";
  static const char unreserved[] = "-_.!~*'()";
  FXString result;
  for (FXint i = 0; i < text.length(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      result.append('+');
    } else if ((c < 0x80 && std::isalnum(c)) || (c && std::strchr(unreserved, c))) {
      result.append(static_cast<FXchar>(c));
    } else {
      result.append('%');
      result.append(digits[c >> 4]);
      result.append(digits[c & 15]);
    }
  }
  return result;
}

FXString FXCURL::urldecode(const FXString& text) {
  FXString result;
  for (FXint i = 0; i < text.length(); ++i) {
    FXchar c = text[i];
    if (c == '+') {
      result.append(' ');
    } else if (c == '%' && i + 2 < text.length() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // "%41" gives 4 * 16 + 1 = 65, which is 'A'. A percent sign without two hexadecimal digits
      // after it is copied as it stands, so "100%" stays the same.
      result.append(static_cast<FXchar>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      result.append(c);
    }
  }
  return result;
}

bool FXCURL::isPlainGet() const {
  // Has to agree with the choice of the default method in perform().
  return method == GetMethod || (method == DefaultMethod && !hasPostFields);
}

void FXCURL::serve(FXint status, const FXStringDict& served, const std::string& content) {
  lastResult = CURLE_OK;
  servedStatus = status;
  for (FXint pos = served.first(); pos < served.size(); pos = served.next(pos)) {
    // A header that is already there keeps its value.
    if (!responseHeaders.find(served.key(pos))) responseHeaders.insert(served.key(pos), served.data(pos));
  }
  body.append(content);
}

FXString FXCURL::getParam(const FXString& query, const FXString& name) {
  FXString key = name + "=";
  FXint at = query.find(key);
  if (at < 0 || (at > 0 && query[at - 1] != '&' && query[at - 1] != '?')) return FXString();
  // For "b" in "a=1&b=2" the key is found at 4, the value starts at 6 and ends with the text,
  // giving "2". The value is not decoded, and a missing name looks like an empty value.
  FXint start = at + key.length();
  FXint end = query.find('&', start);
  if (end < 0) end = query.length();
  return query.mid(start, end - start);
}

std::size_t FXCURL::onHeader(char* data, std::size_t size, std::size_t count, void* client) {
  FXCURL* self = static_cast<FXCURL*>(client);
  std::size_t length = size * count;
  // The full length is returned even for skipped lines, because any other count makes libcurl
  // abort the transfer.
  if (length == 0 || data[0] == ':') return length;
  std::size_t nameEnd = 0;
  while (nameEnd < length && data[nameEnd] != ':' && data[nameEnd] != ' ') ++nameEnd;
  if (nameEnd == 0) return length;
  FXString name(data, static_cast<FXint>(nameEnd));
  // The value starts after the colon and blank; its line end stays.
  FXString value;
  // In "Server: x" the name ends at 6 and the value starts at 8. The test keeps the unsigned
  // subtraction from wrapping on a line that ends sooner.
  if (nameEnd + 2 <= length) value.assign(data + nameEnd + 2, static_cast<FXint>(length - nameEnd - 2));
  self->responseHeaders.insert(name.text(), value.text());
  return length;
}

std::size_t FXCURL::onBody(char* data, std::size_t size, std::size_t count, void* client) {
  FXCURL* self = static_cast<FXCURL*>(client);
  std::size_t length = size * count;
  // Only the current answer counts: with 100 older bytes, a limit of 50 and 40 received, a piece
  // of 20 makes 60 and is refused. A limit of 0 or less means none.
  if (self->maxAnswerBytes > 0 &&
      self->body.size() - self->answerStart + length > static_cast<std::size_t>(self->maxAnswerBytes)) {
    // Answering less than was handed over ends the transfer.
    self->answerTooLarge = true;
    return 0;
  }
  self->body.append(data, length);
  return length;
}

std::size_t FXCURL::onUpload(char* data, std::size_t size, std::size_t count, void* client) {
  FXCURL* self = static_cast<FXCURL*>(client);
  std::size_t left = static_cast<std::size_t>(self->postFields.length()) - self->uploadOffset;
  // Gives as much as fits libcurl's buffer: 10 bytes with room for 8 go out as 8, then 2, and the
  // 0 after that marks the end of the upload.
  std::size_t take = left < size * count ? left : size * count;
  std::memcpy(data, self->postFields.text() + self->uploadOffset, take);
  self->uploadOffset += take;
  return take;
}

}
