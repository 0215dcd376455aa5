/*
 * Turns a folder of PO files into invoice translators. POIterator visits the files and makes one
 * POFileTranslator for each, whose load() runs MyParser to fill its dictionary. Reserved entries
 * in that dictionary then supply the id and title. The provider keeps the translators and hands
 * them out on request.
 */
#include "MultiLangProvider.h"

#include "FileIterator.h"
#include "POParser.h"

namespace Korvane {
namespace Plugin {
namespace MultiLang {

namespace {

// Keeps the first translation of each text.
class MyParser : public POParser {
public:
  explicit MyParser(FX::FXStringDict* dictionary) : dictionary(dictionary) {}
  ~MyParser() override {}

  void onMsgId(const FX::FXString& text) override { msgid = text; }
  // Pairs the text with the msgid seen last, so the parser has to report each msgid before its
  // msgstr.
  void onMsgStr(const FX::FXString& text) override { dictionary->insert(msgid.text(), text.text()); }

private:
  FX::FXString msgid;
  FX::FXStringDict* dictionary;
};

class POIterator : public FileIterator {
public:
  POIterator(const FX::FXString& folder, MultiLangProvider* provider) : FileIterator(folder, "*.po"), provider(provider) {}
  ~POIterator() override {}

  int processFile(FX::FXString folder, FX::FXString name) override {
    POFileTranslator* translator = new POFileTranslator();
    translator->load(folder + "/" + name);
    provider->translators.append(translator);
    return 1;
  }

private:
  MultiLangProvider* provider;
};

constexpr const char* ID = "__TRANSLATION-ID__";
constexpr const char* TITLE = "__TRANSLATION-TITLE__";
constexpr const char* SAVE_AS = "__TRANSLATION-SAVE-AS__";

}

FXIMPLEMENT(POFileTranslator, InvoiceTranslator, nullptr, 0)

POFileTranslator::POFileTranslator() {}

POFileTranslator::~POFileTranslator() {}

void POFileTranslator::load(const FX::FXString& path) {
  MyParser parser(&translations);
  parser.parseFile(path);
  const char* fileId = translations.find(ID);
  // Without an id entry, which is also the case when the file could not be opened, the title and
  // save-as steps are skipped.
  if (!fileId) {
    id = path;
    return;
  }
  // An id of "de" leads to the save-as value "PO-de" below.
  id = fileId;
  if (const char* fileTitle = translations.find(TITLE)) title = fileTitle;
  // A save-as value of the file's own stays.
  translations.insert(SAVE_AS, FX::FXStringFormat("PO-%s", id.text()).text());
}

FXIMPLEMENT_ABSTRACT(MultiLangProvider, InvoiceTranslatorProviderPlugin, nullptr, 0)

MultiLangProvider::MultiLangProvider(PluginContainer* container) : InvoiceTranslatorProviderPlugin(container) {}

MultiLangProvider::~MultiLangProvider() {}

void MultiLangProvider::readFolder(const FX::FXString& folder) {
  POIterator walk(folder, this);
  walk.run();
}

void MultiLangProvider::getSupportedLanguages(FX::FXObjectListOf<InvoiceTranslator>* list) {
  // The list receives the provider's own translators, not copies.
  for (FX::FXint i = 0; i < translators.no(); i++) list->append(translators[i]);
}

}
}
}
