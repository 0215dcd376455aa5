#ifndef KORVANE_NAV_DAVURAUTHDATA_H
#define KORVANE_NAV_DAVURAUTHDATA_H

#include <fx.h>

#include <utility>

namespace Korvane {
namespace NAV {

// The credentials of the online invoice interface, copied wherever they are held.
struct DavurAuthData {
  FX::FXString userName;
  FX::FXString password;
  FX::FXString signKey;
  FX::FXString cryptKey;
};

// HTTP status (0 when no answer arrived) and the answer text.
typedef std::pair<int, FX::FXString> Reply;

// Gives the taxpayer id sent in a request's user block.
typedef FX::FXString (*TaxIdCallback)(void* context);

}
}

#endif
