#include "text/capitalize.h"

#include <gtest/gtest.h>

#include <string>

#include "strings/byte_string.h"

namespace tarvisk {
namespace {

struct Case {
  std::string text;
  std::string afterPeriod;
  std::string afterSpace;
};

const Case kCases[] = {
    {"HELLO WORLD. THIS IS FINE! ok", "Hello world. This is fine! Ok", "HelloWorld.ThisIsFine!Ok"},
    {"hello big  world", "Hello big  world", "HelloBigWorld"},
    {"\xEF\xF0\xE8\xE2\xE5\xF2. \xCC\xC8\xD0",  // привет. МИР
     "\xCF\xF0\xE8\xE2\xE5\xF2. \xCC\xE8\xF0",  // Привет. Мир
     "\xCF\xF0\xE8\xE2\xE5\xF2.\xCC\xE8\xF0"},
    {"end.\r\nnext", "End.\r\nnext", "End.\r\nnext"},
    {"3.14 and more", "3.14 and more", "3.14AndMore"},
    {"why? because", "Why? because", "Why?Because"},
    {"  leading", "  Leading", "Leading"},
    {"   ", "   ", ""},
    {"", "", ""},
    {"a.b!c?d:e", "A.B!C?d:e", "A.b!c?d:e"},
    {"one.  two", "One.  Two", "One.Two"},
    {"x.\ty", "X.\ty", "X.\ty"},
    {"\"quoted\" word", "\"quoted\" word", "\"quoted\"Word"},
    {"\xB8\xEB\xEA\xE0 \xA8\xCB\xCA\xC0", "\xA8\xEB\xEA\xE0 \xB8\xEB\xEA\xE0",  // ёлка ЁЛКА
     "\xA8\xEB\xEA\xE0\xA8\xEB\xEA\xE0"},
};

TEST(Capitalize, Table) {
  for (const Case& c : kCases) {
    EXPECT_EQ(CapitalizeAfterPeriod(c.text), c.afterPeriod) << c.text;
    EXPECT_EQ(CapitalizeAfterSpace(c.text), c.afterSpace) << c.text;
  }
}

TEST(Capitalize, OtherLettersEndUpSmallAndPeriodKeepsTheLength) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string result = CapitalizeAfterPeriod(all);
  ASSERT_EQ(result.size(), all.size());
  // Byte 1 is the first non-space: it takes the capital (and has none); '!' and '.' then capitalise
  // the byte that follows each of them.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto byte = static_cast<unsigned char>(all[i]);
    const bool afterMark = i > 0 && (all[i - 1] == '.' || all[i - 1] == '!');
    const unsigned char expected = afterMark ? UpperByte(LowerByte(byte)) : LowerByte(byte);
    EXPECT_EQ(static_cast<unsigned char>(result[i]), expected) << int{byte};
  }
}

TEST(Capitalize, StreamingGivesTheOneShotResult) {
  std::string text;
  for (const Case& c : kCases) text += c.text + " ";
  for (std::size_t chunk : {1, 2, 5, 1000}) {
    PeriodCapitalizer period;
    SpaceCapitalizer space;
    std::string byPeriod;
    std::string bySpace;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      const std::string_view piece = std::string_view(text).substr(at, chunk);
      period.Feed(piece, byPeriod);
      space.Feed(piece, bySpace);
    }
    EXPECT_EQ(byPeriod, CapitalizeAfterPeriod(text)) << chunk;
    EXPECT_EQ(bySpace, CapitalizeAfterSpace(text)) << chunk;
  }
}

// The period rule byte by byte, as the window's users read it: lower-case everything, and
// upper-case the first non-space character at the start and after each '.' or '!'.
std::string PeriodRuleByteByByte(std::string_view text, bool capitalizeNext) {
  std::string result;
  for (char raw : text) {
    unsigned char c = LowerByte(static_cast<unsigned char>(raw));
    if (capitalizeNext && c != ' ') {
      c = UpperByte(c);
      capitalizeNext = false;
    }
    if (c == '.' || c == '!') capitalizeNext = true;
    result += static_cast<char>(c);
  }
  return result;
}

// The space rule byte by byte: lower-case everything, drop the spaces, and upper-case the first
// character and the one after each run of spaces.
std::string SpaceRuleByteByByte(std::string_view text, bool capitalizeNext) {
  std::string result;
  for (char raw : text) {
    unsigned char c = LowerByte(static_cast<unsigned char>(raw));
    if (capitalizeNext) {
      c = UpperByte(c);
      capitalizeNext = false;
    }
    if (c == ' ') {
      capitalizeNext = true;
      continue;
    }
    result += static_cast<char>(c);
  }
  return result;
}

std::string TextWithSentences(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) {
    const unsigned pick = static_cast<unsigned>((i * 2654435761u) >> 7) % 40;
    text += pick < 4 ? std::string(". ") : pick == 4 ? std::string("!") : pick < 10 ? std::string(" ")
                                                                                      : std::string(1, static_cast<char>(i * 37));
  }
  return text;
}

// A capitaliser started midway in the state the text before leaves finishes the text as one that
// saw it all, so pieces of one input may be done side by side.
TEST(Capitalize, StartsMidwayFromTheStateBefore) {
  const std::string text = TextWithSentences(20000);
  const std::string period = CapitalizeAfterPeriod(text);
  EXPECT_EQ(period, PeriodRuleByteByByte(text, true));
  const std::string space = CapitalizeAfterSpace(text);
  EXPECT_EQ(space, SpaceRuleByteByByte(text, true));
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{777}, std::size_t{19999}}) {
    const std::string_view before = std::string_view(text).substr(0, cut);
    const std::string_view after = std::string_view(text).substr(cut);
    PeriodCapitalizer periodRest;
    periodRest.SetState(PeriodCapitalizer::StateAfter(before, true));
    std::string periodOut = CapitalizeAfterPeriod(before);
    periodRest.Feed(after, periodOut);
    EXPECT_EQ(periodOut, period) << cut;
    SpaceCapitalizer spaceRest;
    spaceRest.SetState(SpaceCapitalizer::StateAfter(before, true));
    std::string spaceOut = CapitalizeAfterSpace(before);
    spaceRest.Feed(after, spaceOut);
    EXPECT_EQ(spaceOut, space) << cut;
  }
}

}  // namespace
}  // namespace tarvisk
