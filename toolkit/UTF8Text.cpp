/*
 * Copies well-formed UTF-8 sequences byte for byte and drops what lies between them.
 */
#include "UTF8Text.h"

namespace FXExt {

FX::FXString validUtf8(const FX::FXString& text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.text());
  const FX::FXint n = text.length();
  FX::FXString out;
  FX::FXint i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    FX::FXint length = 0;
    unsigned int lowest = 0;
    if (c < 0x80) length = 1;
    else if (c >= 0xC2 && c <= 0xDF) length = 2, lowest = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, lowest = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, lowest = 0x10000;
    bool valid = length > 0 && i + length <= n;
    // Keeps the payload bits of the lead byte: for E2 82 AC the mask is 0x0F, leaving 2, and the
    // two following bytes make it 0x20AC.
    unsigned int code = length <= 1 ? c : c & (0x3F >> (length - 1));
    for (FX::FXint k = 1; valid && k < length; k++) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (valid && length > 1 && (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid && c != 0) out.append(text.text() + i, length);
    // A rejected lead byte costs one byte only, so in E2 41 the letter A is still kept.
    i += valid ? length : 1;
  }
  return out;
}

}
