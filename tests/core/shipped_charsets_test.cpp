// The tables shipped in charsets/: each is a well-formed file of the program and fixes its examples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "shipped_cases.h"
#include "strings/byte_string.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"

namespace tarvisk {
namespace {

using testing::Bytes;
using testing::ShippedCase;

std::string FileBytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(TARVISK_CHARSETS_DIR) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SubstitutionTable Shipped(const std::string& name) {
  SubstitutionTable table;
  LoadCharsetFile(FileBytes(name), table, CellWriter{});
  return table;
}

class ShippedTable : public ::testing::TestWithParam<ShippedCase> {};

// Written back by the program's own writer, the loaded table gives the file byte for byte: the files
// follow the format exactly (256 lines in code order, CR LF, the [10] and [13] escapes).
TEST_P(ShippedTable, IsExactlyWhatTheProgramWouldSave) {
  const std::string file = FileBytes(GetParam().file);
  ASSERT_FALSE(file.empty()) << GetParam().file;
  EXPECT_EQ(WriteCharsetFile(Shipped(GetParam().file)), file);
}

TEST_P(ShippedTable, KeepsLineBreaksAndTheMarkerOfThePlainTable) {
  const SubstitutionTable table = Shipped(GetParam().file);
  EXPECT_EQ(table.entries[0], "{0}");
  EXPECT_EQ(table.entries['\r'], "\r");
  EXPECT_EQ(table.entries['\n'], "\n");
  EXPECT_EQ(table.entries[' '], " ");
}

TEST_P(ShippedTable, FixesItsSentence) {
  EXPECT_EQ(Decode(Bytes(GetParam().broken), Shipped(GetParam().file)), Bytes(GetParam().correct));
}

INSTANTIATE_TEST_SUITE_P(Sentence, ShippedTable, ::testing::ValuesIn(testing::kSentenceCases));
INSTANTIATE_TEST_SUITE_P(Pangram, ShippedTable, ::testing::ValuesIn(testing::kPangramCases));

// Russian letters in Windows-1251 order: А..Я, а..я, then Ё and ё.
std::string RussianLetters() {
  std::string letters;
  for (int code = 0xC0; code <= 0xFF; ++code) letters += static_cast<char>(code);
  return letters + "\xA8\xB8";
}

TEST(ShippedUtf8Table, ReadsEveryLetterButYoFromItsUtf8Bytes) {
  const SubstitutionTable table = Shipped("utf8-shown-as-cp1251.charset");
  const std::string letters = RussianLetters();
  for (char letter : letters.substr(0, 64)) {
    const std::string one(1, letter);
    EXPECT_EQ(Decode(Cp1251ToUtf8(one), table), one) << ByteCode(one);
  }
  // Ё is D0 81 and с is D1 81; ё is D1 91 and Б is D0 91: the lead byte that tells them apart is gone.
  EXPECT_EQ(Decode(Cp1251ToUtf8("\xA8"), table), "\xF1");
  EXPECT_EQ(Decode(Cp1251ToUtf8("\xB8"), table), "\xC1");
}

TEST(ShippedUtf8Table, LeadBytesVanishAndOtherBytesKeepTheirCode) {
  const SubstitutionTable table = Shipped("utf8-shown-as-cp1251.charset");
  for (int code = 1; code < kTableSize; ++code) {
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    if (code == 0xD0 || code == 0xD1) {
      EXPECT_EQ(entry, "") << code;
    } else if (code >= 0x80 && code <= 0xBF) {
      ASSERT_EQ(entry.size(), 1u) << code;  // a continuation byte: some Russian letter
      EXPECT_GE(static_cast<unsigned char>(entry[0]), 0xC0) << code;
    } else {
      EXPECT_EQ(entry, OneByteString(static_cast<unsigned>(code))) << code;
    }
  }
}

TEST(ShippedUtf8Table, ReadsTheSameForBothViews) {
  EXPECT_EQ(Shipped("utf8-shown-as-cp1251.charset").entries, Shipped("utf8-shown-as-cp866.charset").entries);
}

// KOI8-R seen as Windows-1251 and Windows-1251 seen as KOI8-R undo each other on every letter but Ё and
// ё: Windows-1251 puts them at A8 and B8, which KOI8-R shows as box drawing that Windows-1251 lacks, so
// a copy of such a screen has lost them.
TEST(ShippedKoi8Tables, UndoEachOtherOnEveryRussianLetterButYo) {
  const SubstitutionTable koi8 = Shipped("koi8r-shown-as-cp1251.charset");
  const SubstitutionTable reverse = Shipped("cp1251-shown-as-koi8r.charset");
  for (char letter : RussianLetters().substr(0, 64)) {
    const std::string one(1, letter);
    EXPECT_EQ(Decode(Decode(one, koi8), reverse), one) << ByteCode(one);
    EXPECT_EQ(Decode(Decode(one, reverse), koi8), one) << ByteCode(one);
  }
}

// Every Russian letter of the original code page is read somewhere. (A byte with no reading keeps its
// own code, so KOI8-R's box-drawing byte A8 still shows as Ё besides the real Ё at B3.)
TEST(ShippedSingleByteTables, ReachEveryRussianLetter) {
  const char* files[] = {"koi8r-shown-as-cp1251.charset", "cp1251-shown-as-koi8r.charset",
                         "cp866-shown-as-cp1251.charset", "iso8859-5-shown-as-cp1251.charset",
                         "maccyrillic-shown-as-cp1251.charset"};
  for (const char* file : files) {
    const SubstitutionTable table = Shipped(file);
    const bool fromCp1251 = std::string_view(file).starts_with("cp1251-");  // Ё, ё lost, see above
    for (char letter : RussianLetters().substr(0, fromCp1251 ? 64 : 66)) {
      int reaching = 0;
      for (const std::string& entry : table.entries) reaching += entry == std::string(1, letter);
      EXPECT_GE(reaching, 1) << file << " letter " << ByteCode(std::string(1, letter));
    }
  }
}

TEST(ShippedKeyboardTable, TurnsEveryLatinLetterIntoARussianOne) {
  const SubstitutionTable table = Shipped("jcuken-typed-as-qwerty.charset");
  for (int code = 'A'; code <= 'z'; ++code) {
    if (code > 'Z' && code < 'a') continue;
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    ASSERT_EQ(entry.size(), 1u) << code;
    EXPECT_GE(static_cast<unsigned char>(entry[0]), 0xC0) << code;
    EXPECT_EQ(UpperByte(static_cast<unsigned char>(entry[0])),
              static_cast<unsigned char>(table.entries[static_cast<std::size_t>(code & ~0x20)][0]))
        << "the shifted key gives the capital, " << code;
  }
}

}  // namespace
}  // namespace tarvisk
