#ifndef KORVANE_SHA512_H
#define KORVANE_SHA512_H

// SHA-512 (FIPS 180-4), computed incrementally.
class SHA512 {
public:
  static const unsigned int DIGEST_SIZE = 64;
  static const unsigned int BLOCK_SIZE = 128;

  void init();
  void update(const unsigned char* data, unsigned int length);
  // Pads, finishes and writes the 64-byte digest.
  void final(unsigned char* digest);
  // The compression function over count consecutive blocks.
  void transform(const unsigned char* blocks, unsigned int count);

private:
  unsigned long long completed;  // bytes in completed blocks
  unsigned int waiting;          // bytes in the block buffer
  unsigned char block[2 * BLOCK_SIZE];
  unsigned long long hash[8];
};

#endif
