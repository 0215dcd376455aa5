/*
 * Registers the abstract document check with the toolkit and hands the container to PluginModule.
 */
#include "InvoiceCheckPlugin.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(InvoiceCheckPlugin, FX::FXObject, nullptr, 0)

InvoiceCheckPlugin::InvoiceCheckPlugin(PluginContainer* container) : PluginModule(container) {}

}
}
