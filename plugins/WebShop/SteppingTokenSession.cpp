/*
 * Carries a shop session from a browser-confirmed login into the chain of tokens. login() pings a
 * session that is already logged in; otherwise step1() stores a random first token and opens the
 * browser, the user is asked for the outcome, and on Yes step2() fetches the shop's own token.
 * From there getNextToken() derives a request's token from the stored one and the secret.
 * stateLock is held just for short copies and changes, not while a request runs.
 */
#include "SteppingTokenSession.h"

#include "FXCURL.h"
#include "FXPrompt.h"
#include "RandomChars.h"
#include "ServiceRoot.h"
#include "SteppingTokenRequest.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "WebShopTexts.h"

#include <memory>
#include <unistd.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

FXIMPLEMENT(SteppingTokenSession, FX::FXObject, nullptr, 0)

namespace {

// A longer Token header is cut to this length in step2(); a shorter one is kept as it is.
const FX::FXint SHOP_TOKEN_LENGTH = 32;
const FX::FXint TOKEN_SHOWN = 3;

// A box over the main window, or of the application before there is one.
template <class Box> FX::FXuint overMainWindow(Tobrel* app, Box box, FX::FXuint buttons, const char* caption,
                                                const char* text) {
  // The text goes through "%s", so a percent sign in a translation is printed and not read as a
  // format.
  if (app->mainWindow) return box(static_cast<FX::FXWindow*>(app->mainWindow), buttons, caption, "%s", text);
  return box(static_cast<FX::FXApp*>(app), buttons, caption, "%s", text);
}

// Takes the text by value because substitute() changes its string in place; the true makes it
// replace each occurrence of the marker.
FX::FXString replaced(FX::FXString text, const char* marker, const FX::FXString& value) {
  return text.substitute(marker, value.text(), true);
}

}

SteppingTokenSession::SteppingTokenSession() : app(nullptr), loggedIn(false), waitSeconds(0), guiThread(0) {}

SteppingTokenSession::SteppingTokenSession(Tobrel* app, const FX::FXString& root, const FX::FXString& id,
                                           const FX::FXString& secret, const FX::FXString& path)
    : app(app), serviceRoot(ServiceRoot::normalise(root)), applicationId(id), applicationSecret(secret),
      auth1("auth/${app_id}/${session_id}/${token}"), auth2("auth/"), loggedIn(false), waitSeconds(0),
      guiThread(FX::FXThread::current()) {
  // The id is the application object's address plus the process id, in decimal: address 4096 and
  // process 200 give "4296". It must be set before setLogFile(), which writes it into the log's
  // heading.
  sessionId.format("%lu", static_cast<unsigned long>(reinterpret_cast<FX::FXuval>(app) + static_cast<FX::FXuval>(::getpid())));
  setLogFile(path);
}

SteppingTokenSession::~SteppingTokenSession() {}

// Clears the flag alone; the session id stays, unlike in setNotLoggedIn().
void SteppingTokenSession::setLoggedOut() {
  FX::FXMutexLock guard(stateLock);
  loggedIn = false;
}

void SteppingTokenSession::setServiceRoot(const FX::FXString& root) {
  const FX::FXString normal = ServiceRoot::normalise(root);
  FX::FXMutexLock guard(stateLock);
  // Both sides are normalised, so another spelling of the same root does not end a login. The
  // container sets the root before each login() and relies on this early return to stay logged in.
  if (normal == serviceRoot) return;
  serviceRoot = normal;
  loggedIn = false;
}

void SteppingTokenSession::setApplicationId(const FX::FXString& id) {
  FX::FXMutexLock guard(stateLock);
  if (id == applicationId) return;
  applicationId = id;
  loggedIn = false;
}

void SteppingTokenSession::setApplicationSecret(const FX::FXString& secret) {
  FX::FXMutexLock guard(stateLock);
  if (secret == applicationSecret) return;
  applicationSecret = secret;
  loggedIn = false;
}

void SteppingTokenSession::setAuth1(const FX::FXString& address) { auth1 = address; }

void SteppingTokenSession::setAuth2(const FX::FXString& address) { auth2 = address; }

void SteppingTokenSession::setToken(const FX::FXString& value) {
  FX::FXMutexLock guard(stateLock);
  token = value;
}

void SteppingTokenSession::setWaitInLogin(FX::FXint seconds) { waitSeconds = seconds < 0 ? 0 : seconds; }

FX::FXString SteppingTokenSession::getServiceRoot() const {
  FX::FXMutexLock guard(stateLock);
  return serviceRoot;
}

FX::FXString SteppingTokenSession::getApplicationId() const {
  FX::FXMutexLock guard(stateLock);
  return applicationId;
}

FX::FXString SteppingTokenSession::getApplicationSecret() const {
  FX::FXMutexLock guard(stateLock);
  return applicationSecret;
}

FX::FXString SteppingTokenSession::getSessionId() const {
  FX::FXMutexLock guard(stateLock);
  return sessionId;
}

FX::FXString SteppingTokenSession::getToken() const {
  FX::FXMutexLock guard(stateLock);
  return token;
}

bool SteppingTokenSession::isLoggedIn() const {
  FX::FXMutexLock guard(stateLock);
  return loggedIn;
}

bool SteppingTokenSession::onGuiThread() const { return FX::FXThread::current() == guiThread; }

// For example "9f3a71c2" becomes "9f3...".
FX::FXString SteppingTokenSession::masked(const FX::FXString& value) { return value.left(TOKEN_SHOWN) + "..."; }

bool SteppingTokenSession::login() {
  // A failed ping ends this call with false instead of opening the browser; it also clears the
  // flag, so the next call takes the full login below.
  if (isLoggedIn()) return ping();
  if (!ServiceRoot::isAllowed(getServiceRoot())) {
    FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s", translate(ROOT_REFUSED));
    return false;
  }
  overMainWindow(app, [](auto owner, FX::FXuint buttons, const char* caption, const char* format, const char* text) {
    return FXExt::FXPrompt::information(owner, buttons, caption, format, text);
  }, FX::MBOX_OK, translate("Webáruház kapcsolat"),
                 translate("Most megnyitok egy böngészőablakot, hogy engedélyezhesse a programnak a webáruházzal "
                           "történő adatcserét!"));
  app->beginWaitCursor();
  step1();
  // FXThread::sleep() counts nanoseconds: 5 seconds become 5000000000. The calling thread is
  // blocked meanwhile, which gives the user time in the browser before the question covers the
  // window.
  if (waitSeconds > 0) FX::FXThread::sleep(static_cast<FX::FXlong>(waitSeconds) * 1000000000LL);
  app->endWaitCursor();
  bool result = false;
  if (overMainWindow(app, [](auto owner, FX::FXuint buttons, const char* caption, const char* format,
                             const char* text) { return FXExt::FXPrompt::question(owner, buttons, caption, format, text); },
                     FX::MBOX_YES_NO, translate("Bejelentkezés a webáruházba"),
                     translate("Sikeres volt a bejelentkezés a webáruházba?")) == FX::MBOX_CLICKED_YES)
    result = step2();
  // Reached logged out after a No or a failed step2(); the next attempt then runs under a
  // different session id.
  if (!isLoggedIn()) setNotLoggedIn();
  return result;
}

void SteppingTokenSession::step1() {
  setLoggedOut();
  FX::FXString first;
  first.format("%p", static_cast<void*>(app));
  // The letters come from the system's random source: a guessable token
  // would let anyone else claim the grant.
  first += FX::getRandomChars(8);
  // Stored before the browser opens, because getNextToken() digests this value for the request
  // that step2() makes.
  setToken(first);
  FX::FXString relative = replaced(auth1, "${app_id}", getApplicationId());
  relative = replaced(relative, "${session_id}", getSessionId());
  // The browser gets the full token, while the text for the log has the token masked and the
  // credentials taken out of the root. The token's marker is therefore filled in last, once for
  // each of the two.
  const FX::FXString address = getServiceRoot() + replaced(relative, "${token}", first);
  const FX::FXString shown =
      ServiceRoot::withoutCredentials(getServiceRoot()) + replaced(relative, "${token}", masked(first));
  log("Auth::Step1", "Opening browser: " + shown);
  log("", "");
  app->openBrowser(address);
}

bool SteppingTokenSession::step2() {
  log("Auth::Step3", "Checking Auth Phase3");
  SteppingTokenRequest request(this, nullptr, "");
  std::unique_ptr<FX::FXCURL> answer(request.http_get(auth2, "", "text/xml", nullptr));
  if (request.status() == 200) {
    const FX::FXchar* header = answer->getResponseHeader("Token");
    FX::FXString shopToken = header ? header : "";
    // The header value may run on into its line end, so it is cut at the first CR or LF: "abc\r\n"
    // becomes "abc". Without either, find_first_of() gives -1 and nothing is cut.
    FX::FXint end = shopToken.find_first_of("\r\n");
    if (end >= 0) shopToken.trunc(end);
    // Takes the place of the token from step1() as the base of the chain. setToken() locks
    // stateLock itself, so it has to come before the guard below; a FOX mutex is not recursive by
    // default and would deadlock.
    setToken(shopToken.left(SHOP_TOKEN_LENGTH));
    FX::FXMutexLock guard(stateLock);
    loggedIn = true;
    return true;
  }
  FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Webáruház integráció"), "%s",
                         translate("A bejelentkezés sikertelen!"));
  setLoggedOut();
  return false;
}

bool SteppingTokenSession::ping() {
  app->beginWaitCursor();
  SteppingTokenRequest request(this, nullptr, "");
  std::unique_ptr<FX::FXCURL> answer(request.http_get("ping/", "", "text/xml", nullptr));
  app->endWaitCursor();
  // Any other status counts as a lost login, including the 0 of a failed transfer.
  const bool ok = request.status() == 200;
  if (!ok) setNotLoggedIn();
  return ok;
}

void SteppingTokenSession::setNotLoggedIn() {
  FX::FXMutexLock guard(stateLock);
  // Set here directly, since setLoggedOut() would take the stateLock that is already held.
  loggedIn = false;
  // A new session id for the next attempt, one letter longer.
  sessionId += FX::getRandomChars(1);
}

FX::FXString SteppingTokenSession::getNextToken() {
  const FX::FXString current = getToken();
  const FX::FXString secret = getApplicationSecret();
  // The digest object is shared and keeps what was appended, so it is reset first; stateLock does
  // not cover it, and callers are kept apart by the request mutex. Token "ab" and secret "cd" are
  // digested as "abcd". Until setToken() changes the token, repeated calls give the same result.
  digest.reset();
  digest.append(current);
  digest.append(secret);
  return digest.getHexDigest();
}

void SteppingTokenSession::registerEntity(const FX::FXString& name) {
  FX::FXMutexLock guard(stateLock);
  // The dictionary serves as a set: the "1" is a mere filler, and a name registered twice keeps
  // its first entry.
  if (!supportedEntities.find(name.text())) supportedEntities.insert(name.text(), "1");
}

bool SteppingTokenSession::isEntitySupported(const FX::FXString& name) const {
  FX::FXMutexLock guard(stateLock);
  // An empty name is answered with false before the dictionary is searched.
  return !name.empty() && supportedEntities.find(name.text()) != nullptr;
}

void SteppingTokenSession::log(const FX::FXString& tag, const FX::FXString& text) { logFile.write(tag, text); }

void SteppingTokenSession::setLogFile(const FX::FXString& path) {
  // Repeated calls with the open log's path add no second heading. An empty path that is already
  // current also ends here.
  if (path == logPath && (path.empty() || logFile.isOpen())) return;
  if (!logFile.open(path)) {
    // Forgetting the path makes a later call with the same one differ from logPath, so opening is
    // tried again.
    logPath = "";
    return;
  }
  logPath = path;
  logFile.line(FX::FXString('-', 80));
  FX::FXString started;
  started.format("Logging started: AppId[%s], Session[%s], Auth1[%s], Auth2[%s]", getApplicationId().text(),
                 getSessionId().text(), auth1.text(), auth2.text());
  log("SteppingTokenSession", started);
  log("", "");
}

}
}
}
