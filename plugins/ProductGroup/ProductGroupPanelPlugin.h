#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANELPLUGIN_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPANELPLUGIN_H

#include "CataloguePageProvider.h"

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace ProductGroup {

namespace UI {
class ProductGroupPanel;
}

namespace ProductGroupPanel {

// The group page of one editor of the class `Window`.
template <class Window>
class Handler : public PanelProvider::CataloguePage<Window, UI::ProductGroupPanel> {
public:
  using PanelProvider::CataloguePage<Window, UI::ProductGroupPanel>::CataloguePage;

  void createGUI(FX::FXComposite* parent) override;
  FX::FXVerticalFrame* getPanel() const override;
  const char* getPanelName() const override;
  // -1 when a statement failed: the editor keeps nothing of its OK.
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  // The column of the membership table that names the editor's item.
  static const char* itemColumn();
};

// Adds the group page to the product, service and suite editors.
class Plugin : public PanelProvider::CataloguePages<Handler> {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);
};

}

}
}
}

#endif
