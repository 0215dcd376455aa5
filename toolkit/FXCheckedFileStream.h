#ifndef FXCHECKEDFILESTREAM_H
#define FXCHECKEDFILESTREAM_H

#include <fx.h>

namespace FXExt {

// A file stream whose status turns to FXStreamFull when the file takes
// none of the bytes pending, also on the last flush when it is closed,
// which the toolkit's own stream lets pass unnoticed.
class FXCheckedFileStream : public FX::FXFileStream {
protected:
  FX::FXuval writeBuffer(FX::FXuval count) override;
};

}

#endif
