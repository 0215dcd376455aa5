#include "ProductGroupPanelPlugin.h"

#include "FXWaitCursor.h"
#include "PluginContainer.h"
#include "ProductDataWindow.h"
#include "ProductGroupPanel.h"
#include "ProductGroupTexts.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace ProductGroupPanel {

template <> const char* Handler<ProductDataWindow>::itemColumn() { return "t_product_1"; }
template <> const char* Handler<ServiceDataWindow>::itemColumn() { return "t_service_1"; }
template <> const char* Handler<SuiteDataWindow>::itemColumn() { return "t_suite_1"; }

template <class Window>
void Handler<Window>::createGUI(FX::FXComposite* parent) {
  page = new UI::ProductGroupPanel(parent, window, module->container->app->getDB(), itemColumn());
}

template <class Window>
FX::FXVerticalFrame* Handler<Window>::getPanel() const {
  return page;
}

template <class Window>
const char* Handler<Window>::getPanelName() const {
  return translate("Árucsoportok");
}

template <class Window>
long Handler<Window>::onOKButton(FX::FXObject*, FX::FXSelector, void*) {
  if (!page) return 1;
  FXExt::FXWaitCursor waiting(page->getApp());
  return page->save() ? 1 : -1;
}

template class Handler<ProductDataWindow>;
template class Handler<ServiceDataWindow>;
template class Handler<SuiteDataWindow>;

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::Plugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : PanelProvider::Plugin(container) {}

bool Plugin::acceptWindow(PanelisedWindow* window) {
  return dynamic_cast<ProductDataWindow*>(window) || dynamic_cast<SuiteDataWindow*>(window) ||
         dynamic_cast<ServiceDataWindow*>(window);
}

PanelProvider::Handler* Plugin::getHandler(PanelisedWindow* window) {
  if (ProductDataWindow* product = dynamic_cast<ProductDataWindow*>(window))
    return new Handler<ProductDataWindow>(this, product);
  if (SuiteDataWindow* suite = dynamic_cast<SuiteDataWindow*>(window)) return new Handler<SuiteDataWindow>(this, suite);
  if (ServiceDataWindow* service = dynamic_cast<ServiceDataWindow*>(window))
    return new Handler<ServiceDataWindow>(this, service);
  return nullptr;
}

}
}
}
}
