#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPPANEL_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPPANEL_H

#include "PanelProvider.h"

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace PartnerGroup {

class Container;

namespace UI {
class PartnerGroupTable;
}

namespace PartnerGroupPanel {

// Adds the "Partnercsoportok" page to the partner editor.
class Plugin : public PanelProvider::Plugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  Container* container;

  explicit Plugin(Container* container);
  bool acceptWindow(PanelisedWindow* window) override;
  PanelProvider::Handler* getHandler(PanelisedWindow* window) override;
};

// The page of one partner editor: the groups with the partner's boxes,
// written when the editor stores the partner.
class Handler : public PanelProvider::Handler {
  FXDECLARE_ABSTRACT(Handler)
public:
  Handler(Plugin* module, PanelisedWindow* window);

  void createGUI(FX::FXComposite* parent) override;
  const char* getPanelName() const override;
  // Runs inside the editor's save, after the partner has its id; -1 at the
  // first failed statement, so that the whole save is undone.
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  UI::PartnerGroupTable* getTable() const { return table; }

private:
  UI::PartnerGroupTable* table = nullptr;
  PanelisedWindow* window;

  int partnerId() const;
};

}
}
}
}

#endif
