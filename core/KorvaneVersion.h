#ifndef KORVANE_KORVANEVERSION_H
#define KORVANE_KORVANEVERSION_H

namespace Korvane {

// The program's version text, the same everywhere it is shown or sent.
constexpr const char VERSION[] = "2020.06.30";
// The build's number and kind, shown beside the version.
constexpr const char BUILD_NUMBER[] = "999";
constexpr const char BUILD_KIND[] = "static";

// The maker's version page (the default of the VersionAddress setting), the
// web site the announcement of a new version names, and the contact data.
constexpr const char VERSION_PAGE[] = "https://www.zentrik.hu/korvane/verzio.html";
constexpr const char MAKER_SITE[] = "www.zentrik.hu/korvane";
constexpr const char MAKER_EMAIL[] = "korvane@zentrik.hu";
constexpr const char MAKER_PHONE[] = "+36 1 555 0199";
constexpr const char MAKER_CONTACT_PAGE[] = "https://www.zentrik.hu/kapcsolat";

}

#endif
