/*
 * Puts a map shared by the process's clients in front of the base transfer, keyed by the requested
 * URL. perform locks the map to look up and again to store, but not during the transfer. Two
 * clients may therefore fetch one URL at once, and the later store wins.
 */
#include "FXCachedCURL.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace FX {

namespace {

struct StoredAnswer {
  std::chrono::steady_clock::time_point fetched;
  FXint status;
  FXStringDict headers;
  std::string body;
};

std::mutex cacheLock;

std::map<std::string, StoredAnswer>& cache() {
  static std::map<std::string, StoredAnswer> answers;
  return answers;
}

void copyHeaders(const FXStringDict& from, FXStringDict& to) {
  to.clear();
  for (FXint pos = from.first(); pos < from.size(); pos = from.next(pos)) to.insert(from.key(pos), from.data(pos));
}

}

FXCachedCURL::FXCachedCURL(const FXString& caPath, FXlong maxAgeSeconds)
    : FXCURL(caPath), maxAge(maxAgeSeconds), cached(false) {}

bool FXCachedCURL::perform() {
  cached = false;
  if (!isPlainGet()) return FXCURL::perform();
  const std::string key(requestURL().text());
  // Taken before the transfer, so its duration counts towards the age.
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> guard(cacheLock);
    auto found = cache().find(key);
    if (found != cache().end() && now - found->second.fetched < std::chrono::seconds(maxAge)) {
      // serve reads from the map entry itself, so the lock must outlast this call.
      serve(found->second.status, found->second.headers, found->second.body);
      cached = true;
      return true;
    }
  }
  const std::size_t before = bodyBytes().size();
  if (!FXCURL::perform()) return false;
  FXint status = getResponseStatus();
  if (status < 200 || status > 299) return true;
  std::lock_guard<std::mutex> guard(cacheLock);
  StoredAnswer& stored = cache()[key];
  stored.fetched = now;
  stored.status = status;
  copyHeaders(headers(), stored.headers);
  // Earlier bodies stay in the buffer: with 100 bytes before and 30 fetched, only the last 30 are
  // stored.
  stored.body = bodyBytes().substr(before);
  return true;
}

void FXCachedCURL::clear() {
  std::lock_guard<std::mutex> guard(cacheLock);
  cache().clear();
}

}
