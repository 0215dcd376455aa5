#include "Translator.h"

#include <clocale>
#include <libintl.h>

namespace Korvane {

Translator::Translator(FX::FXApp* app, const FX::FXString& localeFolder) : FX::FXTranslator(app) {
  setlocale(LC_PAPER, "");
  bindtextdomain("korvane", localeFolder.text());
  bind_textdomain_codeset("korvane", "utf-8");
  textdomain("korvane");
}

const FX::FXchar* Translator::tr(const FX::FXchar*, const FX::FXchar* message, const FX::FXchar*) const {
  return gettext(message);
}

}
