#ifndef KORVANE_PLUGIN_MULTILANG_MULTILANGPROVIDER_H
#define KORVANE_PLUGIN_MULTILANG_MULTILANGPROVIDER_H

#include "FXManagedObjectListOf.h"
#include "InvoiceTranslator.h"

namespace Korvane {
namespace Plugin {
namespace MultiLang {

// One language: the texts of one PO file.
class POFileTranslator : public InvoiceTranslator {
  FXDECLARE(POFileTranslator)
public:
  POFileTranslator();
  ~POFileTranslator() override;

  // Reads the file's entries and takes its id, title and save-as value
  // from the reserved ones; without an id the path is the id.
  void load(const FX::FXString& path);
};

// The languages of the PO files of one folder, in the order they were read.
class MultiLangProvider : public InvoiceTranslatorProviderPlugin {
  FXDECLARE_ABSTRACT(MultiLangProvider)
public:
  FX::FXManagedObjectListOf<POFileTranslator> translators;

  explicit MultiLangProvider(PluginContainer* container);
  ~MultiLangProvider() override;

  // One translator per "*.po" file of the folder; none for a missing folder.
  void readFolder(const FX::FXString& folder);
  void getSupportedLanguages(FX::FXObjectListOf<InvoiceTranslator>* list) override;
};

}
}
}

#endif
