#ifndef KORVANE_PLUGIN_PARTNERINVOICES_H
#define KORVANE_PLUGIN_PARTNERINVOICES_H

#include "DocumentsPage.h"
#include "PanelProvider.h"
#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace PartnerInvoices {

// The documents whose seller or buyer is the edited partner, on a page of
// the partner editor.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  FX::FXIcon* icon;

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
  // The partner editor.
  bool acceptWindow(PanelisedWindow* window) override;
  PanelProvider::Handler* getHandler(PanelisedWindow* window) override;
};

// The "Bizonylatok" page of one partner editor.
class Handler : public PanelProvider::Handler {
  FXDECLARE_ABSTRACT(Handler)
public:
  enum { ID_LIST = 1 };
  typedef DocumentsPage::Loader Loader;

  Handler(Plugin* module, PanelisedWindow* window);

  const char* getPanelName() const override;
  FX::FXIcon* getIcon16() const override;
  void createGUI(FX::FXComposite* page) override;
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  long onCmdInvoiceClick(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdInvoiceDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);

  DBIconList* getList() const { return widgets.list; }
  FX::FXLabel* getStatusLabel() const { return widgets.status; }

private:
  Container* container;
  PanelisedWindow* window;
  DocumentsPage::Widgets widgets;
};

// The page's query: documents with the partner as seller or buyer.
FX::FXString documentsQuery();

}
}
}

#endif
