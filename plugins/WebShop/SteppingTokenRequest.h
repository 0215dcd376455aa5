#ifndef KORVANE_PLUGIN_WEBSHOP_STEPPINGTOKENREQUEST_H
#define KORVANE_PLUGIN_WEBSHOP_STEPPINGTOKENREQUEST_H

#include <fx.h>

namespace FX {
class FXCURL;
}
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace WebShop {

class SteppingTokenSession;

// One exchange with the shop: the HTTP request carrying the chain's next
// token, its failures told to the user (or, off the GUI thread, to the log),
// the progress dialog and the request history of its entity kind.
class SteppingTokenRequest : public FX::FXObject {
  FXDECLARE(SteppingTokenRequest)
protected:
  SteppingTokenRequest();

public:
  // Limit of one whole request and of its answer's body; tests shorten them.
  static FX::FXlong timeoutSeconds;
  static FX::FXlong maxAnswerBytes;

  SteppingTokenRequest(SteppingTokenSession* session, FX::FXProgressDialog* progress, const FX::FXString& entity);
  SteppingTokenRequest(const SteppingTokenRequest&) = delete;
  SteppingTokenRequest& operator=(const SteppingTokenRequest&) = delete;

  // Each performs the request on the path under the root and returns the
  // client for its status, headers and body; the caller deletes it.
  FX::FXCURL* http_get(const FX::FXString& path, const FX::FXString& body, const FX::FXString& contentType,
                       const FX::FXStringDict* headers);
  FX::FXCURL* http_head(const FX::FXString& path, const FX::FXString& body, const FX::FXString& contentType,
                        const FX::FXStringDict* headers);
  FX::FXCURL* http_post(const FX::FXString& path, const FX::FXString& body, const FX::FXString& contentType,
                        const FX::FXStringDict* headers);
  FX::FXCURL* http_put(const FX::FXString& path, const FX::FXString& body, const FX::FXString& contentType,
                       const FX::FXStringDict* headers);
  FX::FXCURL* http_delete(const FX::FXString& path, const FX::FXString& body, const FX::FXString& contentType,
                          const FX::FXStringDict* headers);

  // The status of the last exchange; 0 when its transfer failed, whatever
  // part of an answer came (a body past the limit, a time-out).
  FX::FXint status() const { return lastStatus; }
  bool supported() const;
  void sendMessage(const FX::FXString& text, FX::FXint increment, FX::FXint total);

  // The shop's time of the entity's newest run, empty when none.
  FX::FXString getLastSyncRemoteTS() const;
  static FX::FXString lastRemoteTime(TobrelDatabase* db, const FX::FXString& entity);
  // The local start of the entity's latest run in seconds, 0 when none.
  FX::FXlong getLastSyncLocalTS() const;
  // One history row for the run; `remote` null stores NULL. False when it
  // could not be stored.
  bool saveLastRun(const FX::FXchar* remote) const;
  // What of a `Date` header value is kept: up to its line end, without it;
  // empty without a line end or when it holds control characters, which
  // would otherwise travel back in a header.
  static FX::FXString remoteTime(const FX::FXString& header);

protected:
  SteppingTokenSession* session;
  FX::FXProgressDialog* progress;
  FX::FXString entity;
  FX::FXlong started;

private:
  FX::FXint lastStatus;
  FX::FXCURL* perform(FX::FXCURL* client, const FX::FXString& tag, const FX::FXString& path, const FX::FXString& body,
                      const FX::FXString& contentType, const FX::FXStringDict* headers);
  void http_base(FX::FXCURL* client, const FX::FXString& path, const FX::FXString& body,
                 const FX::FXString& contentType, const FX::FXStringDict* headers);
  // A box on the GUI thread; the log alone elsewhere.
  void tell(const char* caption, const FX::FXString& text);
};

}
}
}

#endif
