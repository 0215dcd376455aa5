/*
 * Connects the extra product data to the application. init() offers a settings tab to the product
 * group plug-in, registers the panel, the document line hook and the product hook as modules, and
 * then initialises the model with the application's database. The settings command opens the
 * variable editor, and get_plugin creates the container.
 */
#include "ProductDataContainer.h"

#include "InvoiceItemHook.h"
#include "ProductDataPanel.h"
#include "ProductDataSettingsPanel.h"
#include "ProductDataTables.h"
#include "ProductDataTexts.h"
#include "ProductGroupContainer.h"
#include "ProductHook.h"
#include "Tobrel.h"
#include "VariableEditDialog.h"

namespace Korvane {
namespace Plugin {
namespace ProductData {

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, nullptr, 0)

Container::Container(Tobrel* app) : PluginContainer(app, DOMAIN, N_("Egyéb termékadatok"), "2011.05.30", "") {
  // The base class receives the title as marked source text; it is replaced by its translation
  // here.
  title = translate(title.text());
  description = translate("Lehetőséget biztosít egyedi termékjellemzők rögzítésére melyet akár a számlán is "
                          "feltüntethetünk.");
}

int Container::init() {
  // Without an enabled group plug-in there is no window for the tab, and the
  // editor page finds no ticks: it shows its hint and writes nothing.
  if (auto* groups = dynamic_cast<ProductGroup::ProductGroupContainer*>(
          app->getPlugin(FXMETACLASS(ProductGroup::ProductGroupContainer))))
    groups->settingsTabs.append(new Settings::ProductDataTab(this));
  modules.append(new ProductDataPanel::Plugin(this));
  modules.append(new Invoice::Plugin(this));
  modules.append(new Product::Plugin(this));
  Model::init(app->getDB());
  return 1;
}

long Container::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  // The dialog lives on the stack, which works because execute() runs it modally and returns only
  // after it has been closed.
  Settings::VariableEditDialog dialog(app);
  dialog.execute(FX::PLACEMENT_CURSOR);
  return 1;
}

long Container::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ProductData::Container(app);
}
