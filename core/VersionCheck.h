#ifndef KORVANE_VERSIONCHECK_H
#define KORVANE_VERSIONCHECK_H

#include <fx.h>

namespace Korvane {

class Tobrel;

// Asks the maker's version page (setting VersionAddress) whether a newer
// version exists and tells the user of one. A null `requested` is the quiet
// form of the start-up, which says nothing when the program is up to date;
// any other value is the user's request. A fetched page records the day of
// the check as LastVersionCheck. GUI thread; blocks while it asks.
void checkVersion(Tobrel* application, void* requested);

// The version text of a version page: the character data right after the
// start tag of the last div with a class attribute, when that class is
// exactly "software_version"; else empty.
FX::FXString versionOfPage(const FX::FXString& page);

}

#endif
