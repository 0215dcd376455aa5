/*
 * Adds a page to the product, service and suite editors that lists the documents with a line for
 * the edited item. get_plugin() gives the host a Container, whose init() makes the remaining icons
 * and registers one Plugin. That Plugin accepts the three kinds of editor and gives each window a
 * page of its own, made from the shared LAYOUT and the query and icon of its kind. init() has to
 * run before getHandler(), which reads the icons made there.
 */
#include "ProductInvoices.h"

#include "DocumentsPage.h"
#include "PluginTexts.h"
#include "ProductDataWindow.h"
#include "ProductInvoicesIcons.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace ProductInvoices {

namespace {

KORVANE_PLUGIN_TEXTS("KorvanePluginProductInvoices")

const DocumentsPage::Column COLUMNS[] = {
  {N_("Sorszám"), 55}, {N_("Vevő"), 50}, {N_("Kiállítás dátuma"), 20},
  {N_("Netto végösszeg"), 30}, {N_("Brutto végösszeg"), 30}, {N_("Pénznem"), 35},
};
// The 7 is the status's place in the query, with the document's id at 0; 5 and 4 are the currency
// and gross cells, counted as in COLUMNS, without the id. A change to the select list or to
// COLUMNS has to be carried over here.
const DocumentsPage::Layout LAYOUT = {"ProductsInvoiceList", COLUMNS, ARRAYNUMBER(COLUMNS), 7, 5, 4, DOMAIN};

// The line column the editor's record is compared with.
const char* kindOf(const PanelisedWindow* window) {
  if (window->isMemberOf(FXMETACLASS(ServiceDataWindow))) return "service";
  if (window->isMemberOf(FXMETACLASS(SuiteDataWindow))) return "suite";
  // Whatever is neither a service nor a suite editor counts as a product, so this relies on
  // acceptWindow() having let the window through.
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

PanelProvider::Handler* Plugin::getHandler(PanelisedWindow* window) {
  const FX::FXString kind = kindOf(window);
  FX::FXIcon* icon = container->productIcon;
  if (kind == "service") icon = container->serviceIcon;
  if (kind == "suite") icon = container->suiteIcon;
  return new DocumentsPage(this, window, container->app, LAYOUT, documentsQuery(kind.text()), icon);
}

// The doubled percent sign survives the formatting as %id, the parameter for the edited record:
// "suite" gives "where t_suite_1 = %id". The inner join on t_currency leaves out a document whose
// currency has no row.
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
