#ifndef FX_FXCACHEDCURL_H
#define FX_FXCACHEDCURL_H

#include "FXCURL.h"

namespace FX {

// An HTTP client that answers a plain GET of a URL fetched before from the
// process-wide cache while the stored answer is younger than its maximum age;
// a stale or missing answer is fetched and stored anew. Only successful (2xx)
// answers are kept; every other request goes to the network as usual.
class FXCachedCURL : public FXCURL {
public:
  FXCachedCURL(const FXString& caPath, FXlong maxAgeSeconds);

  bool perform() override;
  // True when the last perform was answered from the cache.
  bool wasCached() const { return cached; }

  // Forgets every stored answer.
  static void clear();

private:
  FXlong maxAge;
  bool cached;
};

}

#endif
