// Words typed with the Latin layout on among text that reads right, repaired one by one.
#include "detect/layout_words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const SubstitutionTable& Layout() {
  static const SubstitutionTable table = [] {
    SubstitutionTable made;
    FillPreset(PresetKind::Plain, made, CellWriter{});
    LoadCharsetFile(ReadBytes(std::filesystem::path(TARVISK_CHARSETS_DIR) / "jcuken-typed-as-qwerty.charset"), made,
                    CellWriter{});
    return made;
  }();
  return table;
}

std::string Repaired(const std::string& utf8) {
  return Cp1251ToUtf8(RepairLayoutWords(Utf8ToCp1251Lossy(utf8), Layout()).text);
}

struct Case {
  const char* typed;
  const char* meant;
};

TEST(LayoutWords, RepairsTheWordsTypedWithTheLatinLayoutOnAndOnlyThem) {
  const Case cases[] = {
      {"print('jib,rf')", "print('ошибка')"},
      {"Jib,rf (Ошибка)", "Ошибка (Ошибка)"},
      {"Привет, rfr ltkf? Всё хорошо.", "Привет, как дела, Всё хорошо."},
      {"Отчёт лежит в gfgrt на сервере", "Отчёт лежит в папке на сервере"},
      {"alert(\"Cjj,otybt jnghfdktyj\");", "alert(\"Сообщение отправлено\");"},
      {"Где ты был всю yjxm&", "Где ты был всю ночь?"},
      {"Ghbdtn vbh/", "Привет мир."},
  };
  for (const Case& c : cases) EXPECT_EQ(Repaired(c.typed), c.meant) << c.typed;
}

TEST(LayoutWords, LeavesCodePathsUrlsIdentifiersAndEnglishAlone) {
  for (const char* text : {
           "See https://example.com/ghbdtn?q=ntrcn for details",
           "C:\\Users\\Public\\Documents\\report_2023.xlsx",
           "git commit -m 'fix' --amend",
           "user_name = getValue(config, \"timeout\")",
           "Сегодня слушаю The Beatles, особенно Abbey Road",
           "mail me at ivan.petrov@example.ru",
           "int main(void) { return 0; }",
           "Hello, world! This is plain English text.",
       }) {
    const LayoutWordsRepair repair = RepairLayoutWords(Utf8ToCp1251Lossy(text), Layout());
    EXPECT_EQ(repair.words, 0u) << text << " -> " << Cp1251ToUtf8(repair.text);
  }
}

// The clean texts of the guess corpus, Russian, English, code and the other Cyrillic languages among
// them, have no word to repair.
TEST(LayoutWords, FindsNothingToRepairInTheCleanTextsOfTheCorpus) {
  for (const char* file : {"russian.txt", "english.txt", "cyrillic.txt"}) {
    std::istringstream in(ReadBytes(std::filesystem::path(TARVISK_GUESS_CORPUS_DIR) / file));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("=== ", 0) == 0) continue;
      const LayoutWordsRepair repair = RepairLayoutWords(Utf8ToCp1251Lossy(line), Layout());
      EXPECT_EQ(repair.words, 0u) << file << ": " << line << "\n -> " << Cp1251ToUtf8(repair.text);
    }
  }
}

}  // namespace
}  // namespace tarvisk
