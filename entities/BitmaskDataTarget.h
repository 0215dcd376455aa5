#ifndef KORVANE_BITMASKDATATARGET_H
#define KORVANE_BITMASKDATATARGET_H

#include <fx.h>

namespace Korvane {

// Binds check buttons to the bits of one 64-bit variable: a button's message
// id (0 to 100) names its bit, the id modulo 32. The bit's mask is formed in
// 32 signed bits and widened with its sign, so bit 31 also covers bits 32
// to 63. Ticking a button sets its bits, clearing it clears them, and the
// update cycle shows every button its bit. Messages outside the map go to
// FXObject, not to the toolkit's data target.
class BitmaskDataTarget : public FX::FXDataTarget {
  FXDECLARE(BitmaskDataTarget)
public:
  BitmaskDataTarget();
  explicit BitmaskDataTarget(long long& variable);

  void connect(long long& variable);

  // The bits a message id addresses.
  static long long maskOf(FX::FXSelector id);

  long onSetValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdateFromValue(FX::FXObject* sender, FX::FXSelector selector, void* data);

private:
  long long* variable;
};

}

#endif
