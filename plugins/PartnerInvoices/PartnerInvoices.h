#ifndef KORVANE_PLUGIN_PARTNERINVOICES_H
#define KORVANE_PLUGIN_PARTNERINVOICES_H

#include "PanelProvider.h"
#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace PartnerInvoices {

// The documents whose seller or buyer is the edited partner, on a page of
// the partner editor.
class Container : public IconPluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  explicit Container(Tobrel* app);

  int init() override;
};

class Plugin : public PanelProvider::Plugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  Container* container;

  explicit Plugin(Container* container);
  // The partner editor.
  bool acceptWindow(PanelisedWindow* window) override;
  PanelProvider::Handler* getHandler(PanelisedWindow* window) override;
};

// The page's query: documents with the partner as seller or buyer.
FX::FXString documentsQuery();

}
}
}

#endif
