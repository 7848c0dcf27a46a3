/*
 * Pins down the byte-level text helpers by calling each with literal inputs and comparing exact
 * results. Most tests are tables of edge cases: out-of-range positions, the limits of the 64-bit
 * type, empty text and numbers too large for 32 bits. The case mapping is instead swept over all
 * 256 byte values and checked against PairedSmall, a separate model built from two letter ranges
 * and kPairs. The tests share no mutable state, so they can run in any order.
 */
#include "strings/byte_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace tarvisk {
namespace {

// Positions count from 1, and a start below 1 is moved up to 1 without shortening the length:
// start -5 with length 2 gives "ab", not an empty string. A start past the end or a length of 0 or
// less gives "". The INT64_MAX and INT64_MIN rows matter because a plain start + length could
// overflow.
TEST(Substring, FollowsTheOneBasedRules) {
  struct Case {
    std::int64_t start, length;
    const char* expected;
  };
  const Case cases[] = {
      {1, 3, "abc"},   {0, 3, "abc"},  {-5, 2, "ab"},   {2, 2, "bc"},
      {4, 10, "def"},  {6, 1, "f"},    {7, 1, ""},      {100, 1, ""},
      {2, 0, ""},      {2, -1, ""},    {1, INT64_MAX, "abcdef"},
      {INT64_MAX, 1, ""}, {INT64_MIN, 1, "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Substring("abcdef", c.start, c.length), c.expected)
        << "start " << c.start << " length " << c.length;
  }
}

TEST(Substring, WithoutLengthRunsToTheEnd) {
  EXPECT_EQ(Substring("abcdef", 1), "abcdef");
  EXPECT_EQ(Substring("abcdef", -3), "abcdef");
  EXPECT_EQ(Substring("abcdef", 3), "cdef");
  EXPECT_EQ(Substring("abcdef", 6), "f");
  EXPECT_EQ(Substring("abcdef", 7), "");
  EXPECT_EQ(Substring("", 1), "");
}

TEST(ByteCode, IsUnsignedAndZeroForEmpty) {
  EXPECT_EQ(ByteCode(""), 0u);
  EXPECT_EQ(ByteCode("A"), 65u);
  // Only the first byte counts, and it is read as unsigned: 0xFF gives 255, where a signed char
  // would give -1.
  EXPECT_EQ(ByteCode("\xFF" "x"), 255u);
  EXPECT_EQ(ByteCode("\xC0"), 192u);
}

TEST(OneByteString, EveryCodeButZeroGivesOneByte) {
  // Zero is the exception to the round trip below: it gives an empty string, and ByteCode turns
  // that back into 0.
  EXPECT_EQ(OneByteString(0), "");
  for (unsigned code = 1; code < 256; ++code) {
    const std::string s = OneByteString(code);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(ByteCode(s), code);
  }
}

TEST(DecimalText, HasNoPaddingAndAMinusSign) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(7), "7");
  EXPECT_EQ(DecimalText(255), "255");
  EXPECT_EQ(DecimalText(-42), "-42");
  EXPECT_EQ(DecimalText(INT64_MAX), "9223372036854775807");
  // The lowest value has no positive counterpart in 64 bits, so negating it as a signed number
  // before printing would overflow.
  EXPECT_EQ(DecimalText(INT64_MIN), "-9223372036854775808");
}

TEST(RightJustify, PadsOrKeepsTheFirstBytes) {
  EXPECT_EQ(RightJustify("7", 3, '0'), "007");
  EXPECT_EQ(RightJustify("255", 3, '0'), "255");
  // Text longer than the width loses its end, not its start: "1234" in width 3 becomes "123".
  EXPECT_EQ(RightJustify("1234", 3, '0'), "123");
  EXPECT_EQ(RightJustify("", 2, ' '), "  ");
  EXPECT_EQ(RightJustify("ab", 0, ' '), "");
}

// Every case pair of the code page, capital first.
constexpr unsigned char kPairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
    {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
    {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

// Gives the small letter paired with a capital, or -1 when the byte is not a capital with a pair.
// The two ranges sit 32 apart, so 0xC0 gives 0xE0; the rest are looked up, so 0xA8 gives 0xB8.
int PairedSmall(int capital) {
  if (capital >= 'A' && capital <= 'Z') return capital + 32;
  if (capital >= 0xC0 && capital <= 0xDF) return capital + 32;
  for (const auto& pair : kPairs) {
    if (pair[0] == capital) return pair[1];
  }
  return -1;
}

TEST(CaseMapping, SweepOverAllBytes) {
  int capitals = 0;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const int small = PairedSmall(b);
    if (small >= 0) {
      ++capitals;
      EXPECT_LT(b, small);
      EXPECT_EQ(LowerByte(byte), small) << b;
      EXPECT_EQ(UpperByte(byte), byte) << b;
      EXPECT_EQ(UpperByte(static_cast<unsigned char>(small)), byte) << b;
    }
    const bool isSmall = UpperByte(byte) != byte;
    if (small < 0 && !isSmall) {
      EXPECT_EQ(LowerByte(byte), byte) << b;  // not a letter with a pair: unchanged
    }
    // These hold for every byte, letter or not: mapping twice changes nothing more, and going
    // through the other case first does not alter the result.
    EXPECT_EQ(LowerByte(UpperByte(byte)), LowerByte(byte)) << b;
    EXPECT_EQ(UpperByte(LowerByte(byte)), UpperByte(byte)) << b;
    EXPECT_EQ(LowerByte(LowerByte(byte)), LowerByte(byte)) << b;
    EXPECT_EQ(UpperByte(UpperByte(byte)), UpperByte(byte)) << b;
    // In each pair the capital has the lower code, so upper-casing never raises a byte and
    // lower-casing never reduces one.
    EXPECT_LE(UpperByte(byte), byte) << b;
    EXPECT_GE(LowerByte(byte), byte) << b;
  }
  // Guards the model itself: 26 Latin letters, 32 in the 0xC0 range and 15 table pairs make 73
  // capitals.
  EXPECT_EQ(capitals, 26 + 32 + 15);
  EXPECT_EQ(LowerByte(0xB5), 0xB5);  // micro sign has no capital in the code page
}

TEST(CaseMapping, StringsKeepTheirLength) {
  std::string all;
  // Starts at byte 0, so a mapping that stopped at a zero byte would fail the size checks.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string lower = ToLower(all);
  const std::string upper = ToUpper(all);
  ASSERT_EQ(lower.size(), 256u);
  ASSERT_EQ(upper.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(static_cast<unsigned char>(lower[b]), LowerByte(static_cast<unsigned char>(b)));
    EXPECT_EQ(static_cast<unsigned char>(upper[b]), UpperByte(static_cast<unsigned char>(b)));
  }
  EXPECT_EQ(ToLower("HeLLo \xCF\xD0\xC8\xC2\xC5\xD2 \xA8"), "hello \xEF\xF0\xE8\xE2\xE5\xF2 \xB8");
  EXPECT_EQ(ToUpper("\xE0\xFF\xB8 z1."), "\xC0\xDF\xA8 Z1.");
}

// Leading spaces and tabs are skipped, but a line end is not. One sign may follow, then "$" for
// hexadecimal or "%" for binary; a sign after the prefix gives 0. Reading stops at the first
// character that is not a digit of that base, so "%102" is binary 10, or 2.
TEST(ParseNumber, Table) {
  struct Case {
    const char* text;
    // Large values wrap modulo 2^32 and are then read as signed: 4294967297 gives 1, and
    // "$FFFFFFFF" gives -1.
    std::int32_t expected;
  };
  const Case cases[] = {
      {"", 0},           {"abc", 0},        {"0", 0},            {"12", 12},
      {" 12", 12},       {"\t 12", 12},     {"+12", 12},         {"-12", -12},
      {"12abc", 12},     {"$C", 12},        {"$c", 12},          {"$1f", 31},
      {"$FFg", 255},     {"%1100", 12},     {"%102", 2},         {"0032", 32},
      {"065", 65},       {"-$10", -16},     {"+%11", 3},         {"$", 0},
      {"%", 0},          {"-", 0},          {"+-1", 0},          {"- 1", 0},
      {"$-1", 0},        {"\n12", 0},       {"\r12", 0},         {"1 2", 1},
      {"2147483647", 2147483647},           {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MIN},            {"4294967296", 0},
      {"4294967297", 1}, {"$FFFFFFFF", -1}, {"$100000005", 5},
      {"99999999999999999999", static_cast<std::int32_t>(1661992959u)},
      {"\x31\x32\xFF", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace tarvisk
