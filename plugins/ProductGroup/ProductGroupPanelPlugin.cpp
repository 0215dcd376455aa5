/*
 * Puts the groups page into the product, service and suite editors through one Handler template,
 * which builds the page with the membership column of its window's item and saves the page when OK
 * is pressed.
 */
#include "ProductGroupPanelPlugin.h"

#include "FXWaitCursor.h"
#include "PluginContainer.h"
#include "ProductGroupPanel.h"
#include "ProductGroupTexts.h"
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
  this->page = new UI::ProductGroupPanel(parent, this->window, this->module->container->app->getDB(), itemColumn());
}

template <class Window>
FX::FXVerticalFrame* Handler<Window>::getPanel() const {
  return this->page;
}

template <class Window>
const char* Handler<Window>::getPanelName() const {
  return translate("Árucsoportok");
}

template <class Window>
long Handler<Window>::onOKButton(FX::FXObject*, FX::FXSelector, void*) {
  // Without a page there is nothing to save, which counts as success; a failed save() gives -1
  // instead.
  if (!this->page) return 1;
  FXExt::FXWaitCursor waiting(this->page->getApp());
  return this->page->save() ? 1 : -1;
}

// The template's member bodies are in this source file, so these instantiations are what provides
// them to code elsewhere. The itemColumn() specialisations have to come before them.
template class Handler<ProductDataWindow>;
template class Handler<ServiceDataWindow>;
template class Handler<SuiteDataWindow>;

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::CataloguePages<Handler>, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : PanelProvider::CataloguePages<Handler>(container) {}

}
}
}
}
