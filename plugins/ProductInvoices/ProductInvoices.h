#ifndef KORVANE_PLUGIN_PRODUCTINVOICES_H
#define KORVANE_PLUGIN_PRODUCTINVOICES_H

#include "PanelProvider.h"
#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace ProductInvoices {

// The documents that hold a line of the edited product, service or suite,
// on a page of its editor.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  FX::FXIcon* productIcon;
  FX::FXIcon* serviceIcon;
  FX::FXIcon* suiteIcon;

  explicit Container(Tobrel* app);
  ~Container() override;

  FX::FXIcon* getIcon16() override;
  int init() override;
};

class Plugin : public PanelProvider::Plugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  Container* container;

  explicit Plugin(Container* container);
  // The product, service and suite editors.
  bool acceptWindow(PanelisedWindow* window) override;
  PanelProvider::Handler* getHandler(PanelisedWindow* window) override;
};

// The page's query for the kind of line ("product", "service" or "suite").
FX::FXString documentsQuery(const char* kind);

}
}
}

#endif
