/*
 * Two handlers carry a bit between a check button and the bound variable: a command reads the
 * button and writes the variable, an update reads the variable and sets the button. Only the
 * variable's address is kept, so it must outlive this object; until one is bound, both handlers
 * leave everything unchanged.
 */
#include "BitmaskDataTarget.h"

namespace Korvane {

FXDEFMAP(BitmaskDataTarget) BitmaskDataTargetMap[] = {
  FXMAPFUNCS(FX::SEL_COMMAND, 0, 100, BitmaskDataTarget::onSetValue),
  FXMAPFUNCS(FX::SEL_UPDATE, 0, 100, BitmaskDataTarget::onUpdateFromValue),
};

FXIMPLEMENT(BitmaskDataTarget, FX::FXObject, BitmaskDataTargetMap, ARRAYNUMBER(BitmaskDataTargetMap))

BitmaskDataTarget::BitmaskDataTarget() : variable(nullptr) {}

BitmaskDataTarget::BitmaskDataTarget(long long& bound) : variable(&bound) {}

void BitmaskDataTarget::connect(long long& bound) {
  variable = &bound;
}

long long BitmaskDataTarget::maskOf(FX::FXSelector id) {
  // Id 33 gives 2, like id 1; id 31 gives a negative int, which widens to bits 31 to 63.
  const FX::FXint narrow = static_cast<FX::FXint>(1u << (id % 32));
  return static_cast<long long>(narrow);
}

long BitmaskDataTarget::onSetValue(FX::FXObject* sender, FX::FXSelector selector, void*) {
  if (!variable || !sender) return 1;
  FX::FXint state = FALSE;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE), &state);
  const long long mask = maskOf(FXSELID(selector));
  if (state != FALSE)
    *variable |= mask;
  else
    *variable &= ~mask;
  return 1;
}

long BitmaskDataTarget::onUpdateFromValue(FX::FXObject* sender, FX::FXSelector selector, void*) {
  if (!variable || !sender) return 1;
  FX::FXint shown = (*variable & maskOf(FXSELID(selector))) != 0 ? 1 : 0;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), &shown);
  return 1;
}

}
