#ifndef FXEXT_FXMD5_H
#define FXEXT_FXMD5_H

#include <fx.h>

namespace FXExt {

// MD5 (RFC 1321), computed incrementally. Appending after a digest was taken
// continues from the padded state; hashing a new message starts with reset().
class FXMD5 : public FX::FXObject {
  FXDECLARE(FXMD5)

public:
  FXMD5();
  void reset();
  void append(const unsigned char* data, int length);
  void append(const FX::FXString& text);
  // The transform of one 64-byte block into the state.
  void process(const unsigned char* block);
  // Finishes the digest when bytes were appended (or nothing since the reset).
  void setDigest();
  // The 16 digest bytes, owned by the object.
  const unsigned char* getDigest();
  FX::FXString getHexDigest();
  static FX::FXString getHexDigest(const FX::FXString& text);

private:
  FX::FXuint count[2];  // bits appended, low word first
  FX::FXuint state[4];
  unsigned char buffer[64];
  bool pending;
  unsigned char digest[16];
};

}

#endif
