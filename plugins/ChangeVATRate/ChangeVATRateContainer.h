#ifndef KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATECONTAINER_H
#define KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATECONTAINER_H

#include "MenuItemPlugin.h"
#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {

// Moves the catalogue from one VAT key to another ("ÁFA-kulcs csere" in the
// tools menu) and offers at start to create the 27% key when it is missing.
class ChangeVATRateContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(ChangeVATRateContainer)
public:
  // Whether the start asks for missing keys.
  FX::FXuchar addTaxRate27OnStart = 1;

  explicit ChangeVATRateContainer(Tobrel* app);

  int init() override;
  // The offer of the missing keys.
  void askAtStart() override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

// The tools-menu entry.
class ChangeVATRateModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(ChangeVATRateModule)
public:
  explicit ChangeVATRateModule(ChangeVATRateContainer* container);
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
