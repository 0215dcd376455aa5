#ifndef KORVANE_PLUGIN_MULTILANG_MULTILANGCONTAINER_H
#define KORVANE_PLUGIN_MULTILANG_MULTILANGCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace MultiLang {

// Documents printed in the languages of the PO files of the plug-in
// folder's "multilang" folder, read once at start.
class MultiLangContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(MultiLangContainer)
public:
  explicit MultiLangContainer(Tobrel* app);

  int init() override;
  int start() override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // No settings dialog.
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
