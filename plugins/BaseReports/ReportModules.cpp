/*
 * Provides the item report and the invoice-header report as two plugin modules built alike. Each
 * constructor decodes its two embedded GIFs through gifIcon, and each getContext call creates a
 * new context from the module, its translated name and its small icon. The icons belong to the
 * module.
 */
#include "ReportModules.h"

#include "BaseReportsIcons.h"
#include "InvoiceReportContext.h"
#include "ItemReportContext.h"
#include "PluginContainer.h"
#include "ReportTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

namespace {

FX::FXIcon* gifIcon(FX::FXApp* app, const unsigned char* data) {
  // IMAGE_ALPHACOLOR makes the given light grey the transparent colour in place of the one stored
  // in the GIF.
  return new FX::FXGIFIcon(app, data, FXRGB(192, 192, 192), FX::IMAGE_ALPHACOLOR);
}

}

FXIMPLEMENT_ABSTRACT(ItemReportModule, ReportPlugin, nullptr, 0)

ItemReportModule::ItemReportModule(PluginContainer* container)
    : ReportPlugin(container),
      icon16(gifIcon(container->app, BaseReportsIcons::icon_itemreport)),
      icon32(gifIcon(container->app, BaseReportsIcons::icon_big_itemreport)) {}

ItemReportModule::~ItemReportModule() {
  delete icon16;
  delete icon32;
}

FX::FXString ItemReportModule::getName() const { return translate("Számlatételek lekérdezése"); }

// The context receives icon16 itself, which the module's destructor deletes.
ReportContext* ItemReportModule::getContext() { return new UI::ItemReportContext(this, getName(), icon16); }

FXIMPLEMENT_ABSTRACT(InvoiceReportModule, ReportPlugin, nullptr, 0)

InvoiceReportModule::InvoiceReportModule(PluginContainer* container)
    : ReportPlugin(container),
      icon16(gifIcon(container->app, BaseReportsIcons::icon_invoicereport)),
      icon32(gifIcon(container->app, BaseReportsIcons::icon_big_invoicereport)) {}

InvoiceReportModule::~InvoiceReportModule() {
  delete icon16;
  delete icon32;
}

FX::FXString InvoiceReportModule::getName() const { return translate("Számlafejlécek lekérdezése"); }

ReportContext* InvoiceReportModule::getContext() { return new UI::InvoiceReportContext(this, getName(), icon16); }

}
}
}
