#include "FXCheckedFileStream.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using KorvaneTest::TempEnvironment;

namespace {

// Writes `size` bytes through a stream of a 16-byte buffer; answers whether save and close both held.
bool written(const std::string& path, size_t size, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < size; i++) bytes += char('a' + i % 26);
  FXExt::FXCheckedFileStream stream;
  if (!stream.open(path.c_str(), FX::FXStreamSave, 16)) return false;
  stream.save(bytes.data(), bytes.size());
  const bool saved = stream.status() == FX::FXStreamOK;
  return stream.close() && saved;
}

TEST(FXCheckedFileStream, AFileThatTakesNothingFailsEvenOnTheLastFlush) {
  std::string bytes;
  for (size_t size : {size_t(5), size_t(100)}) {
    EXPECT_FALSE(written("/dev/full", size, bytes)) << size;
    const std::string path = TempEnvironment::work() + "/stream.bin";
    EXPECT_TRUE(written(path, size, bytes)) << size;
    EXPECT_EQ(bytes, KorvaneTest::readFile(path));
  }
}

}
