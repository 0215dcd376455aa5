#include "SetupWizard.h"

namespace Korvane {

SetupWizard::SetupWizard(FX::FXWindow* owner) : owner(owner) {}

SetupWizard::~SetupWizard() {}

FX::FXuint SetupWizard::execute(FX::FXuint) {
  return 1;
}

}
