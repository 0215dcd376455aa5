#include "EditorTargets.h"

#include "InvoiceDataWindow.h"

namespace Korvane {

FXDEFMAP(ComboTarget) ComboTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, ComboTarget::onValueFromWidget),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, ComboTarget::onValueFromWidget),
};

FXIMPLEMENT(ComboTarget, FX::FXDataTarget, ComboTargetMap, ARRAYNUMBER(ComboTargetMap))

ComboTarget::ComboTarget(FX::FXString& text, FX::FXint& id) : FX::FXDataTarget(text), paired(id) {}

long ComboTarget::storeChoice(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  paired.onCmdValue(sender, FXSEL(FXSELTYPE(selector), FX::FXDataTarget::ID_VALUE), data);
  return result;
}

long ComboTarget::onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return storeChoice(sender, selector, data);
}

FXDEFMAP(DateTarget) DateTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, DateTarget::onValueFromWidget),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, DateTarget::onValueFromWidget),
};

FXIMPLEMENT(DateTarget, FX::FXDataTarget, DateTargetMap, ARRAYNUMBER(DateTargetMap))

DateTarget::DateTarget(InvoiceDataWindow* window, FX::FXString& date) : FX::FXDataTarget(date), window(window) {}

long DateTarget::onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  const FX::FXString seen = *static_cast<FX::FXString*>(this->data);
  if (seen != lastSeen) {
    lastSeen = seen;
    if (window) window->calculateAll();
  }
  return result;
}

}
