#ifndef KORVANE_PLUGINTEXTS_H
#define KORVANE_PLUGINTEXTS_H

#include <libintl.h>

// Declares, in a plug-in's own namespace, its code name `DOMAIN` (the gettext
// domain and the settings section), `translate()` through that domain and
// `N_()`, which marks a text for the catalogue that is translated later.
// Written once per plug-in, in its texts header.
#define KORVANE_PLUGIN_TEXTS(domain)                                                \
  constexpr const char* DOMAIN = domain;                                            \
  inline const char* translate(const char* text) { return dgettext(DOMAIN, text); } \
  constexpr const char* N_(const char* text) { return text; }

#endif
