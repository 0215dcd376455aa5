/*
 * Sends HTTP requests to the shop under a chain of tokens and keeps the history of sync runs. The
 * http_ methods choose the verb and go through perform to http_base, which checks the root, adds
 * the identity headers, sends and records the status. The session's request mutex covers that
 * whole exchange, and the token chain advances only on a 200 or 304. The history methods read and
 * write t_webshopstate by entity, giving derived requests the local and remote times of earlier
 * runs.
 */
#include "SteppingTokenRequest.h"

#include "FXCURL.h"
#include "FXPrompt.h"
#include "ServiceRoot.h"
#include "Statement.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "WebShopTexts.h"

#include <ctime>

namespace Korvane {
namespace Plugin {
namespace WebShop {

FXIMPLEMENT(SteppingTokenRequest, FX::FXObject, nullptr, 0)

FX::FXlong SteppingTokenRequest::timeoutSeconds = 30;
// This comes to 33554432 bytes. Like the timeout, it is handed to the client before each request.
FX::FXlong SteppingTokenRequest::maxAnswerBytes = 32 * 1024 * 1024;

namespace {

const char* const USER_AGENT_VERSION = "2020.06.30";

}

// An object made this way has no session, and the request, history and supported() calls all
// dereference it.
SteppingTokenRequest::SteppingTokenRequest() : session(nullptr), progress(nullptr), started(0), lastStatus(0) {}

// The start time is taken here and later saved as syncts, so a record changed while the run is
// under way is not older than the saved time and is found by the next run.
SteppingTokenRequest::SteppingTokenRequest(SteppingTokenSession* session, FX::FXProgressDialog* progress,
                                           const FX::FXString& entity)
    : session(session), progress(progress), entity(entity), started(static_cast<FX::FXlong>(std::time(nullptr))),
      lastStatus(0) {}

FX::FXCURL* SteppingTokenRequest::perform(FX::FXCURL* client, const FX::FXString& tag, const FX::FXString& path,
                                          const FX::FXString& body, const FX::FXString& contentType,
                                          const FX::FXStringDict* headers) {
  session->log(tag, FX::FXString("Requesting: ") + path);
  http_base(client, path, body, contentType, headers);
  // The client is returned even when the request was refused or failed, so callers check status()
  // before they trust its content. Ownership passes to the caller.
  return client;
}

FX::FXCURL* SteppingTokenRequest::http_get(const FX::FXString& path, const FX::FXString& body,
                                           const FX::FXString& contentType, const FX::FXStringDict* headers) {
  return perform(new FX::FXCURL(FX::FXCURL::CA_PATH), "HTTP::GET", path, body, contentType, headers);
}

FX::FXCURL* SteppingTokenRequest::http_head(const FX::FXString& path, const FX::FXString& body,
                                            const FX::FXString& contentType, const FX::FXStringDict* headers) {
  FX::FXCURL* client = new FX::FXCURL(FX::FXCURL::CA_PATH);
  client->setHTTPMethodHead();
  return perform(client, "HTTP::HEAD", path, body, contentType, headers);
}

FX::FXCURL* SteppingTokenRequest::http_post(const FX::FXString& path, const FX::FXString& body,
                                            const FX::FXString& contentType, const FX::FXStringDict* headers) {
  FX::FXCURL* client = new FX::FXCURL(FX::FXCURL::CA_PATH);
  client->setHTTPMethodPost();
  return perform(client, "HTTP::POST", path, body, contentType, headers);
}

FX::FXCURL* SteppingTokenRequest::http_put(const FX::FXString& path, const FX::FXString& body,
                                           const FX::FXString& contentType, const FX::FXStringDict* headers) {
  FX::FXCURL* client = new FX::FXCURL(FX::FXCURL::CA_PATH);
  client->setHTTPMethodPut();
  return perform(client, "HTTP::PUT", path, body, contentType, headers);
}

FX::FXCURL* SteppingTokenRequest::http_delete(const FX::FXString& path, const FX::FXString& body,
                                              const FX::FXString& contentType, const FX::FXStringDict* headers) {
  FX::FXCURL* client = new FX::FXCURL(FX::FXCURL::CA_PATH);
  client->setHTTPMethodDelete();
  return perform(client, "HTTP::DELETE", path, body, contentType, headers);
}

void SteppingTokenRequest::tell(const char* caption, const FX::FXString& text) {
  // A message box may only be opened from the GUI thread; on any other thread the text goes to the
  // log instead.
  if (session->onGuiThread()) {
    FXExt::FXPrompt::error(session->getApp(), FX::MBOX_OK, caption, "%s", text.text());
  } else {
    session->log("HTTP::BASE", FX::FXString(caption) + ": " + text);
  }
}

void SteppingTokenRequest::http_base(FX::FXCURL* client, const FX::FXString& path, const FX::FXString& body,
                                     const FX::FXString& contentType, const FX::FXStringDict* headers) {
  // Held from reading the next token until it is stored. Two requests running at once could
  // otherwise both send the same token.
  FX::FXMutexLock guard(session->requestMutex());
  // Cleared first, so that a refused root or a transport failure leaves 0 and not the status of an
  // earlier request.
  lastStatus = 0;
  try {
    const FX::FXString root = session->getServiceRoot();
    if (!ServiceRoot::isAllowed(root)) {
      // Nothing leaves for a root the settings would not take.
      session->log("HTTP::BASE", "Refused: the service root is neither https nor on this machine");
      tell(translate("HTTP hiba történt"), translate(ROOT_REFUSED));
      return;
    }
    // This only fetches the token to be sent; the session moves on to it further down, once the
    // shop has accepted it.
    const FX::FXString next = session->getNextToken();
    client->setURL(root + path);
    client->setTimeout(timeoutSeconds);
    client->setMaxAnswerSize(maxAnswerBytes);
    const FX::FXString appId = session->getApplicationId();
    const FX::FXString sessionId = session->getSessionId();
    client->addHeader("AppId: " + appId);
    client->addHeader("Session: " + sessionId);
    client->addHeader("Token: " + next);
    FX::FXString identity;
    // The token goes into the log in masked form, while the header above carries it in full.
    identity.format("AppId = \"%s\", Session=\"%s\", Token=\"%s\"", appId.text(), sessionId.text(),
                    SteppingTokenSession::masked(next).text());
    session->log("HTTP::BASE", identity);
    // Without a body no Content-Type is sent either, so a contentType passed with an empty body
    // has no effect.
    if (!body.empty()) {
      session->log("HTTP::BASE", "PostData = \"" + body + "\"");
      client->setPostFields(body);
      client->addHeader("Content-Type: " + contentType);
    }
    if (headers) {
      // The dictionary is a hash table with gaps: first and next skip the empty slots, which a
      // plain count from 0 would not.
      for (FX::FXint i = headers->first(); i < headers->size(); i = headers->next(i)) {
        FX::FXString line;
        line.format("%s: %s", headers->key(i), headers->data(i));
        session->log("HTTP::BASE", "Header: " + line);
        client->addHeader(line);
      }
    }
    FX::FXString agent;
    agent.format("Korvane-%s (%s)", USER_AGENT_VERSION, "static");
    client->setUserAgent(agent);
    if (client->perform()) {
      const FX::FXint status = client->getResponseStatus();
      lastStatus = status;
      session->log("HTTP::BASE", FX::FXStringFormat("ResponseStatus \"%d\"", status));
      session->log("HTTP::BASE", "ResponseData = \"" + client->getBuffer() + "\"");
      session->log("", "");
      // A 304 counts as accepted just like a 200. After any other status the old token stays, and
      // the next request steps from the same place again.
      if (status == 200 || status == 304) {
        session->setToken(next);
      } else if (status == 401 || status == 403) {
        tell(translate("Webáruház kapcsolat"), translate("A webáruház nem engedélyezte a hozzáférést!"));
      }
    } else {
      session->log("HTTP::BASE", "Failed: " + client->getError());
      session->log("", "");
      tell(translate("HTTP hiba történt"), FX::FXStringFormat(translate("HTTP hiba történt:\n%s"), client->getError().text()));
    }
  } catch (const FX::FXException&) {
    // The chain stays where it was; the caller sees no answer.
  }
}

bool SteppingTokenRequest::supported() const { return session->isEntitySupported(entity); }

void SteppingTokenRequest::sendMessage(const FX::FXString& text, FX::FXint increment, FX::FXint total) {
  // Callers may run without a dialog, as the stock upload inside a product batch does.
  if (!progress) return;
  // A total of 0 means "keep the current one", so later steps can advance the bar without
  // repeating it.
  if (total != 0) progress->setTotal(total);
  progress->setMessage(text);
  progress->increment(increment);
  progress->repaint();
  // The caller goes straight on to blocking work without returning to the event loop, so the
  // drawing is pushed out now.
  progress->getApp()->flush();
}

FX::FXString SteppingTokenRequest::getLastSyncRemoteTS() const {
  return lastRemoteTime(session->getApp()->getDB(), entity);
}

FX::FXString SteppingTokenRequest::lastRemoteTime(TobrelDatabase* db, const FX::FXString& entity) {
  // The newest row is the one with the highest id, not the latest time. Its remote time may be
  // empty, in which case the order download sends no If-Modified-Since.
  Statement select(db, "select remotets from t_webshopstate where  t_webshopstate_id=(select max( t_webshopstate_id) "
                       "from t_webshopstate where entity=%entity)");
  select.setString("entity", entity);
  return select.queryString("", 1);
}

FX::FXlong SteppingTokenRequest::getLastSyncLocalTS() const {
  Statement select(session->getApp()->getDB(), "select max(syncts) from t_webshopstate where entity=%entity");
  select.setString("entity", entity);
  FX::FXString text = select.queryString("", 1);
  // The result 0 stands for "never synced"; used as a lower bound for the update time, it places
  // the start at 1970.
  if (text.empty()) return 0;
  text.substitute(' ', 'T');
  std::tm local = {};
  // The pattern asks for a fraction of exactly six zeros and nothing after it. Text in any other
  // form gives 0 and so leads to a full upload.
  const char* end = strptime(text.text(), "%Y-%m-%dT%H:%M:%S.000000", &local);
  if (!end || *end) return 0;
  // Tells mktime to work out daylight saving itself; the 0 left by the initialiser would shift
  // summer times by an hour.
  local.tm_isdst = -1;
  std::time_t seconds = std::mktime(&local);
  return seconds < 0 ? 0 : static_cast<FX::FXlong>(seconds);
}

FX::FXString SteppingTokenRequest::remoteTime(const FX::FXString& header) {
  FX::FXint feed = header.find('\n');
  if (feed < 1) return FX::FXString();
  // Drops the "\r" in front of the line feed as well: with 29 characters before "\r\n", feed is 30
  // and 29 characters are kept. A header without a line feed gives an empty result.
  FX::FXString value = header.left(feed - 1);
  for (FX::FXint i = 0; i < value.length(); i++) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    // The value is sent back later as a request header, where a control character could break the
    // header line.
    if (c < ' ' || c == 0x7f) return FX::FXString();
  }
  return value;
}

bool SteppingTokenRequest::saveLastRun(const FX::FXchar* remote) const {
  Statement insert(session->getApp()->getDB(),
                   "insert into t_webshopstate (entity, syncts, remotets) values (%entity, %syncts, %remotets)");
  insert.setString("entity", entity);
  insert.setTimeStamp("syncts", static_cast<long>(started));
  // A missing header is stored as NULL, while one that remoteTime rejects is stored as an empty
  // string.
  if (remote) insert.setString("remotets", remoteTime(remote));
  else insert.setNULL("remotets");
  // The insert uses the application's database, so when saveInvoices calls this inside its open
  // unit, the row is committed or rolled back with the orders.
  return insert.execute(nullptr, 1) == 0;
}

}
}
}
