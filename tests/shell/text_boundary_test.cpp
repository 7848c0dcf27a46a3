// The Windows-1251 boundary: every character the code page lacks becomes one '?', never a look-alike,
// and is counted once (a character beyond the first 65,536 is two UTF-16 units, one character).
#include <gtest/gtest.h>

#include <string>

#include "app/shell/app.h"

namespace tarvisk::test {
namespace {

struct BoundaryCase {
  const char* what;
  std::u16string wide;
  std::string bytes;
  std::size_t lost;
};

TEST(TextBoundary, WhatWindows1251LacksBecomesOneQuestionMarkEach) {
  const BoundaryCase cases[] = {
      {"Russian and Latin", u"\u041F\u0440\u0438 abc\r\n", "\xCF\xF0\xE8 abc\r\n", 0},
      {"box drawing, not the letters that look like it", u"\u2554\u2550\u2557", "???", 3},
      {"Latin letters with marks, not their bare letters", u"\u00E9\u0142\u00E4", "???", 3},
      {"a character of two units", u"a\U0001F600b", "a?b", 1},
      {"a lone surrogate", u"a\xD800" u"b\xDC00", "a?b?", 2},
      {"CJK beside Windows-1251's own signs", u"\u4E2D\u2116\u00AB\u20AC", "?\xB9\xAB\x88", 1},
      {"empty", u"", "", 0},
  };
  for (const BoundaryCase& c : cases) {
    const std::wstring wide(c.wide.begin(), c.wide.end());
    std::size_t lost = 99;
    EXPECT_EQ(app::ToBytesCountingLost(wide, lost), c.bytes) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
    EXPECT_EQ(app::ToBytes(wide), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace tarvisk::test
