/*
 * Computes SHA-512 digests of data that arrives in pieces. After init, update gathers bytes in
 * block and sends full blocks through transform, which works each into the eight words of hash;
 * final pads the remainder and writes the words out. completed counts the bytes already
 * transformed and waiting those held in block, fewer than BLOCK_SIZE between calls, so their sum
 * is the message length. final uses the state up, so init has to run before the next message.
 */
#include "SHA512.h"

#include <cstring>

namespace {

const unsigned long long RoundConstants[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL,
    0x3956c25bf348b538ULL, 0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL,
    0xd807aa98a3030242ULL, 0x12835b0145706fbeULL, 0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL,
    0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL, 0xc19bf174cf692694ULL,
    0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL,
    0x983e5152ee66dfabULL, 0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL,
    0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL, 0x06ca6351e003826fULL, 0x142929670a0e6e70ULL,
    0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL, 0x53380d139d95b3dfULL,
    0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL,
    0xd192e819d6ef5218ULL, 0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL,
    0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL, 0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL,
    0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL, 0x682e6ff3d6b2b8a3ULL,
    0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL,
    0xca273eceea26619cULL, 0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL,
    0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL, 0x113f9804bef90daeULL, 0x1b710b35131c471bULL,
    0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL, 0x431d67c49c100d4cULL,
    0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

const unsigned long long InitialHash[8] = {
    0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
    0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

// n has to lie between 1 and 63, since a shift by 64 is undefined; the calls below use 1 to 61.
inline unsigned long long rotateRight(unsigned long long x, unsigned n) { return (x >> n) | (x << (64 - n)); }

unsigned long long loadBigEndian(const unsigned char* bytes) {
  unsigned long long value = 0;
  // Building the value by shifts gives the same result whatever the machine's own byte order.
  for (int i = 0; i < 8; ++i) value = (value << 8) | bytes[i];
  return value;
}

void storeBigEndian(unsigned long long value, unsigned char* bytes) {
  // Fills from the last byte, which takes the lowest bits: 0x0102 puts 2 in byte 7 and 1 in byte
  // 6.
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<unsigned char>(value);
    value >>= 8;
  }
}

}

void SHA512::init() {
  std::memcpy(hash, InitialHash, sizeof hash);
  completed = 0;
  waiting = 0;
}

void SHA512::update(const unsigned char* data, unsigned int length) {
  unsigned int room = BLOCK_SIZE - waiting;
  unsigned int first = length < room ? length : room;
  std::memcpy(block + waiting, data, first);
  // Widened so that the sum cannot wrap for a length near the 32-bit limit. A piece that exactly
  // fills the block goes on and is transformed at once, which keeps waiting below BLOCK_SIZE.
  if (static_cast<unsigned long long>(waiting) + length < BLOCK_SIZE) {
    waiting += length;
    return;
  }
  const unsigned char* rest = data + first;
  unsigned int restLength = length - first;
  // With 128-byte blocks, 100 bytes waiting and 300 new ones, 28 fill the block and 272 remain: 2
  // full blocks and 16 bytes left waiting. completed grows by 3 * 128 = 384, and 384 + 16 is the
  // 400 received.
  unsigned int fullBlocks = restLength / BLOCK_SIZE;
  // The held block comes earlier in the message, so it goes first, and it has to be done before
  // the tail is copied over it. The full blocks are read straight from the caller's data.
  transform(block, 1);
  transform(rest, fullBlocks);
  waiting = restLength % BLOCK_SIZE;
  std::memcpy(block, rest + fullBlocks * BLOCK_SIZE, waiting);
  completed += (static_cast<unsigned long long>(fullBlocks) + 1) * BLOCK_SIZE;
}

void SHA512::final(unsigned char* digest) {
  // The 0x80 byte and the 16-byte length need 17 bytes; else the padding spills into a second block.
  unsigned int blocks = waiting > BLOCK_SIZE - 17 ? 2 : 1;
  // With 111 bytes waiting, 0x80 goes to byte 111 and the length to 112 to 127, just filling one
  // block. With 112 the length moves to bytes 240 to 255 of a second, so block needs room for two.
  unsigned int paddedLength = blocks * BLOCK_SIZE;
  unsigned long long bytes = completed + waiting;
  std::memset(block + waiting, 0, paddedLength - waiting);
  block[waiting] = 0x80;
  // The length is stored in bits as a 128-bit number: this upper half holds the three bits that
  // the shift by 3 below pushes out. A message of 3 bytes gives 0 and 24.
  storeBigEndian(bytes >> 61, block + paddedLength - 16);
  storeBigEndian(bytes << 3, block + paddedLength - 8);
  transform(block, blocks);
  // digest has to have room for 64 bytes.
  for (int i = 0; i < 8; ++i) storeBigEndian(hash[i], digest + 8 * i);
}

void SHA512::transform(const unsigned char* blocks, unsigned int count) {
  unsigned long long w[80];
  for (unsigned int n = 0; n < count; ++n) {
    const unsigned char* chunk = blocks + n * BLOCK_SIZE;
    for (int t = 0; t < 16; ++t) w[t] = loadBigEndian(chunk + 8 * t);
    // Each further word is made from those 2, 7, 15 and 16 places back, so the 16 words of the
    // block have to be loaded first and t has to rise.
    for (int t = 16; t < 80; ++t) {
      unsigned long long s0 = rotateRight(w[t - 15], 1) ^ rotateRight(w[t - 15], 8) ^ (w[t - 15] >> 7);
      unsigned long long s1 = rotateRight(w[t - 2], 19) ^ rotateRight(w[t - 2], 61) ^ (w[t - 2] >> 6);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    unsigned long long a = hash[0], b = hash[1], c = hash[2], d = hash[3];
    unsigned long long e = hash[4], f = hash[5], g = hash[6], h = hash[7];
    for (int t = 0; t < 80; ++t) {
      unsigned long long sum1 = rotateRight(e, 14) ^ rotateRight(e, 18) ^ rotateRight(e, 41);
      unsigned long long choose = (e & f) ^ (~e & g);
      // These sums are meant to wrap at 64 bits, which unsigned arithmetic does by definition.
      unsigned long long t1 = h + sum1 + choose + RoundConstants[t] + w[t];
      unsigned long long sum0 = rotateRight(a, 28) ^ rotateRight(a, 34) ^ rotateRight(a, 39);
      unsigned long long majority = (a & b) ^ (a & c) ^ (b & c);
      unsigned long long t2 = sum0 + majority;
      // Moves the eight words down one place, from the last to the first so that each is read
      // before it is overwritten. t1 and t2 were taken from the old values, and e gets d before d
      // changes.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // Added to the former hash and not put in its place, so each block's result depends on all
    // blocks before it and their order matters.
    hash[0] += a;
    hash[1] += b;
    hash[2] += c;
    hash[3] += d;
    hash[4] += e;
    hash[5] += f;
    hash[6] += g;
    hash[7] += h;
  }
}
