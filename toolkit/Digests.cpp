/*
 * Turns bytes into hexadecimal and Base64 text, hashes texts, and decrypts AES blocks. Both hash
 * functions fill a local digest and pass it through hexencode. The OpenSSL calls that can fail
 * report through warnOpenSSL, which empties the library's error queue. The two decoders allocate
 * their result and hand its ownership to the caller.
 */
#include "Digests.h"
#include "SHA512.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>

namespace {

// Writes what OpenSSL queued about the failure as toolkit warnings.
void warnOpenSSL(const char* operation) {
  FX::fxwarning("%s: OpenSSL failed\n", operation);
  char text[256];
  // Reading a code also takes it off the queue, so a later failure does not report it again.
  for (unsigned long code = ERR_get_error(); code != 0; code = ERR_get_error()) {
    ERR_error_string_n(code, text, sizeof text);
    FX::fxwarning("%s\n", text);
  }
}

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}

FX::FXString hexencode(const unsigned char* bytes, unsigned int count) {
  static const char digits[] = "0123456789abcdef";
  FX::FXString result;
  for (unsigned int i = 0; i < count; ++i) {
    result.append(digits[bytes[i] >> 4]);
    result.append(digits[bytes[i] & 15]);
  }
  return result;
}

FX::FXString sha512(const FX::FXString& text) {
  SHA512 context;
  unsigned char digest[SHA512::DIGEST_SIZE];
  context.init();
  context.update(reinterpret_cast<const unsigned char*>(text.text()), text.length());
  context.final(digest);
  return hexencode(digest, sizeof digest);
}

FX::FXString sha3_512(const FX::FXString& text) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  if (!context) {
    warnOpenSSL("sha3_512");
    return FX::FXString();
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The chain stops at the first call that fails; an empty text skips the update and is hashed as
  // zero bytes.
  bool done = EVP_DigestInit_ex(context, EVP_sha3_512(), nullptr) == 1 &&
              (text.empty() || EVP_DigestUpdate(context, text.text(), text.length()) == 1) &&
              EVP_DigestFinal_ex(context, digest, &size) == 1;
  EVP_MD_CTX_free(context);
  if (!done) {
    warnOpenSSL("sha3_512");
    return FX::FXString();
  }
  return hexencode(digest, size);
}

int AES_128_ECB_decode(const unsigned char* key, const unsigned char* data, unsigned int length,
                       unsigned char*& out) {
  const int block = 16;
  // Leaves room for one more block, so that length + block and the returned count both fit an int.
  if (length > static_cast<unsigned int>(INT_MAX - block)) return -1;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context) {
    warnOpenSSL("AES_128_ECB_decode");
    return -1;
  }
  unsigned char* plain = new unsigned char[length + block];
  int written = 0;
  int tail = 0;
  if (EVP_DecryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
      (length > 0 && EVP_DecryptUpdate(context, plain, &written, data, static_cast<int>(length)) != 1)) {
    warnOpenSSL("AES_128_ECB_decode");
    EVP_CIPHER_CTX_free(context);
    delete[] plain;
    return -1;
  }
  // Decryption holds back the last block until its padding is checked here. For 20 bytes of
  // plaintext the data has 32: the update writes 16, this call 4, and the result is 20.
  if (EVP_DecryptFinal_ex(context, plain + written, &tail) != 1) {
    // Bad input, not a library failure: padding that does not check out.
    ERR_clear_error();
    EVP_CIPHER_CTX_free(context);
    delete[] plain;
    return -1;
  }
  EVP_CIPHER_CTX_free(context);
  out = plain;
  return written + tail;
}

FX::FXString b64encode(const unsigned char* data, unsigned long long length) {
  // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  unsigned long long encodedLength = (length + 2) / 3 * 4;
  if (encodedLength > static_cast<unsigned long long>(INT_MAX)) {
    FX::fxwarning("b64encode: %llu bytes do not fit one text\n", length);
    return FX::FXString();
  }
  FX::FXString result;
  result.length(static_cast<FX::FXint>(encodedLength));
  // EVP_EncodeBlock takes an int count: encode in slices of whole 3-byte groups.
  const unsigned long long slice = 3ULL << 20;
  // Each call also writes a zero after its characters; the next slice overwrites it, and the last
  // one falls on the string's own terminator.
  unsigned char* target = reinterpret_cast<unsigned char*>(&result[0]);
  for (unsigned long long done = 0; done < length; done += slice) {
    unsigned long long count = length - done < slice ? length - done : slice;
    target += EVP_EncodeBlock(target, data + done, static_cast<int>(count));
  }
  return result;
}

int b64decode(const FX::FXString& text, unsigned char*& out) {
  FX::FXint usable = 0;
  while (usable < text.length() && base64Value(static_cast<unsigned char>(text[usable])) >= 0) ++usable;
  // Room for the whole groups, up to 2 bytes of a partial one, and the final zero: 7 characters
  // give 7 / 4 * 3 + 3 = 6, for 5 bytes and the zero.
  out = new unsigned char[usable / 4 * 3 + 3];
  int count = 0;
  int values[4];
  for (FX::FXint i = 0; i < usable; i += 4) {
    int group = usable - i < 4 ? usable - i : 4;
    for (int k = 0; k < 4; ++k) values[k] = k < group ? base64Value(static_cast<unsigned char>(text[i + k])) : 0;
    // Four 6-bit values make three bytes: "TWFu" is 19, 22, 5, 46 and gives 77, 97, 110, which is
    // "Man".
    unsigned char bytes[3] = {
        static_cast<unsigned char>(values[0] << 2 | values[1] >> 4),
        static_cast<unsigned char>((values[1] & 15) << 4 | values[2] >> 2),
        static_cast<unsigned char>((values[2] & 3) << 6 | values[3])};
    // A group of n characters carries n - 1 bytes; a lone character carries none.
    int carried = group - 1;
    for (int k = 0; k < carried; ++k) out[count++] = bytes[k];
  }
  out[count] = 0;
  return count;
}
