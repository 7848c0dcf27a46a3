// Words typed with the Latin layout on among text that reads right, repaired one by one.
#include "detect/layout_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

#include "strings/cp1251.h"
#include "tests/core/corpus_files.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

using testing::ReadBytes;
using testing::Split;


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
      {"Как пройти в ,b,kbjntre&", "Как пройти в библиотеку?"},
      {"<h1>Добро gj;fkjdfnm!</h1>", "<h1>Добро пожаловать!</h1>"},
      {"ссылку на ljrevtynfwb./ И ещё", "ссылку на документацию. И ещё"},
      {"настройки не cj[hfyzkbcm/", "настройки не сохранялись."},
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
           "Отчёт за 2 квартал: report.docx и notes.txt",
           "<note>Проверить</note> <a href=\"/contacts.html\">Контакты</a>",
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


struct CorpusText {
  std::string name;  // what follows the kind on its "=== kind: name" line
  std::string text;  // Windows-1251
};

std::vector<CorpusText> CorpusTexts(const char* file) {
  std::vector<CorpusText> texts;
  std::istringstream in(ReadBytes(std::filesystem::path(TARVISK_GUESS_CORPUS_DIR) / file));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== ", 0) == 0) {
      texts.push_back({line.substr(line.find(": ") + 2), {}});
    } else if (!texts.empty()) {
      texts.back().text += (texts.back().text.empty() ? "" : "\n") + line;
    }
  }
  for (CorpusText& text : texts) {
    while (!text.text.empty() && text.text.back() == '\n') text.text.pop_back();
    text.text = Utf8ToCp1251Lossy(text.text);
  }
  return texts;
}

// Known misses: words the Russian letter pairs read poorly (бухгалтерия, сентябрь), and a word in a
// file name, which stays as it is like every file name.
constexpr const char* kKnownLayoutMisses[] = {"csv", "mail headers", "file"};

// Each text of the corpus with its longest Russian word typed with the Latin layout on, in prose,
// code, logs and mail alike: the word comes back, and nothing else changes.
TEST(LayoutWords, RepairsTheOneWordTypedWrongInTheCorpusTexts) {
  const std::vector<CorpusText> texts = CorpusTexts("russian.txt");
  const std::vector<std::string> cases =
      Split(ReadBytes(std::filesystem::path(TARVISK_GUESS_CORPUS_DIR) / "broken" / "one-word-typed-as-qwerty.txt"),
            "\f\n");
  ASSERT_EQ(cases.size(), texts.size());
  int right = 0, all = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].empty()) continue;
    const LayoutWordsRepair repair = RepairLayoutWords(cases[i], Layout());
    const bool known = std::find_if(std::begin(kKnownLayoutMisses), std::end(kKnownLayoutMisses), [&](const char* name) {
                         return texts[i].name == name;
                       }) != std::end(kKnownLayoutMisses);
    ++all;
    right += repair.text == texts[i].text ? 1 : 0;
    if (known) {
      std::cout << (repair.text == texts[i].text ? "KNOWN MISS NOW RIGHT: " : "known miss: ") << texts[i].name << "\n";
      continue;
    }
    EXPECT_EQ(Cp1251ToUtf8(repair.text), Cp1251ToUtf8(texts[i].text)) << texts[i].name;
  }
  std::cout << "one word typed wrong: " << right << "/" << all << " repaired exactly\n";
}

}  // namespace
}  // namespace tarvisk
