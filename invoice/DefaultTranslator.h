#ifndef KORVANE_DEFAULTTRANSLATOR_H
#define KORVANE_DEFAULTTRANSLATOR_H

#include <fx.h>
#include <FXTranslator.h>

namespace Korvane {

// The built-in translator of a document's printed texts: every text stays
// as it is written.
class DefaultTranslator : public FX::FXTranslator {
  FXDECLARE(DefaultTranslator)
public:
  DefaultTranslator();
  const FX::FXchar* tr(const FX::FXchar* context, const FX::FXchar* message,
                       const FX::FXchar* hint = nullptr) const override;
};

}

#endif
