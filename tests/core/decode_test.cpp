/*
 * Checks table decoding and line wrapping by comparing fast code with slow models simple enough to
 * check by eye. DecodeByAppending joins the table entry of each source byte, and WrapByPieces cuts
 * that text into lines; together they vouch for Wrap, DecodeAndWrap and DecodedAndWrappedSize.
 * Those one-shot functions then supply the expected text for StreamDecoder. A stream takes its
 * source through one or more Feed calls that append to a caller's string, and Finish ends the last
 * line once no more source will come.
 */
#include "table/decode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "strings/byte_string.h"
#include "table/presets.h"
#include "tests/core/table_variety.h"

namespace tarvisk {
namespace {

SubstitutionTable PlainTable() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, nullptr);
  return table;
}

// Byte 0 is left out because the plain table does not turn it into itself: the LearnTable sweep in
// detect_test.cpp expects "{0}" as the entry of an unseen byte 0.
std::string AllBytesFrom1() {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

// The wrapping rule written as the user-facing description puts it: pieces by 1-based start.
std::string WrapByPieces(const std::string& decoded, int width) {
  // Width 0 means no wrapping and must return here, since the loop below would never advance. A
  // negative width must not be passed for the same reason; Wrap itself accepts one.
  if (width == 0) return decoded;
  std::string result;
  // With "abcdefg" and width 3 the starts are 1, 4 and 7, giving "abc", "def" and "g", and 10 ends
  // the loop. The short last piece gets a line end too, while an empty text has no piece and so
  // stays empty.
  for (std::int64_t s = 1; s <= static_cast<std::int64_t>(decoded.size()); s += width) {
    result += Substring(decoded, s, width) + "\r\n";
  }
  return result;
}

std::string DecodeByAppending(const std::string& source, const SubstitutionTable& table) {
  std::string decoded;
  // The cast matters where char is signed: a byte from 0x80 up would otherwise become a negative
  // index.
  for (char c : source) decoded += table.entries[static_cast<unsigned char>(c)];
  return decoded;
}

TEST(Decode, PlainTableReproducesEveryByte) {
  const std::string source = AllBytesFrom1() + "line\r\nnext";
  EXPECT_EQ(Decode(source, PlainTable()), source);
  EXPECT_EQ(DecodeAndWrap(source, PlainTable(), 0), source);
}

TEST(Decode, EntriesOfAnyLengthReplaceTheirByte) {
  SubstitutionTable table = PlainTable();
  table.entries['A'] = "XY";
  table.entries['b'] = "";
  table.entries['\r'] = "";
  table.entries['\n'] = "";
  EXPECT_EQ(Decode("AbA\r\nbc", table), "XYXYc");
  EXPECT_EQ(Decode("", table), "");
  // A table nobody has filled has only empty entries, so every byte vanishes.
  SubstitutionTable empty;
  EXPECT_EQ(Decode("anything", empty), "");
}

TEST(Wrap, Table) {
  struct Case {
    const char* decoded;
    int width;
    const char* expected;
  };
  // Line ends already in the text count as ordinary characters and do not restart the column. So
  // "a\r\n" at width 2 is cut between its CR and LF: "a\r", a line end, "\n", a line end. A text
  // that fills its last line exactly gets no extra empty line, and a negative width acts like 0.
  const Case cases[] = {
      {"abcdefg", 3, "abc\r\ndef\r\ng\r\n"},
      {"abcdef", 3, "abc\r\ndef\r\n"},
      {"abc", 1, "a\r\nb\r\nc\r\n"},
      {"abc", 80, "abc\r\n"},
      {"abc", 0, "abc"},
      {"abc", -4, "abc"},
      {"", 5, ""},
      {"", 0, ""},
      {"ab\r\ncdefg", 5, "ab\r\nc\r\ndefg\r\n"},
      {"a\r\n", 2, "a\r\r\n\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrap(c.decoded, c.width), c.expected) << c.decoded << " / " << c.width;
  }
}

TEST(Wrap, OneCharacterAtEveryWidth) {
  for (int width = 1; width <= 80; ++width) EXPECT_EQ(Wrap("x", width), "x\r\n") << width;
}

TEST(DecodeAndWrap, EqualsWrapOfDecodeAndThePieceRule) {
  SubstitutionTable multi = PlainTable();
  // One source byte gives three characters here, so at widths such as 2 or 5 a line end can fall
  // inside an entry.
  multi.entries['a'] = "\xE0\xE0\xE0";
  multi.entries['b'] = "";
  multi.entries['\n'] = "<LF>";
  SubstitutionTable shortAndEmpty;
  for (int b = 0; b < 256; ++b) shortAndEmpty.entries[b] = b % 3 == 0 ? "" : OneByteString(b);
  std::vector<SubstitutionTable> tables = {PlainTable(), multi, shortAndEmpty};
  SubstitutionTable longEntries = multi;
  longEntries.entries['c'] = "0123456789ABCDEF";  // longer than any short-entry shortcut
  tables.push_back(longEntries);
  SubstitutionTable emptyZero = PlainTable();
  emptyZero.entries[0] = "";
  tables.push_back(emptyZero);
  // Byte 0 included: the core keeps every byte, even though the window's texts never hold one.
  const std::string source =
      "abcab\r\nba\r\n" + AllBytesFrom1() + std::string(1, '\0') + "aaaaaaaaaaaaaaaaaaaaaaab";
  for (const SubstitutionTable& table : tables) {
    const std::string decoded = DecodeByAppending(source, table);
    for (int width : {0, 1, 2, 3, 5, 7, 32, 80}) {
      const std::string expected = WrapByPieces(decoded, width);
      EXPECT_EQ(Wrap(decoded, width), expected) << width;
      EXPECT_EQ(DecodeAndWrap(source, table, width), expected) << width;
      // The predicted size includes the line ends: 7 decoded characters at width 3 make three
      // lines, so 7 + 3 * 2 = 13.
      EXPECT_EQ(DecodedAndWrappedSize(source, table, width), expected.size()) << width;
      EXPECT_EQ(DecodedAndWrappedSize("", table, width), 0u) << width;
    }
  }
}

TEST(StreamDecoder, AnyChunkingGivesTheOneShotResult) {
  SubstitutionTable multi = PlainTable();
  multi.entries['x'] = "12345";
  multi.entries['y'] = "";
  SubstitutionTable longEntries = multi;
  longEntries.entries['b'] = "a long replacement text";
  std::string source;
  for (int i = 0; i < 40; ++i) source += "xy\r\nabc" + AllBytesFrom1();
  // The length is given because a string built from the bare literal would stop at its first zero
  // byte.
  source += std::string("\0\0tail", 6);  // a byte 0 only in some chunks
  for (const SubstitutionTable& table : {PlainTable(), multi, longEntries}) {
    for (int width : {0, 1, 3, 7, 80}) {
      const std::string expected = DecodeAndWrap(source, table, width);
      for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64},
                                std::size_t{4096}, source.size()}) {
        StreamDecoder decoder(table, width);
        std::string joined;
        std::string piece;
        for (std::size_t at = 0; at < source.size(); at += chunk) {
          piece.clear();
          decoder.Feed(std::string_view(source).substr(at, chunk), piece);
          joined += piece;
        }
        // An empty Feed in mid-line must add nothing, and it must leave what the string already
        // holds.
        decoder.Feed(std::string_view(), joined);
        decoder.Finish(joined);
        EXPECT_EQ(joined, expected) << "width " << width << " chunk " << chunk;
      }
    }
  }
}

TEST(StreamDecoder, KeepsItsOwnCopyOfTheTable) {
  SubstitutionTable table = PlainTable();
  StreamDecoder decoder(table, 0);
  // The change comes after construction and before the first Feed, so a decoder that only referred
  // to the caller's table would show "changed".
  table.entries['a'] = "changed";
  std::string out;
  decoder.Feed("aa", out);
  decoder.Finish(out);
  EXPECT_EQ(out, "aa");
}

// Every way through the decoder (byte lookup with and without the vector form, slots of each
// size, long entries, byte 0 apart, wrapping) against the plain rule, fed whole and in pieces cut
// anywhere, so that pieces of the decoder's own blocks and lines meet every kind of edge.
TEST(StreamDecoder, EveryTableAndWidthMatchesThePlainRule) {
  const std::string source = testing::TextOfEveryByte(70000, 7);
  for (const testing::NamedTable& named : testing::TableVariety()) {
    const std::string decoded = DecodeByAppending(source, named.table);
    for (const int width : {0, 1, 7, 72}) {
      const std::string expected = Wrap(decoded, width);
      for (const ByteLookup::Form form : {ByteLookup::Form::Best, ByteLookup::Form::Plain}) {
        for (const bool inPieces : {false, true}) {
          // Seeding with the width makes failures repeatable and gives both lookup forms the same
          // cuts.
          std::mt19937 random(static_cast<unsigned>(width));
          StreamDecoder decoder(named.table, width, form);
          std::string out;
          for (std::size_t at = 0; at < source.size();) {
            // About a third of the pieces are 1 to 3 bytes long and the rest up to 40000, mixing
            // tiny feeds with ones that span many lines. The last piece may reach past the end,
            // where substr shortens it.
            const std::size_t piece = inPieces ? 1 + random() % (random() % 3 == 0 ? 3 : 40000) : source.size();
            decoder.Feed(std::string_view(source).substr(at, piece), out);
            at += piece;
          }
          decoder.Finish(out);
          ASSERT_EQ(out, expected) << named.name << ", width " << width << (inPieces ? ", in pieces" : "")
                                   << (form == ByteLookup::Form::Plain ? ", plain lookup" : "");
        }
      }
    }
  }
}

// A decoder started anywhere with the column the bytes before leave gives the rest of the result.
TEST(StreamDecoder, StartsMidwayFromTheColumnBefore) {
  const std::string source = testing::TextOfEveryByte(5000, 3);
  for (const testing::NamedTable& named : testing::TableVariety()) {
    for (const int width : {0, 5, 72}) {
      const std::string whole = DecodeAndWrap(source, named.table, width);
      for (const std::size_t cut : {std::size_t{1}, std::size_t{999}, std::size_t{4321}}) {
        // This decoder is never finished, because Finish would end a line in the middle of the
        // result. A line that is exactly full at the cut must therefore already have its end from
        // Feed.
        StreamDecoder first(named.table, width);
        std::string out;
        first.Feed(std::string_view(source).substr(0, cut), out);
        StreamDecoder second(named.table, width);
        const std::uint64_t before = first.DecodedSize(std::string_view(source).substr(0, cut));
        // The column is the number of characters already on the open line: 13 decoded characters
        // at width 5 leave 3, so the second decoder writes 2 more before its first line end. Width
        // 0 has no columns and would divide by zero.
        second.SetColumn(width == 0 ? 0 : static_cast<std::size_t>(before % static_cast<std::uint64_t>(width)));
        second.Feed(std::string_view(source).substr(cut), out);
        second.Finish(out);
        ASSERT_EQ(out, whole) << named.name << ", width " << width << ", cut at " << cut;
      }
    }
  }
}

}  // namespace
}  // namespace tarvisk
