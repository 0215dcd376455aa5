#ifndef FXEXT_SAFERENAME_H
#define FXEXT_SAFERENAME_H

#include <fx.h>

namespace FXExt {

// Renames `from` to `to` only when no file has that name: a file already
// there is never replaced. False (errno set) when the rename did not happen.
bool renameNoReplace(const FX::FXString& from, const FX::FXString& to);

}

#endif
