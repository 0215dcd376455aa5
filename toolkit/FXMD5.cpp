/*
 * Computes MD5 piece by piece. append() counts the bits, gathers bytes in a 64-byte buffer and
 * passes full blocks to process(), which mixes them into the four state words. setDigest() sends
 * the padding and the length through the same append() and then copies the state out. The pending
 * flag marks the digest as stale, so asking for it twice does not pad twice.
 */
#include "FXMD5.h"
#include "Digests.h"

#include <cstring>

namespace FXExt {

FXIMPLEMENT(FXMD5, FX::FXObject, NULL, 0)

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined; the shifts in the table run from
// 4 to 23.
inline FX::FXuint rotateLeft(FX::FXuint x, int n) { return (x << n) | (x >> (32 - n)); }

inline FX::FXuint F(FX::FXuint x, FX::FXuint y, FX::FXuint z) { return (x & y) | (~x & z); }
inline FX::FXuint G(FX::FXuint x, FX::FXuint y, FX::FXuint z) { return (x & z) | (y & ~z); }
inline FX::FXuint H(FX::FXuint x, FX::FXuint y, FX::FXuint z) { return x ^ y ^ z; }
inline FX::FXuint I(FX::FXuint x, FX::FXuint y, FX::FXuint z) { return y ^ (x | ~z); }

// Per round step: the message word, the shift and the sine constant.
const int Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const FX::FXuint Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Writes the lowest byte first whatever the machine's byte order: 0x67452301 becomes 01 23 45 67.
void storeLittleEndian(FX::FXuint value, unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}

FXMD5::FXMD5() { reset(); }

void FXMD5::reset() {
  state[0] = 0x67452301;
  state[1] = 0xefcdab89;
  state[2] = 0x98badcfe;
  state[3] = 0x10325476;
  count[0] = count[1] = 0;
  // The digest of nothing is still to be made, so that a reset object answers the empty input's digest.
  pending = true;
}

void FXMD5::append(const unsigned char* data, int length) {
  pending = true;
  if (length <= 0) return;
  // count holds bits, so 560 bits are 70 bytes, of which 6 wait in the buffer.
  unsigned int used = (count[0] >> 3) & 63;
  // The shift loses the top three bits of length, which are added to the high word below as length
  // >> 29. A low word smaller than what was just added has wrapped, and the carry goes to the high
  // word.
  FX::FXuint bits = static_cast<FX::FXuint>(length) << 3;
  count[0] += bits;
  if (count[0] < bits) ++count[1];
  count[1] += static_cast<FX::FXuint>(length) >> 29;
  unsigned int room = 64 - used;
  unsigned int offset = 0;
  unsigned int total = static_cast<unsigned int>(length);
  // The waiting bytes are completed to a block first; further whole blocks are hashed straight
  // from data. With 60 bytes used and 100 coming, 4 fill the buffer, 64 are hashed in place and 32
  // are left for the buffer.
  if (total >= room) {
    std::memcpy(buffer + used, data, room);
    process(buffer);
    for (offset = room; offset + 64 <= total; offset += 64) process(data + offset);
    used = 0;
  }
  std::memcpy(buffer + used, data + offset, total - offset);
}

void FXMD5::append(const FX::FXString& text) {
  append(reinterpret_cast<const unsigned char*>(text.text()), text.length());
}

// Reads exactly 64 bytes and changes only state; the bit count and the buffer are left to
// append().
void FXMD5::process(const unsigned char* block) {
  FX::FXuint words[16];
  // Little-endian words, read byte by byte: the block need not be aligned.
  for (int i = 0; i < 16; ++i)
    words[i] = static_cast<FX::FXuint>(block[4 * i]) | static_cast<FX::FXuint>(block[4 * i + 1]) << 8 |
               static_cast<FX::FXuint>(block[4 * i + 2]) << 16 | static_cast<FX::FXuint>(block[4 * i + 3]) << 24;
  FX::FXuint a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    FX::FXuint mixed;
    int word;
    // Each round visits the 16 words in its own order: steps 16 and 17 take words 1 and 6.
    switch (step / 16) {
      case 0: mixed = F(b, c, d); word = step; break;
      case 1: mixed = G(b, c, d); word = (5 * step + 1) % 16; break;
      case 2: mixed = H(b, c, d); word = (3 * step + 5) % 16; break;
      default: mixed = I(b, c, d); word = (7 * step) % 16; break;
    }
    FX::FXuint next = b + rotateLeft(a + mixed + Sines[step] + words[word], Shifts[step]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void FXMD5::setDigest() {
  if (!pending) return;
  // The length is saved before padding, because append() counts the padding bytes too.
  unsigned char length[8];
  storeLittleEndian(count[0], length);
  storeLittleEndian(count[1], length + 4);
  static const unsigned char padding[64] = {0x80};
  unsigned int used = (count[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving 8 for the length: 3 used bytes need 53 more, while 60 need
  // another 60 and spill into a second block. The length then completes the last block.
  unsigned int padLength = used < 56 ? 56 - used : 120 - used;
  append(padding, static_cast<int>(padLength));
  append(length, 8);
  for (int i = 0; i < 4; ++i) storeLittleEndian(state[i], digest + 4 * i);
  // This has to come last, since both append() calls set pending again.
  pending = false;
}

const unsigned char* FXMD5::getDigest() {
  setDigest();
  return digest;
}

FX::FXString FXMD5::getHexDigest() {
  setDigest();
  return hexencode(digest, sizeof digest);
}

FX::FXString FXMD5::getHexDigest(const FX::FXString& text) {
  FXMD5 md5;
  md5.append(text);
  return md5.getHexDigest();
}

}
