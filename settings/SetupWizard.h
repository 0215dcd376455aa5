#ifndef KORVANE_SETUPWIZARD_H
#define KORVANE_SETUPWIZARD_H

#include <fx.h>

namespace Korvane {

// The first-run setup wizard.
class SetupWizard {
public:
  explicit SetupWizard(FX::FXWindow* owner);
  virtual ~SetupWizard();

  // Non-zero when the user completed the wizard.
  FX::FXuint execute(FX::FXuint placement);

private:
  FX::FXWindow* owner;
};

}

#endif
