/*
 * Registers the abstract price provider with the toolkit and hands the container to PluginModule.
 */
#include "InvoiceItemPriceProviderPlugin.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(InvoiceItemPriceProviderPlugin, FX::FXObject, nullptr, 0)

InvoiceItemPriceProviderPlugin::InvoiceItemPriceProviderPlugin(PluginContainer* container)
    : PluginModule(container) {}

}
}
