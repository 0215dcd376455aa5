/*
 * Looks up printed texts in a translator's dictionary, falling back to the original text.
 */
#include "InvoiceTranslator.h"

namespace Korvane {

FXIMPLEMENT_ABSTRACT(Plugin::InvoiceTranslatorProviderPlugin, FX::FXObject, nullptr, 0)

namespace Plugin {

FXIMPLEMENT(InvoiceTranslator, FX::FXTranslator, nullptr, 0)

InvoiceTranslator::InvoiceTranslator() {}

// Context and hint play no part, so equal messages share one translation. A null message skips the
// lookup and comes back as null.
const FX::FXchar* InvoiceTranslator::tr(const FX::FXchar*, const FX::FXchar* message, const FX::FXchar*) const {
  const FX::FXchar* translated = message ? translations.find(message) : nullptr;
  return translated ? translated : message;
}

InvoiceTranslatorProviderPlugin::InvoiceTranslatorProviderPlugin(PluginContainer* container)
    : PluginModule(container) {}

}
}
