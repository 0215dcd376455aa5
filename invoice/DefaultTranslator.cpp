/*
 * Answers each message unchanged as its own translation, ignoring the context and the hint.
 */
#include "DefaultTranslator.h"

namespace Korvane {

FXIMPLEMENT(DefaultTranslator, FX::FXTranslator, nullptr, 0)

DefaultTranslator::DefaultTranslator() {}

const FX::FXchar* DefaultTranslator::tr(const FX::FXchar*, const FX::FXchar* message, const FX::FXchar*) const {
  return message;
}

}
