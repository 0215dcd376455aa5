/*
 * Checks the program's hashing, AES decryption and Base64 functions against fixed results and
 * against OpenSSL as a second implementation. The helpers turn bytes into hex and back and produce
 * repeatable test data. Decoding functions hand back a buffer through a pointer argument and its
 * length as the result; the caller releases it with delete[]. The last test runs in a separate
 * process in which OpenSSL offers no algorithms, to see how failures are reported.
 */
#include "Digests.h"
#include "PeerFiles.h"
#include "SHA512.h"

#include "TempEnvironment.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Writes the high half of each byte first, so 0xab becomes "ab". Digits are lower case, which
// matters because results are compared as text.
std::string hex(const unsigned char* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Reads two digits per byte, "57d0" giving 0x57 and 0xd0. An odd digit at the end is ignored.
std::string bytesOf(const std::string& hexText) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hexText.size(); i += 2)
    bytes += static_cast<char>(std::strtol(hexText.substr(i, 2).c_str(), nullptr, 16));
  return bytes;
}

// Points into the string passed in, so that string must outlive the use of the pointer.
const unsigned char* raw(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::string ours(const std::string& bytes) {
  // The length is passed along, so zero bytes inside the input are hashed too instead of ending
  // it.
  return sha512(FX::FXString(bytes.data(), static_cast<FX::FXint>(bytes.size()))).text();
}

// OpenSSL's own SHA-512, as an independent reference.
std::string reference(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha512(), nullptr);
  return hex(digest, size);
}

std::string pattern(std::size_t length) {
  std::string bytes(length, '\0');
  // The values begin 7, 138, 13. As 131 is odd, 256 consecutive positions run through all byte
  // values, zero included.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xff);
  return bytes;
}

TEST(Sha512, PublishedVectors) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd"
           "47417a81a538327af927da3e"},
      {"abc", "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d44"
              "23643ce80e2a9ac94fa54ca49f"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstno"
       "pqrstu",
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd"
       "26545e96e55b874be909"},
      {"Korvane \xC5\x91", "edfdead6367a6dd2b3cfc94c9ced9d155903c233faf9fb1bf86ba1b097d8971d502881bd6ea8108e56756ce1"
                           "5fbec2bf5a3d3e678be02fcee96b20b6f15a2764"},
  };
  for (const Case& c : cases) EXPECT_EQ(ours(c.text), c.digest) << c.text;
}

TEST(Sha512, AgreesWithOpenSSLAroundTheBlockEdgesAndInPieces) {
  // SHA-512 works in blocks of 128 bytes and ends with a marker byte and a 16-byte length. A rest
  // of 111 bytes still fits, 111 + 1 + 16 = 128, while 112 needs another block; lengths up to 300
  // cross these edges more than once.
  for (std::size_t length = 0; length <= 300; ++length) {
    std::string bytes = pattern(length);
    ASSERT_EQ(ours(bytes), reference(bytes)) << length << " bytes";
  }
  std::string bytes = pattern(1000);
  // These sizes leave the internal buffer partly filled, exactly full or overrun by one byte. The
  // last piece is cut to what remains: with 7 it is 6 bytes, after 142 full ones.
  for (unsigned int piece : {1u, 7u, 111u, 112u, 127u, 128u, 129u}) {
    SHA512 context;
    unsigned char digest[SHA512::DIGEST_SIZE];
    context.init();
    for (std::size_t done = 0; done < bytes.size(); done += piece)
      context.update(raw(bytes) + done, static_cast<unsigned int>(std::min<std::size_t>(piece, bytes.size() - done)));
    context.final(digest);
    EXPECT_EQ(hex(digest, sizeof digest), reference(bytes)) << "pieces of " << piece;
  }
}

TEST(Sha512, MessagesOfHalfAGibibyteAndMoreCountEveryBit) {
  const std::string chunk = pattern(1 << 20);
  // 512 chunks of 1 MiB are 2^29 bytes, which is 2^32 bits, so a bit count kept in 32 bits would
  // wrap to zero. The tail then adds 32 bits beyond that point.
  const unsigned int chunks = 512;
  const std::string tail = "tail";
  SHA512 context;
  context.init();
  EVP_MD_CTX* check = EVP_MD_CTX_new();
  EVP_DigestInit_ex(check, EVP_sha512(), nullptr);
  // Both contexts get the same chunk over and over, so the long message never has to exist in
  // memory.
  for (unsigned int i = 0; i < chunks; ++i) {
    context.update(raw(chunk), static_cast<unsigned int>(chunk.size()));
    EVP_DigestUpdate(check, chunk.data(), chunk.size());
  }
  context.update(raw(tail), static_cast<unsigned int>(tail.size()));
  EVP_DigestUpdate(check, tail.data(), tail.size());
  unsigned char digest[SHA512::DIGEST_SIZE];
  unsigned char expected[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  context.final(digest);
  EVP_DigestFinal_ex(check, expected, &size);
  EVP_MD_CTX_free(check);
  EXPECT_EQ(hex(digest, sizeof digest), hex(expected, size));
}

TEST(Sha3_512, PublishedVectorsAndOpenSSLCommandCases) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d"
           "95b6d3e301758586281dcd26"},
      {"abc", "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b"
              "4cf408d5a56592f8274eec53f0"},
      {std::string(72, 'a'), "a8ae722a78e10cbbc413886c02eb5b369a03f6560084aff566bd597bb7ad8c1ccd86e81296852359bf2fa"
                             "ddb5153c0a7445722987875e74287adac21adebe952"},
      {std::string(73, 'a'), "23e6a8815f8201dbbf6a5463be8dcadb1acea9df5f8998954e59ac9565cf6d29b17aa27a5e8b0fc06343d"
                             "b6122d6e544d27583ddc78504d08203217e7e65b6bd"},
  };
  // The runs of 72 and 73 letters surround the 72-byte block of SHA3-512: the first fills a block
  // exactly and leaves the padding to the next, the second spills one byte over.
  for (const Case& c : cases) EXPECT_EQ(std::string(sha3_512(c.text.c_str()).text()), c.digest) << c.text;
}

TEST(Sha3_512, WorkedValueOfTheOnlineInvoiceChangeLog) {
  std::ifstream log(KORVANE_PEER_DIR "/online-invoice-2.0/CHANGELOG_2.0.md");
  KORVANE_REQUIRE_PEER(log.good(), KORVANE_PEER_DIR);
  const std::string marker = "SHA3-512(CREATEQWJjZDEyMzQ=) -> ";
  std::string line;
  std::string published;
  while (published.empty() && std::getline(log, line)) {
    // Takes the 128 hex digits of a 512-bit digest right behind the marker and stops at the first
    // line that has it.
    std::string::size_type at = line.find(marker);
    if (at != std::string::npos) published = line.substr(at + marker.size(), 128);
  }
  // Also fails when the marker was not found, since published is then still empty.
  ASSERT_EQ(published.size(), 128u);
  EXPECT_EQ(std::string(sha3_512("CREATE" "QWJjZDEyMzQ=").text()), published);
}

const std::string Key = "0123456789abcdef";

TEST(AES128ECB, DecryptsWhatTheOpenSSLCommandEncrypted) {
  struct Case {
    std::string key;
    std::string cipherHex;
    std::string plain;
  } cases[] = {
      {Key, "57d04e785847f0c00a4dcdcf5a213bf43af6698ced68d4433fcab5f725430e211f2a68dcc22c0b25872d309d4a7cdae9",
       "Exchange token of the online invoice 40b"},
      {Key, "b2c71c56c719b5d9f0563ce0576eab736abefadb132fc74f3faf394cbf07cd9dde42b0be44fa87bf832f587a0feef8de377222e0"
            "61a924c591cd9c27ea163ed4",
       "A plaintext of exactly forty-eight bytes, padded"},
      {"fedcba9876543210", "b715c1ca12dd987153bff0a55832c98e", "Exchange token"},
  };
  for (const Case& c : cases) {
    // Kept in a variable because raw() only points into it. Padding always adds bytes: 40
    // characters become 48, but 48 become 64, a whole extra block.
    std::string cipher = bytesOf(c.cipherHex);
    unsigned char* out = nullptr;
    int length = AES_128_ECB_decode(raw(c.key), raw(cipher), static_cast<unsigned int>(cipher.size()), out);
    ASSERT_EQ(length, static_cast<int>(c.plain.size())) << c.plain;
    // The returned length excludes the padding, and the text is built from it rather than from a
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.plain);
    delete[] out;
  }
}

TEST(AES128ECB, InputThatDoesNotDecryptGivesMinusOneAndNoBuffer) {
  std::string cipher = bytesOf("57d04e785847f0c00a4dcdcf5a213bf43af6698ced68d4433fcab5f725430e211f2a68dcc22c0b25872d309d4a7cdae9");
  std::string otherKey = "0123456789abcdeX";
  struct Case {
    const char* what;
    const std::string& key;
    unsigned int length;
  } cases[] = {
      {"wrong key", otherKey, 48},
      {"length not a multiple of 16", Key, 47},
      {"last block cut off", Key, 32},
      {"no data", Key, 0},
  };
  for (const Case& c : cases) {
    unsigned char sentinel = 0;
    // Starts at a known address instead of null, so the check below proves that a failure leaves
    // the pointer untouched.
    unsigned char* out = &sentinel;
    EXPECT_EQ(AES_128_ECB_decode(raw(c.key), raw(cipher), c.length, out), -1) << c.what;
    EXPECT_EQ(out, &sentinel) << c.what;
  }
}

std::string decoded(const std::string& text) {
  unsigned char* out = nullptr;
  int length = b64decode(text.c_str(), out);
  std::string bytes(reinterpret_cast<char*>(out), length);
  // The buffer is one byte longer than the returned length, even for empty input, so this read is
  // within bounds.
  EXPECT_EQ(out[length], 0) << "a zero follows the decoded bytes";
  delete[] out;
  return bytes;
}

TEST(Base64, EncodesTheRFC4648Vectors) {
  const char* cases[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(b64encode(reinterpret_cast<const unsigned char*>(c[0]), std::strlen(c[0])).text()), c[1]);
    EXPECT_EQ(decoded(c[1]), c[0]);
  }
}

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
  const char* cases[][2] = {
      {"Zm9v\nYmFy", "foo"},  {"Zm9v YmFy", "foo"}, {"Zm9vYg", "foob"}, {"Zm9vYmE", "fooba"},
      {"Zm9v=Zm9v", "foo"},   {"Z", ""},            {"Zm9vY", "foo"},   {"", ""},
      {"+/+/", "\xfb\xff\xbf"},
  };
  // Missing padding is accepted: "Zm9vYg" still gives "foob". Bits too few for a byte are dropped,
  // so "Z" gives nothing and "Zm9vY" just "foo".
  for (const auto& c : cases) EXPECT_EQ(decoded(c[0]), c[1]) << c[0];
}

TEST(Base64, RoundTripsEveryLengthAndLongInputs) {
  for (std::size_t length : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 100ul, 255ul, (3ul << 20) - 1, 3ul << 20, (3ul << 20) + 1,
                             (6ul << 20) + 2}) {
    std::string bytes = pattern(length);
    FX::FXString text = b64encode(raw(bytes), bytes.size());
    // Each started group of three bytes takes four characters, so 4 bytes give (4 + 2) / 3 * 4 =
    // 8. The division must come first, and an exact match leaves no room for line breaks.
    ASSERT_EQ(static_cast<std::size_t>(text.length()), (length + 2) / 3 * 4) << length;
    ASSERT_EQ(decoded(text.text()), bytes) << length;
  }
}

TEST(DigestsDeathTest, ALibraryFailureIsReportedNotFatal) {
  // A fresh process whose OpenSSL has only the null provider: no digest, no cipher at all.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the test binary anew, so the child's OpenSSL loads this
  // configuration from the start rather than keeping providers already loaded here.
  std::string config = KorvaneTest::TempEnvironment::work() + "/openssl.cnf";
  ASSERT_TRUE(KorvaneTest::writeFile(config,
                                     "openssl_conf = init\n[init]\nproviders = providers\n"
                                     "[providers]\nnull = null\n[null]\nactivate = 1\n"));
  const char* previous = std::getenv("OPENSSL_CONF");
  // Copied, because setenv() may invalidate the text getenv() returned; afterwards previous serves
  // only as a flag.
  std::string saved = previous ? previous : "";
  setenv("OPENSSL_CONF", config.c_str(), 1);
  // The child exits with 0 if the SHA3 result is empty, the decryption gives -1 without a buffer
  // and the SHA-512 still has 128 digits, as that one does not depend on OpenSSL. The message is
  // matched against the child's error output.
  EXPECT_EXIT(
      {
        std::string cipher(16, 'x');
        unsigned char* out = nullptr;
        bool reported = std::string(sha3_512("abc").text()).empty() &&
                        AES_128_ECB_decode(raw(Key), raw(cipher), 16, out) == -1 && out == nullptr &&
                        ours("abc").size() == 128;
        std::exit(reported ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "sha3_512: OpenSSL failed");
  // Puts the parent's environment back, telling a variable that was unset from one that was set.
  if (previous) setenv("OPENSSL_CONF", saved.c_str(), 1);
  else unsetenv("OPENSSL_CONF");
}

}
