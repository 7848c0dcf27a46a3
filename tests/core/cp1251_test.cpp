#include "strings/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvisk {
namespace {

TEST(Cp1251, KnownCodePoints) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
  };
  const Case cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x0402}, {0x88, 0x20AC},
      {0x98, 0x0098}, {0x99, 0x2122}, {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB5, 0x00B5},
      {0xB8, 0x0451}, {0xB9, 0x2116}, {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430},
      {0xFF, 0x044F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToCodePoint(c.byte), c.codePoint) << int{c.byte};
  }
}

TEST(Cp1251, EveryByteRoundTrips) {
  std::set<char32_t> seen;
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t cp = Cp1251ToCodePoint(byte);
    EXPECT_TRUE(seen.insert(cp).second) << "code point used twice, byte " << b;
    EXPECT_EQ(CodePointToCp1251(cp), byte) << b;
    all += static_cast<char>(byte);
  }
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t cp : {char32_t{0x0081}, char32_t{0x00C0}, char32_t{0x0100}, char32_t{0x20AD},
                      char32_t{0x4E00}, char32_t{0x1F600}, char32_t{0xFFFD}}) {
    EXPECT_FALSE(CodePointToCp1251(cp).has_value()) << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(Cp1251, Utf8Text) {
  EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(Cp1251ToUtf8("\x88\xB9"), "\xE2\x82\xAC\xE2\x84\x96");
  EXPECT_EQ(Utf8ToCp1251("\xE2\x82\xAC 5"), std::string("\x88 5"));
  EXPECT_EQ(Utf8ToCp1251(""), std::string());
}

TEST(Cp1251, Utf8FailsOnBadOrUnmappableInput) {
  const char* bad[] = {
      "\x80",              // lone continuation byte
      "\xD0",              // truncated sequence
      "\xE2\x82",          // truncated sequence
      "\xD0\x41",          // continuation missing
      "\xC0\x80",          // overlong zero
      "\xE0\x80\xAF",      // overlong slash
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF",              // never valid
      "\xC3\x80",          // U+00C0, not in the code page
      "\xF0\x9F\x98\x80",  // emoji
      "ok\xE4\xB8\x80",    // CJK after valid text
  };
  for (const char* text : bad) {
    EXPECT_FALSE(Utf8ToCp1251(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace tarvisk
