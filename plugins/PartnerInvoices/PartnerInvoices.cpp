#include "PartnerInvoices.h"

#include "PartnerDataWindow.h"
#include "PartnerInvoicesIcons.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace PartnerInvoices {

namespace {

constexpr const char* DOMAIN = "KorvanePluginPartnerInvoices";
inline const char* translate(const char* text) { return dgettext(DOMAIN, text); }
constexpr const char* N_(const char* text) { return text; }

const DocumentsPage::Column COLUMNS[] = {
  {N_("Sorszám"), 55}, {N_("Kiállítás dátuma"), 40}, {N_("Netto végösszeg"), 50},
  {N_("Brutto végösszeg"), 50}, {N_("Pénznem"), 35},
};
constexpr int STATUS_COLUMN = 6;
constexpr int CURRENCY_CELL = 4;
constexpr int GROSS_CELL = 3;

}

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : PluginContainer(app, DOMAIN, "PartnerInvoices Plugin", "2011.05.31", ""),
      icon(new FX::FXGIFIcon(app, PartnerInvoicesIcons::icon_partnerinvoices)) {
  title = translate(N_("Partnerek számlái"));
  description = translate(N_("Megjeleníti adott partnerhez tartozó bizonylatok listáját"));
}

Container::~Container() { delete icon; }

FX::FXIcon* Container::getIcon16() { return icon; }

int Container::init() {
  modules.append(new Plugin(this));
  return 1;
}

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::Plugin, nullptr, 0)

Plugin::Plugin(Container* container) : PanelProvider::Plugin(container), container(container) {}

bool Plugin::acceptWindow(PanelisedWindow* window) {
  return window && window->isMemberOf(FXMETACLASS(PartnerDataWindow));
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

FX::FXIcon* Handler::getIcon16() const { return container->icon; }

void Handler::createGUI(FX::FXComposite* page) {
  widgets = DocumentsPage::build(page, this, ID_LIST, "PartnersInvoiceList", COLUMNS, ARRAYNUMBER(COLUMNS), DOMAIN);
  DocumentsPage::fill(widgets, container->app, documentsQuery(), window->id, STATUS_COLUMN);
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

FX::FXString documentsQuery() {
  return "select t_invoice_id, reference, created, sumnetto, sum, c.name, t_invoicestatus_1  from t_invoice "
         "join t_currency as c on t_currency_1 = t_currency_id where t_partner_1 = %id or t_partner_2 = %id";
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::PartnerInvoices::Container(app);
}
