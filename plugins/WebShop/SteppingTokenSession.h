#ifndef KORVANE_PLUGIN_WEBSHOP_STEPPINGTOKENSESSION_H
#define KORVANE_PLUGIN_WEBSHOP_STEPPINGTOKENSESSION_H

#include "FXMD5.h"
#include "ProtocolLog.h"

#include <fx.h>

namespace Korvane {
class Tobrel;

namespace Plugin {
namespace WebShop {

// The one session with the shop: the browser-confirmed login, the token
// chain (each accepted request steps it by MD5 of token and secret), the
// entity kinds the shop supports and the protocol log. Every request holds
// the request mutex from computing its token to storing the next one.
class SteppingTokenSession : public FX::FXObject {
  FXDECLARE(SteppingTokenSession)
protected:
  SteppingTokenSession();

public:
  SteppingTokenSession(Tobrel* app, const FX::FXString& serviceRoot, const FX::FXString& applicationId,
                       const FX::FXString& applicationSecret, const FX::FXString& logPath);
  ~SteppingTokenSession() override;
  SteppingTokenSession(const SteppingTokenSession&) = delete;
  SteppingTokenSession& operator=(const SteppingTokenSession&) = delete;

  // A changed root, id or secret logs the session out.
  void setServiceRoot(const FX::FXString& root);
  void setApplicationId(const FX::FXString& id);
  void setApplicationSecret(const FX::FXString& secret);
  void setAuth1(const FX::FXString& address);
  void setAuth2(const FX::FXString& address);
  void setToken(const FX::FXString& token);
  // Negative seconds count as none.
  void setWaitInLogin(FX::FXint seconds);
  FX::FXString getServiceRoot() const;
  FX::FXString getApplicationId() const;
  FX::FXString getApplicationSecret() const;
  FX::FXString getSessionId() const;
  FX::FXString getToken() const;
  Tobrel* getApp() const { return app; }
  bool isLoggedIn() const;

  // GUI thread only: the browser login, answered by the user.
  bool login();
  // Opens the phase-1 address in the browser with a fresh token.
  void step1();
  // Fetches the shop's token; false (after a box) when refused.
  bool step2();
  bool ping();
  // Logged out, with one more letter on the session id.
  void setNotLoggedIn();
  // The token the next request carries; the session is not changed.
  FX::FXString getNextToken();

  void registerEntity(const FX::FXString& name);
  bool isEntitySupported(const FX::FXString& name) const;

  void log(const FX::FXString& tag, const FX::FXString& text);
  // Opens the log at a path other than the current one; a path that cannot
  // be opened turns the log off.
  void setLogFile(const FX::FXString& path);

  FX::FXMutex& requestMutex() { return requestLock; }
  // Whether the caller runs on the thread that made the session (the GUI
  // thread): message boxes belong there alone.
  bool onGuiThread() const;

  // The first characters of a token and "...": how a token is written down.
  static FX::FXString masked(const FX::FXString& token);

private:
  void setLoggedOut();

  Tobrel* app;
  FX::FXString serviceRoot;
  FX::FXString applicationId;
  FX::FXString applicationSecret;
  FX::FXString auth1;
  FX::FXString auth2;
  FX::FXString sessionId;
  FX::FXString token;
  FXExt::FXMD5 digest;
  FX::FXString logPath;
  ProtocolLog logFile;
  FX::FXStringDict supportedEntities;
  FX::FXMutex requestLock;
  // Guards the fields the poll thread reads beside the GUI thread.
  mutable FX::FXMutex stateLock;
  bool loggedIn;
  FX::FXint waitSeconds;
  FX::FXThreadID guiThread;
};

}
}
}

#endif
