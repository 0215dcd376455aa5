/*
 * Finds an input's form by climbing the chain of parent windows and hands the input to that form's
 * registry.
 */
#include "DBAbstractInput.h"

#include "DBForm.h"

namespace Korvane {

DBAbstractInput::~DBAbstractInput() {
  // A form destroyed first has already set this pointer to null, so no dead form is called.
  if (form) form->unregisterAbstractInput(this);
}

void DBAbstractInput::check() {}

DBForm* DBAbstractInput::findForm(FX::FXWindow* parent) {
  for (FX::FXWindow* window = parent; window; window = window->getParent())
    if (window->isMemberOf(FXMETACLASS(DBForm))) return static_cast<DBForm*>(window);
  return nullptr;
}

void DBAbstractInput::registerWithForm(FX::FXWindow* parent, const FX::FXString& fieldName) {
  if (DBForm* found = findForm(parent)) found->registerAbstractInput(fieldName, this);
}

}
