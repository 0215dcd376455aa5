#ifndef FXEXT_FXDETACHEDPROCESS_H
#define FXEXT_FXDETACHEDPROCESS_H

#include <fx.h>
#include <FXArray.h>

namespace FXExt {

// Starts `program` (looked up along PATH when it has no "/") with
// `arguments`, each passed as it is, without a command shell, in the
// background: the caller does not wait for it, and it leaves no zombie
// behind. False when no process could be started; a program that is not
// found fails inside the new process only.
bool startDetached(const FX::FXString& program, const FX::FXArray<FX::FXString>& arguments);

}

#endif
