#include "Translator.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace Korvane {

Translator::Translator(FX::FXApp* app, const FX::FXString& localeFolder) : FX::FXTranslator(app) {
  setlocale(LC_PAPER, "");
  // gettext looks up nothing under the C locale's messages; the one catalogue
  // is Hungarian, so it comes first whatever the desktop's language.
  setlocale(LC_MESSAGES, "");
  const char* languages = getenv("LANGUAGE");
  if (!languages || strncmp(languages, "hu", 2) != 0)
    setenv("LANGUAGE", (FX::FXString("hu:") + (languages ? languages : "")).text(), 1);
  bindtextdomain("korvane", localeFolder.text());
  bind_textdomain_codeset("korvane", "utf-8");
  textdomain("korvane");
}

const FX::FXchar* Translator::tr(const FX::FXchar*, const FX::FXchar* message, const FX::FXchar*) const {
  return gettext(message);
}

}
