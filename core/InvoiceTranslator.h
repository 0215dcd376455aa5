#ifndef KORVANE_INVOICETRANSLATOR_H
#define KORVANE_INVOICETRANSLATOR_H

#include "PluginModule.h"

#include <FXStringDict.h>
#include <FXTranslator.h>

namespace Korvane {
namespace Plugin {

// The translation of printed document texts into one language, filled by a
// translation plug-in. "__TRANSLATION-ID__" and "__TRANSLATION-SAVE-AS__"
// identify the translation through tr; "__TRANSLATION-TITLE__" carries its
// title in the translation files.
class InvoiceTranslator : public FX::FXTranslator {
  FXDECLARE(InvoiceTranslator)
public:
  FX::FXString id;
  FX::FXString title;
  FX::FXStringDict translations;

  InvoiceTranslator();

  // The entry for `message`, or `message` itself when there is none.
  const FX::FXchar* tr(const FX::FXchar* context, const FX::FXchar* message,
                       const FX::FXchar* hint = nullptr) const override;
};

// Offers the translators of a plug-in.
class InvoiceTranslatorProviderPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(InvoiceTranslatorProviderPlugin)
public:
  explicit InvoiceTranslatorProviderPlugin(PluginContainer* container);

  // Appends the plug-in's translators; the plug-in keeps owning them.
  virtual void getSupportedLanguages(FX::FXObjectListOf<InvoiceTranslator>* list) = 0;
};

}
}

#endif
