#ifndef FX_FXCURL_H
#define FX_FXCURL_H

#include <fx.h>

#include <cstddef>
#include <string>

typedef void CURL;
struct curl_slist;

namespace FX {

// Synchronous HTTP(S) client over one libcurl transfer handle. Only http and
// https are spoken; peer and host verification are always on. perform blocks
// until the transfer, redirects included, is over, and succeeds whatever the
// HTTP status. Bodies of successive performs accumulate in one buffer.
class FXCURL {
public:
  // The CA bundle every client is created with; empty leaves libcurl's default.
  static FXString CA_PATH;
  // The answer limit every client is created with, far above any answer the
  // program reads; tests lower it.
  static FXlong DEFAULT_MAX_ANSWER_SIZE;

  explicit FXCURL(const FXString& caPath);
  virtual ~FXCURL();
  FXCURL(const FXCURL&) = delete;
  FXCURL& operator=(const FXCURL&) = delete;

  // Credentials in the authority part are taken out and used for authentication.
  // A URL that does not parse changes nothing.
  virtual void setURL(const FXString& url);
  virtual bool perform();
  // The value of the first response header of that name, line end included, or null.
  virtual const FXchar* getResponseHeader(const FXString& name) const;

  void setHTTPMethodGet();
  void setHTTPMethodPost();
  void setHTTPMethodPut();
  void setHTTPMethodDelete();
  void setHTTPMethodHead();
  // The request body; a POST unless another method is chosen.
  void setPostFields(const FXString& text);
  // One complete header line ("Name: value"); not sent on to another host after a redirect.
  void addHeader(const FXString& line);
  void setUserAgent(const FXString& text);
  void setCookies(const FXString& text);
  // Limit of the whole transfer, redirects included; 0 or less is no limit.
  void setTimeout(FXlong seconds);
  // On by default; when off, a redirect is an answer like any other.
  void setFollowRedirects(bool follow);
  // Limit of one answer's body in bytes (DEFAULT_MAX_ANSWER_SIZE until set);
  // past it the transfer fails with its own error text and keeps nothing of
  // that body. 0 or less is no limit.
  void setMaxAnswerSize(FXlong bytes);
  FXlong getMaxAnswerSize() const { return maxAnswerBytes; }
  // Whether the last perform failed for an answer past the limit.
  bool wasAnswerTooLarge() const;

  FXint getResponseStatus() const;
  FXString getBuffer() const;
  FXString getError() const;

  // Performs the request and writes the body to the file. An empty path is first
  // set to a new file of 8 random letters in the temporary folder.
  bool save(FXString& path);

  static FXString urlencode(const FXString& text);
  // The inverse of urlencode: "+" is a blank, "%" and two hexadecimal digits
  // the byte they name; a "%" without two digits stays as it stands.
  static FXString urldecode(const FXString& text);
  // The value of the first "name=" in the query when it opens the query or
  // follows "&" or "?"; otherwise empty.
  static FXString getParam(const FXString& query, const FXString& name);

  // The address requested, without the credentials that setURL took out.
  const FXString& requestURL() const { return url; }

protected:
  // What a caching client needs to know of the request and to hand back an answer.
  bool isPlainGet() const;
  const FXStringDict& headers() const { return responseHeaders; }
  // Answers as if the transfer had given that status, headers and body.
  void serve(FXint status, const FXStringDict& headers, const std::string& content);
  const std::string& bodyBytes() const { return body; }

private:
  enum Method { DefaultMethod, GetMethod, PostMethod, PutMethod, DeleteMethod, HeadMethod };

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* client);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* client);
  static std::size_t onUpload(char* data, std::size_t size, std::size_t count, void* client);

  void applyMethod(Method method);
  void applyOrigin(bool sameOrigin);

  CURL* handle;
  curl_slist* requestHeaders;
  FXStringDict responseHeaders;
  // Grows by doubling, so a large body is not copied on every piece.
  std::string body;
  int lastResult;
  // The status of a served answer; -1 while the transfer handle's own holds.
  FXint servedStatus;

  FXString url;
  FXString user;
  FXString password;
  bool hasCredentials;
  FXString cookies;
  Method method;
  FXString postFields;
  bool hasPostFields;
  std::size_t uploadOffset;
  FXlong timeoutSeconds;
  bool followRedirects;
  FXlong maxAnswerBytes;
  // Where the body of the answer being received starts in the buffer.
  std::size_t answerStart;
  bool answerTooLarge;
};

}

#endif
