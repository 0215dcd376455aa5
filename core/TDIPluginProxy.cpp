/*
 * Passes a click on OK or Cancel to the plug-in modules. Each click builds a fresh collector, the
 * application's module walk fills it in weight order, and the matching handler of each hook then
 * runs, lightest first. The handlers' answers are dropped; the caller gets the number of hooks
 * run.
 */
#include "TDIPluginProxy.h"

#include "FXMap.h"
#include "TDIPlugin.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {

namespace {

typedef FXExt::FXPair<int, TDIPlugin*> WeightedHook;

// Collects the modules with their weight for one window, ordered by weight.
class TDIHookCollector : public PluginModuleEnumerator {
public:
  KorvaneTDIWindow* window;
  FX::FXManagedObjectListOf<WeightedHook> targets;

  explicit TDIHookCollector(KorvaneTDIWindow* window) : window(window) {}

  int enumerate(PluginModule* module) override {
    TDIPlugin* hook = static_cast<TDIPlugin*>(module);
    const int weight = hook->getWeight(window);
    // Steps back over strictly greater weights only, so equal weights keep the order of the walk:
    // 100 added to 50, 100, 200 lands at index 2.
    FX::FXint pos = targets.no();
    while (pos > 0 && targets[pos - 1]->key > weight) pos--;
    targets.insert(pos, new WeightedHook(weight, hook));
    return 1;
  }
};

}

TDIPluginProxy::TDIPluginProxy(Tobrel* application) : application(application) {}

TDIPluginProxy::~TDIPluginProxy() {}

int TDIPluginProxy::onOkClicked(KorvaneTDIWindow* window) {
  return runHooks(window, true);
}

int TDIPluginProxy::onCancelClicked(KorvaneTDIWindow* window) {
  return runHooks(window, false);
}

int TDIPluginProxy::runHooks(KorvaneTDIWindow* window, bool ok) {
  TDIHookCollector collector(window);
  application->enumeratePluginModules(&collector, FXMETACLASS(TDIPlugin));
  for (FX::FXint i = 0; i < collector.targets.no(); i++) {
    TDIPlugin* hook = collector.targets[i]->value;
    if (ok) hook->onOkClicked(window);
    else hook->onCancelClicked(window);
  }
  return collector.targets.no();
}

}
}
