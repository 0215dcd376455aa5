#ifndef KORVANE_CATALOGUEPAGEPROVIDER_H
#define KORVANE_CATALOGUEPAGEPROVIDER_H

#include "PanelProvider.h"
#include "ProductDataWindow.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"

namespace Korvane {
namespace Plugin {
namespace PanelProvider {

// A page module of the product, service and suite editors. `Page<W>` is
// the handler of the page on an editor of the class W, made from the module
// and the editor; the plug-in instantiates it for the three editors. A
// plug-in's module derives from this with a metaclass of its own.
template <template <class> class Page>
class CataloguePages : public Plugin {
public:
  explicit CataloguePages(PluginContainer* container) : Plugin(container) {}

  bool acceptWindow(PanelisedWindow* window) override {
    return dynamic_cast<ProductDataWindow*>(window) || dynamic_cast<SuiteDataWindow*>(window) ||
           dynamic_cast<ServiceDataWindow*>(window);
  }
  // The handler of the first of product, suite and service that the editor is.
  Handler* getHandler(PanelisedWindow* window) override {
    if (ProductDataWindow* product = dynamic_cast<ProductDataWindow*>(window))
      return new Page<ProductDataWindow>(this, product);
    if (SuiteDataWindow* suite = dynamic_cast<SuiteDataWindow*>(window)) return new Page<SuiteDataWindow>(this, suite);
    if (ServiceDataWindow* service = dynamic_cast<ServiceDataWindow*>(window))
      return new Page<ServiceDataWindow>(this, service);
    return nullptr;
  }
};

// The page of one editor of the class `Window`, with its panel of the class
// `Panel` once `createGUI` has made it.
template <class Window, class Panel>
class CataloguePage : public Handler {
public:
  CataloguePage(Plugin* module, Window* window) : Handler(module), window(window), page(nullptr) {}

protected:
  Window* window;
  Panel* page;
};

}
}
}

#endif
