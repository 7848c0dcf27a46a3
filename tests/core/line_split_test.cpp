/*
 * Checks how an answer is read as a line length and how text is cut into pieces of that length,
 * each followed by CR LF. SplitByPieces cuts in the plainest way and is the yardstick for
 * SplitIntoLines. SplitIntoLines in turn gives the result that LineSplitter has to reach when the
 * same text comes in chunks.
 */
#include "text/line_split.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "strings/byte_string.h"

namespace tarvisk {
namespace {

TEST(ParseLineLength, Table) {
  struct Case {
    const char* answer;
    std::optional<std::int32_t> n;
  };
  // No value means the answer is refused. Large numbers wrap to 32 bits before the sign is judged:
  // 4294967297 is 2^32 + 1 and gives 1, while 2147483648 turns negative and is refused.
  const Case cases[] = {
      {"0032", 32},     {"32", 32},       {" 12", 12},    {"+12", 12},       {"12abc", 12},
      {"$C", 12},       {"%1", 1},        {"", {}},       {"abc", {}},       {"0", {}},
      {"-3", {}},       {" ", {}},        {"2147483647", INT32_MAX},         {"2147483648", {}},
      {"4294967297", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLineLength(c.answer), c.n) << '"' << c.answer << '"';
}

std::string Letters(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// The rule as the user reads it: pieces of n from position 1, each followed by CR LF.
std::string SplitByPieces(const std::string& text, std::int32_t n) {
  std::string result;
  // The 64-bit position does not overflow when n is INT32_MAX. An n below 1 would never step past
  // the end, so the caller has to keep n at 1 or more.
  for (std::int64_t p = 1; p <= static_cast<std::int64_t>(text.size()); p += n) {
    result += Substring(text, p, n) + "\r\n";
  }
  return result;
}

TEST(SplitIntoLines, Table) {
  struct Case {
    std::string text;
    std::int32_t n;
    std::string expected;
  };
  const std::string t70 = Letters(70);
  // Line breaks already in the text count as characters: "a\r\nb" at 2 is cut into "a\r" and
  // "\nb". An n below 1 returns the text as it is, without a closing CR LF.
  const Case cases[] = {
      {t70, 32, t70.substr(0, 32) + "\r\n" + t70.substr(32, 32) + "\r\n" + t70.substr(64) + "\r\n"},
      {Letters(33), 32, Letters(32) + "\r\n" + "g\r\n"},
      {"x", 1, "x\r\n"},
      {"x", 32, "x\r\n"},
      {"abc", 1, "a\r\nb\r\nc\r\n"},
      {"abc", 10, "abc\r\n"},
      {"abcd", 2, "ab\r\ncd\r\n"},
      {"", 5, ""},
      {"ab\r\ncd", 2, "ab\r\n\r\n\r\ncd\r\n"},
      {"a\r\nb", 2, "a\r\r\n\nb\r\n"},
      {"abc", INT32_MAX, "abc\r\n"},
      {"abc", 0, "abc"},
      {"abc", -3, "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitIntoLines(c.text, c.n), c.expected) << c.text << " / " << c.n;
    if (c.n >= 1) {
      EXPECT_EQ(SplitIntoLines(c.text, c.n), SplitByPieces(c.text, c.n));
    }
  }
}

TEST(SplitIntoLines, SecondRunCountsTheFirstRunsLineEnds) {
  // The 100 letters and four line ends make 108 bytes, so the second run's second piece begins
  // with the first run's CR LF.
  const std::string once = SplitIntoLines(Letters(100), 32);
  const std::string twice = SplitIntoLines(once, 32);
  EXPECT_EQ(twice, SplitByPieces(once, 32));
  EXPECT_NE(twice, once);
}

TEST(LineSplitter, AnyChunkingGivesTheOneShotResult) {
  const std::string text = Letters(500) + "\r\n" + Letters(77);
  for (std::int32_t n : {1, 2, 7, 32, 600}) {
    const std::string expected = SplitIntoLines(text, n);
    for (std::size_t chunk : {1, 3, 32, 64, 1000}) {
      LineSplitter splitter(n);
      std::string joined;
      std::string piece;
      for (std::size_t at = 0; at < text.size(); at += chunk) {
        piece.clear();
        splitter.Feed(std::string_view(text).substr(at, chunk), piece);
        joined += piece;
      }
      // Finish has to close the last, shorter piece: the 579 bytes at n 32 leave 3 over.
      splitter.Finish(joined);
      EXPECT_EQ(joined, expected) << "n " << n << " chunk " << chunk;
    }
  }
}

}  // namespace
}  // namespace tarvisk
