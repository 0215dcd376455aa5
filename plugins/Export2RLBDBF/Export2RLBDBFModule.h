#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFMODULE_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFMODULE_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

struct ExportResult;

// The tools-menu entry that runs the export wizard.
class Export2RLBDBFModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(Export2RLBDBFModule)
public:
  explicit Export2RLBDBFModule(PluginContainer* container);
  ~Export2RLBDBFModule() override;

  // Runs the wizard, then tells how the export went.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  // The boxes after a finished wizard: success and the invoices not
  // recorded, or the failure; nothing after a declined overwrite.
  static void report(FX::FXApp* app, const ExportResult& result, const FX::FXString& folder);

private:
  FX::FXImage* picture;
};

}
}
}

#endif
