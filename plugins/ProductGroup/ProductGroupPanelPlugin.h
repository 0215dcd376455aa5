#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANELPLUGIN_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANELPLUGIN_H

#include "PanelProvider.h"

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace ProductGroup {

namespace UI {
class ProductGroupPanel;
}

namespace ProductGroupPanel {

// Adds the group page to the product, service and suite editors.
class Plugin : public PanelProvider::Plugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  bool acceptWindow(PanelisedWindow* window) override;
  PanelProvider::Handler* getHandler(PanelisedWindow* window) override;
};

// The group page of one editor of the class `Window`.
template <class Window>
class Handler : public PanelProvider::Handler {
public:
  Handler(Plugin* module, Window* window) : PanelProvider::Handler(module), window(window), page(nullptr) {}

  void createGUI(FX::FXComposite* parent) override;
  FX::FXVerticalFrame* getPanel() const override;
  const char* getPanelName() const override;
  // -1 when a statement failed: the editor keeps nothing of its OK.
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  // The column of the membership table that names the editor's item.
  static const char* itemColumn();

private:
  Window* window;
  UI::ProductGroupPanel* page;
};

}

}
}
}

#endif
