/*
 * Compares digests with known values and with those OpenSSL computes for the same bytes. Text goes
 * through the static hex function, while pieces go through append() on an object whose digest is
 * then taken as hex or as raw bytes. Further tests cover an object without input, reuse after
 * reset(), taking the digest repeatedly and creation through the toolkit's class registry.
 */
#include "FXMD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

using FXExt::FXMD5;

namespace {

const char* const EmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

// Each byte gives two digits, high half first: 0xd4 becomes 'd' (13) and '4'.
std::string reference(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    text += digits[digest[i] >> 4];
    text += digits[digest[i] & 15];
  }
  return text;
}

// The conversion through c_str() ends at the first zero byte, so the text must hold none.
std::string hexOf(const std::string& text) { return FXMD5::getHexDigest(FX::FXString(text.c_str())).text(); }

TEST(FXMD5, TheRFC1321TestSuite) {
  const char* cases[][2] = {
      {"", EmptyDigest},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexOf(c[0]), c[1]) << c[0];
}

TEST(FXMD5, PiecesGiveTheDigestOfTheWhole) {
  std::string text;
  // The characters run from '!' (33) to at most 'z' (33 + 89 = 122), so no zero byte occurs.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>('!' + (i * 37) % 90);
  // MD5 works on 64-byte blocks with 8 bytes of length at the end. Lengths up to 200 cross the
  // points where padding needs another block, such as 55 to 56.
  for (std::size_t length = 0; length <= 200; ++length)
    ASSERT_EQ(hexOf(text.substr(0, length)), reference(text.substr(0, length))) << length;
  // The sizes lie around the block size. The last piece is shorter where 1000 does not divide: 15
  // pieces of 63 leave 55 bytes.
  for (int piece : {1, 63, 64, 65}) {
    FXMD5 md5;
    for (std::size_t done = 0; done < text.size(); done += piece)
      md5.append(reinterpret_cast<const unsigned char*>(text.data()) + done,
                 static_cast<int>(std::min<std::size_t>(piece, text.size() - done)));
    EXPECT_EQ(std::string(md5.getHexDigest().text()), reference(text)) << "pieces of " << piece;
  }
}

TEST(FXMD5, DigestOfNothingAfterCreationOrReset) {
  FXMD5 fresh;
  EXPECT_STREQ(fresh.getHexDigest().text(), EmptyDigest);

  FXMD5 zero;
  zero.append(reinterpret_cast<const unsigned char*>("x"), 0);
  EXPECT_STREQ(zero.getHexDigest().text(), EmptyDigest);

  FXMD5 reused;
  reused.append("abc");
  EXPECT_STREQ(reused.getHexDigest().text(), "900150983cd24fb0d6963f7d28e17f72");
  reused.reset();
  EXPECT_STREQ(reused.getHexDigest().text(), EmptyDigest);
}

TEST(FXMD5, TakingTheDigestTwiceGivesTheSameBytes) {
  FXMD5 md5;
  md5.append("message digest");
  // The raw digest has no terminator, so its length is given. Copying it at once keeps the first
  // result apart from the second call.
  std::string first(reinterpret_cast<const char*>(md5.getDigest()), 16);
  std::string second(reinterpret_cast<const char*>(md5.getDigest()), 16);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, std::string("\xf9\x6b\x69\x7d\x7c\xb7\x93\x8d\x52\x5a\x2f\x31\xaa\xf1\x61\xd0", 16));
  EXPECT_STREQ(md5.getHexDigest().text(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(FXMD5, IsMadeByClassName) {
  const FX::FXMetaClass* meta = FX::FXMetaClass::getMetaClassFromName("FXMD5");
  ASSERT_NE(meta, nullptr);
  FX::FXObject* object = meta->makeInstance();
  FXMD5* md5 = dynamic_cast<FXMD5*>(object);
  ASSERT_NE(md5, nullptr);
  md5->append("abc");
  EXPECT_STREQ(md5->getHexDigest().text(), "900150983cd24fb0d6963f7d28e17f72");
  // The instance made through the metaclass belongs to the caller.
  delete object;
}

}
