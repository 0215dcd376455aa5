/*
 * Gives neutral defaults for a button hook: weight 100, no window supported and true for both
 * clicks, so a module overrides only what it needs.
 */
#include "TDIPlugin.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(TDIPlugin, FX::FXObject, nullptr, 0)

TDIPlugin::TDIPlugin(PluginContainer* container) : PluginModule(container) {}

int TDIPlugin::getWeight(KorvaneTDIWindow*) const {
  return 100;
}

bool TDIPlugin::isWindowSupported(KorvaneTDIWindow*) const {
  return false;
}

bool TDIPlugin::onOkClicked(KorvaneTDIWindow*) const {
  return true;
}

bool TDIPlugin::onCancelClicked(KorvaneTDIWindow*) const {
  return true;
}

}
}
