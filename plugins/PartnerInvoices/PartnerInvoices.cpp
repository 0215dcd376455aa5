/*
 * Lists a partner's documents on a page of the partner editor. The container registers one Plugin,
 * which accepts only partner editors and gives each a DocumentsPage made from the fixed LAYOUT and
 * the text of documentsQuery().
 */
#include "PartnerInvoices.h"

#include "DocumentsPage.h"
#include "PartnerDataWindow.h"
#include "PartnerInvoicesIcons.h"
#include "PluginTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace PartnerInvoices {

namespace {

KORVANE_PLUGIN_TEXTS("KorvanePluginPartnerInvoices")

const DocumentsPage::Column COLUMNS[] = {
  {N_("Sorszám"), 55}, {N_("Kiállítás dátuma"), 40}, {N_("Netto végösszeg"), 50},
  {N_("Brutto végösszeg"), 50}, {N_("Pénznem"), 35},
};
const DocumentsPage::Layout LAYOUT = {"PartnersInvoiceList", COLUMNS, ARRAYNUMBER(COLUMNS), 6, 4, 3, DOMAIN};

}

FXIMPLEMENT_ABSTRACT(Container, IconPluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Partnerek számlái"), "2011.05.31",
                          N_("Megjeleníti adott partnerhez tartozó bizonylatok listáját"),
                          PartnerInvoicesIcons::icon_partnerinvoices) {}

int Container::init() {
  modules.append(new Plugin(this));
  return 1;
}

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::Plugin, nullptr, 0)

Plugin::Plugin(Container* container) : PanelProvider::Plugin(container), container(container) {}

// The null test comes first, as isMemberOf() needs an object.
bool Plugin::acceptWindow(PanelisedWindow* window) {
  return window && window->isMemberOf(FXMETACLASS(PartnerDataWindow));
}

PanelProvider::Handler* Plugin::getHandler(PanelisedWindow* window) {
  return new DocumentsPage(this, window, container->app, LAYOUT, documentsQuery(), container->icon);
}

// Seven columns are selected for five headings: t_invoice_id and t_invoicestatus_1 have none. The
// "or" returns a document once even if the partner is on both sides. The join is an inner one, so
// a document without a matching currency is not listed.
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
