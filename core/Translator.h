#ifndef KORVANE_TRANSLATOR_H
#define KORVANE_TRANSLATOR_H

#include <fx.h>
#include <FXTranslator.h>

namespace Korvane {

// The toolkit's translator: its own texts are looked up through gettext in the
// program's message domain, like the program's texts.
class Translator : public FX::FXTranslator {
public:
  Translator(FX::FXApp* app, const FX::FXString& localeFolder);
  const FX::FXchar* tr(const FX::FXchar* context, const FX::FXchar* message,
                       const FX::FXchar* hint = nullptr) const override;
};

}

#endif
