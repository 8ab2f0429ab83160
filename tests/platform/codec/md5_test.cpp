// Built twice: against the desktop digest and against the browser build's
// own one (md5_rfc1321.cpp), so both agree on the same table.
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/md5.h"

namespace pel {
namespace {

// Bytes (i * 7 + 3) mod 256: a pattern that is not text, at lengths around
// the 56- and 64-byte padding edges.
std::string pattern(size_t size) {
  std::string out(size, '\0');
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + 3) % 256);
  return out;
}

TEST(Md5, MatchesTheReferenceDigests) {
  struct Case {
    std::string bytes;
    const char* hex;
  } cases[] = {
      // The test suite of RFC 1321.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Padding edges: the length fits in the last block, or needs one more.
      {pattern(55), "52c0e574e1198de5fe3f8f11440dcb1b"},
      {pattern(56), "46c9907fc908ee68b1e7b8e71286a518"},
      {pattern(63), "a62f6d59e837867693f042f5b8f5a236"},
      {pattern(64), "7160b8fb5e9e4023d549c3971fbaeead"},
      {pattern(65), "70bd662e7aefbda85a0f7244167b7897"},
      {pattern(119), "e84905d4214f4d1ca56c2cdcc152b143"},
      {pattern(120), "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
      {pattern(1000), "10046f077f2082ac19676b8079f1cb1a"},
  };
  for (const Case& c : cases) EXPECT_EQ(md5Hex(c.bytes), c.hex) << c.bytes.size() << " bytes";
}

TEST(Md5, DigestBytesAreTheHexDigits) {
  const auto digest = md5("abc");
  ASSERT_TRUE(digest);
  EXPECT_EQ((*digest)[0], 0x90);
  EXPECT_EQ((*digest)[15], 0x72);
}

}  // namespace
}  // namespace pel
