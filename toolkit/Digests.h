#ifndef KORVANE_DIGESTS_H
#define KORVANE_DIGESTS_H

#include <fx.h>

// Digests and encodings of the online invoice interface. Failures of the
// cryptographic library give the failure value and a toolkit warning.

// The bytes as lower-case hexadecimal digits, two per byte.
FX::FXString hexencode(const unsigned char* bytes, unsigned int count);

// SHA-512 of the text's bytes as 128 lower-case hexadecimal digits.
FX::FXString sha512(const FX::FXString& text);

// SHA3-512 of the text's bytes as 128 lower-case hexadecimal digits; empty on failure.
FX::FXString sha3_512(const FX::FXString& text);

// AES-128-ECB decryption with PKCS#7 padding under the 16-byte key. On success
// out receives a new array (delete[]) with the plaintext and its length is
// returned; -1 when the data does not decrypt (bad padding, wrong key, a length
// that is not a multiple of 16, no data), and out is left alone.
int AES_128_ECB_decode(const unsigned char* key, const unsigned char* data, unsigned int length,
                       unsigned char*& out);

// Standard Base64 ("=" padding) as one line.
FX::FXString b64encode(const unsigned char* data, unsigned long long length);

// Decodes up to the first "=" or character outside the alphabet. out receives
// a new array (delete[]) with the bytes and a zero after them; returns the count.
int b64decode(const FX::FXString& text, unsigned char*& out);

#endif
