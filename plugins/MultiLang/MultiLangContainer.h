#ifndef KORVANE_PLUGIN_MULTILANG_MULTILANGCONTAINER_H
#define KORVANE_PLUGIN_MULTILANG_MULTILANGCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace MultiLang {

// Documents printed in the languages of the PO files of the plug-in
// folder's "multilang" folder, read once at start.
class MultiLangContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(MultiLangContainer)
public:
  FX::FXIcon* icon;

  explicit MultiLangContainer(Tobrel* app);
  ~MultiLangContainer() override;

  FX::FXIcon* getIcon16() override;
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
