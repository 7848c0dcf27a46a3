#include "strings/cp1251.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

TEST(Cp1251, Utf8ReadingCountsWhatItCannotCarry) {
  struct Case {
    const char* utf8;
    std::string cp1251;
    std::uint64_t unmappable;
    std::uint64_t invalid;
  };
  const Case cases[] = {
      {"\xD0\x9F\xD1\x80\xD0\xB8", "\xCF\xF0\xE8", 0, 0},
      {"a\xE2\x82\xAC" "b", "a\x88" "b", 0, 0},
      {"\xE4\xB8\x80\xF0\x9F\x98\x80\xE4\xB8\x80", "???", 3, 0},  // CJK, emoji, the CJK again
      {"\x80" "x", "\x80" "x", 0, 1},                                  // lone continuation byte kept
      {"\xD0" "A", "\xD0" "A", 0, 1},                            // continuation missing
      {"\xC0\x80", "\xC0\x80", 0, 2},                               // overlong: both bytes kept
      {"\xED\xA0\x80", "\xED\xA0\x80", 0, 3},                       // surrogate
      {"end\xE2\x82", "end\xE2\x82", 0, 2},                         // cut short by the end
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    Utf8ReadingLosses losses;
    EXPECT_EQ(Utf8ToCp1251Lossy(c.utf8, &losses), c.cp1251) << c.utf8;
    EXPECT_EQ(losses.unmappable, c.unmappable) << c.utf8;
    EXPECT_EQ(losses.invalid, c.invalid) << c.utf8;
  }
  Utf8ReadingLosses losses;
  Utf8ToCp1251Lossy("\xE4\xB8\x80\xF0\x9F\x98\x80\xE4\xB8\x80", &losses);
  EXPECT_EQ(losses.unmappableExamples, (std::vector<char32_t>{0x4E00, 0x1F600}));
}

TEST(Cp1251, TextSavedAsUtf8TwiceReadsBackInTwoReadings) {
  const std::string word = "\xE0\xE1\xA8";  // абЁ
  const std::string twice = Cp1251ToUtf8(Cp1251ToUtf8(word));
  Utf8ReadingLosses losses;
  EXPECT_EQ(Utf8ToCp1251Repeatedly(twice, 2, &losses), word);
  EXPECT_FALSE(losses.Any());
  EXPECT_EQ(Utf8ToCp1251Repeatedly(twice, 0), twice);
  // A character the code page lacks, lost in the first reading, is counted once and stays '?'.
  EXPECT_EQ(Utf8ToCp1251Repeatedly("\xE4\xB8\x80", 2, &losses), "?");
  EXPECT_EQ(losses.unmappable, 1u);
}

TEST(Cp1251, Utf8ReadingIsTheSameWhereverTheChunksAreCut) {
  const std::string text =
      "\xD0\x9F\xE2\x82\xAC\xF0\x9F\x98\x80z\x80\xE2\x82\xD1\x8F\xE4\xB8\x80\xC3";
  Utf8ReadingLosses whole;
  const std::string expected = Utf8ToCp1251Lossy(text, &whole);
  for (std::size_t first = 0; first <= text.size(); ++first) {
    for (std::size_t second = first; second <= text.size(); ++second) {
      Utf8ToCp1251Reader reader;
      std::string out;
      reader.Feed(std::string_view(text).substr(0, first), out);
      reader.Feed(std::string_view(text).substr(first, second - first), out);
      reader.Feed(std::string_view(text).substr(second), out);
      reader.Finish(out);
      ASSERT_EQ(out, expected) << "cut at " << first << " and " << second;
      EXPECT_EQ(reader.Losses().unmappable, whole.unmappable);
      EXPECT_EQ(reader.Losses().invalid, whole.invalid);
    }
  }
}

// The reading rule one sequence at a time: a whole valid sequence becomes its Windows-1251 byte
// or '?', any other byte stays as it is and counts as invalid.
std::string ReadUtf8Slowly(std::string_view utf8, Utf8ReadingLosses& losses) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && lead < 0xF8 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= kSmallest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      out += static_cast<char>(lead);
      ++losses.invalid;
      ++i;
      continue;
    }
    const std::optional<unsigned char> byte = CodePointToCp1251(cp);
    out += byte ? static_cast<char>(*byte) : '?';
    if (!byte) ++losses.unmappable;
    i += length;
  }
  return out;
}

// Russian text with ASCII runs of every length, three- and four-byte characters with and without
// a byte, and broken sequences of every kind, read whole and in chunks, against the rule above;
// both scattered and between long stretches of plain Russian.
TEST(Cp1251, Utf8ReadingFollowsTheRuleOnEveryKindOfInput) {
  const std::string pieces[] = {"\xD0\x9F\xD1\x80\xD0\xB8", " ", "plain ascii text", "\xE2\x82\xAC", "\xE2\x89\xA0",
                                "\xF0\x9F\x98\x80", "\x80", "\xC0\xAF", "\xC1", "\xD0", "\xE2\x82", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\xFF", "\xD1\x91", "\xC2\x98", "\xC2\xA0"};
  std::string mixed;
  for (unsigned i = 0; mixed.size() < 60000; ++i) mixed += pieces[(i * 2654435761u >> 9) % std::size(pieces)];
  // Long stretches of plain Russian and ASCII (what the sixteen-byte blocks take), with now and then
  // a letter outside А-я, a broken byte or a cut character between them.
  std::string russian;
  const std::string interruptions[] = {"\xD0\x81", "\xD1\x91", "\xD0\x82", "\x80", "\xD0", "\xD1\xC0", "\xE2\x80\x94"};
  for (unsigned i = 0; russian.size() < 60000; ++i) {
    russian += i % 2 == 0 ? "Съешь же этих мягких французских булок, да выпей чаю. " : "Plain ASCII words: 0123456789. ";
    if (i % 7 == 3) russian += interruptions[i % std::size(interruptions)];
  }
  for (const std::string& text : {mixed, russian}) {
    Utf8ReadingLosses expectedLosses;
    const std::string expected = ReadUtf8Slowly(text, expectedLosses);
    for (const std::size_t chunk : {text.size(), std::size_t{1}, std::size_t{7}, std::size_t{33}, std::size_t{4096}}) {
      Utf8ToCp1251Reader reader;
      std::string out;
      for (std::size_t at = 0; at < text.size(); at += chunk) reader.Feed(std::string_view(text).substr(at, chunk), out);
      reader.Finish(out);
      ASSERT_EQ(out, expected) << chunk;
      EXPECT_EQ(reader.Losses().invalid, expectedLosses.invalid) << chunk;
      EXPECT_EQ(reader.Losses().unmappable, expectedLosses.unmappable) << chunk;
    }
  }
}

TEST(Cp1251, RecognisesUtf8Text) {
  struct Case {
    const char* bytes;
    bool mayBeCut;
    bool utf8;
  };
  const Case cases[] = {
      {"\xD0\x9F\xD1\x80\xD0\xB8", false, true},
      {"plain ASCII", false, false},                       // nothing to tell it from Windows-1251
      {"\xCF\xF0\xE8\xE2\xE5\xF2", false, false},          // Windows-1251 Russian
      {"\xD0\x9F\xD1", false, false},                      // cut short
      {"\xD0\x9F\xD1", true, true},                        // cut short, allowed
      {"\xD1\x80\xFF", true, false},                       // a byte that is never UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8WithNonAscii(c.bytes, c.mayBeCut), c.utf8) << c.bytes;
}

}  // namespace
}  // namespace tarvisk

namespace tarvisk {
namespace {

// A view that shows every character gets them all; what a table cannot see is still counted.
TEST(Utf8ToUtf16Keeping, KeepsEveryCharacterAndCountsWhatWindows1251Lacks) {
  Utf8ReadingLosses losses;
  EXPECT_EQ(Utf8ToUtf16Keeping("\xD0\x9F \xE2\x95\xA8 \xF0\x9F\x98\x80 \xFF", &losses),
            std::u16string(u"\u041F \u2568 \U0001F600 \u044F"));  // 0xFF kept as Windows-1251's я
  EXPECT_EQ(losses.unmappable, 2u);
  EXPECT_EQ(losses.invalid, 1u);
  EXPECT_EQ(losses.unmappableExamples, (std::vector<char32_t>{0x2568, 0x1F600}));
  EXPECT_EQ(Utf8ToUtf16Keeping(""), u"");
}

}  // namespace
}  // namespace tarvisk
