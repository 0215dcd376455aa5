#include "ProductInvoices.h"

#include "ProductDataWindow.h"
#include "ProductInvoicesIcons.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ProductInvoices {

namespace {

constexpr const char* DOMAIN = "KorvanePluginProductInvoices";
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

const DocumentsPage::Column COLUMNS[] = {
  {N_("Sorszám"), 55}, {N_("Vevő"), 50}, {N_("Kiállítás dátuma"), 20},
  {N_("Netto végösszeg"), 30}, {N_("Brutto végösszeg"), 30}, {N_("Pénznem"), 35},
};
constexpr int STATUS_COLUMN = 7;
constexpr int CURRENCY_CELL = 5;
constexpr int GROSS_CELL = 4;

// The line column the editor's record is compared with.
const char* kindOf(const PanelisedWindow* window) {
  if (window->isMemberOf(FXMETACLASS(ServiceDataWindow))) return "service";
  if (window->isMemberOf(FXMETACLASS(SuiteDataWindow))) return "suite";
  return "product";
}

}

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : PluginContainer(app, DOMAIN, "ProductInvoices Plugin", "2011.09.22", ""),
      productIcon(new FX::FXGIFIcon(app, ProductInvoicesIcons::icon_products)), serviceIcon(nullptr),
      suiteIcon(nullptr) {
  title = translate(N_("Termékhez kapcsolódó számlák"));
  description = translate(N_("Kilistázza azon számlákat, amelyek az adott terméket tartalmazták."));
}

Container::~Container() {
  delete productIcon;
  delete serviceIcon;
  delete suiteIcon;
}

FX::FXIcon* Container::getIcon16() { return productIcon; }

int Container::init() {
  if (!serviceIcon) serviceIcon = new FX::FXGIFIcon(app, ProductInvoicesIcons::icon_services);
  if (!suiteIcon) suiteIcon = new FX::FXGIFIcon(app, ProductInvoicesIcons::icon_suites);
  modules.append(new Plugin(this));
  return 1;
}

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::Plugin, nullptr, 0)

Plugin::Plugin(Container* container) : PanelProvider::Plugin(container), container(container) {}

bool Plugin::acceptWindow(PanelisedWindow* window) {
  return window && (window->isMemberOf(FXMETACLASS(ProductDataWindow)) ||
                    window->isMemberOf(FXMETACLASS(ServiceDataWindow)) ||
                    window->isMemberOf(FXMETACLASS(SuiteDataWindow)));
}

PanelProvider::Handler* Plugin::getHandler(PanelisedWindow* window) { return new Handler(this, window); }

FXDEFMAP(Handler) HandlerMap[] = {
  FXMAPFUNC(FX::SEL_CLICKED, Handler::ID_LIST, Handler::onCmdInvoiceClick),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, Handler::ID_LIST, Handler::onCmdInvoiceDblClick),
};

FXIMPLEMENT_ABSTRACT(Handler, PanelProvider::Handler, HandlerMap, ARRAYNUMBER(HandlerMap))

Handler::Handler(Plugin* module, PanelisedWindow* window)
    : PanelProvider::Handler(module), container(module->container), window(window) {}

const char* Handler::getPanelName() const { return translate(N_("Bizonylatok")); }

FX::FXIcon* Handler::getIcon16() const {
  const FX::FXString kind = kindOf(window);
  if (kind == "service") return container->serviceIcon;
  if (kind == "suite") return container->suiteIcon;
  return container->productIcon;
}

void Handler::createGUI(FX::FXComposite* page) {
  widgets = DocumentsPage::build(page, this, ID_LIST, "ProductsInvoiceList", COLUMNS, ARRAYNUMBER(COLUMNS), DOMAIN);
  DocumentsPage::fill(widgets, container->app, documentsQuery(kindOf(window)), window->id, STATUS_COLUMN);
  DocumentsPage::showStatus(widgets, CURRENCY_CELL, GROSS_CELL, DOMAIN);
}

long Handler::onOKButton(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long Handler::onCmdInvoiceClick(FX::FXObject*, FX::FXSelector, void*) {
  DocumentsPage::showStatus(widgets, CURRENCY_CELL, GROSS_CELL, DOMAIN);
  return 1;
}

long Handler::onCmdInvoiceDblClick(FX::FXObject*, FX::FXSelector, void*) {
  DocumentsPage::openCurrent(widgets, this, container->app);
  return 1;
}

FX::FXString documentsQuery(const char* kind) {
  // One row per document, however many of its lines hold the item; drafts
  // have no reference yet, so the document's id keeps them apart.
  return FX::FXStringFormat(
      "select t_invoice_id, reference, toname, created, sumnetto, sum, c.name, t_invoicestatus_1 from t_invoice "
      "join t_invoiceitem ii on ii.t_invoice_1=t_invoice_id join t_currency as c on t_currency_1 = t_currency_id "
      "where t_%s_1 = %%id group by t_invoice_id",
      kind);
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ProductInvoices::Container(app);
}
