// The guess on a corpus of texts of many kinds, each in every broken form and in its clean forms:
// tests/data/guess/ (see the README there). Every miss prints the text, what was expected and what
// was chosen; every run prints the figures per kind of text and per form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "detect/guess.h"
#include "repair/stages.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

const std::filesystem::path kCorpus = TARVISK_GUESS_CORPUS_DIR;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Split(std::string_view whole, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t end; (end = whole.find(separator)) != std::string_view::npos;) {
    parts.emplace_back(whole.substr(0, end));
    whole.remove_prefix(end + separator.size());
  }
  return parts;
}

struct Text {
  std::string kind;  // "prose", "code", ...: the header's word before the colon
  std::string name;
  std::string utf8;  // as it should read
};

// The texts of a texts file, each after a line "=== kind: name", as the corpus script reads them.
std::vector<Text> Texts(const std::string& file) {
  std::vector<Text> texts;
  std::istringstream in(ReadBytes(kCorpus / file));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== ", 0) == 0) {
      const std::size_t colon = line.find(':');
      texts.push_back({line.substr(4, colon - 4), line.substr(colon + 2), {}});
    } else if (!texts.empty()) {
      texts.back().utf8 += (texts.back().utf8.empty() ? "" : "\n") + line;
    }
  }
  for (Text& text : texts) {
    while (!text.utf8.empty() && text.utf8.back() == '\n') text.utf8.pop_back();
  }
  return texts;
}

SubstitutionTable Plain() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, CellWriter{});
  return table;
}

std::vector<CandidateTable> ShippedTables() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TARVISK_CHARSETS_DIR)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<CandidateTable> tables;
  for (const auto& file : files) {
    SubstitutionTable table = Plain();
    LoadCharsetFile(ReadBytes(file), table, CellWriter{});
    AddCandidate(tables, file.stem().string(), std::move(table));
  }
  return tables;
}

struct Form {
  const char* file;   // under broken/
  const char* texts;  // the texts file it was made from
  const char* plan;   // the plan that repairs it ("none" for a clean form)
};

constexpr Form kForms[] = {
    {"koi8r-shown-as-cp1251", "russian.txt", "table:koi8r-shown-as-cp1251"},
    {"cp1251-shown-as-koi8r", "russian.txt", "table:cp1251-shown-as-koi8r"},
    {"cp866-shown-as-cp1251", "russian.txt", "table:cp866-shown-as-cp1251"},
    {"iso8859-5-shown-as-cp1251", "russian.txt", "table:iso8859-5-shown-as-cp1251"},
    {"maccyrillic-shown-as-cp1251", "russian.txt", "table:maccyrillic-shown-as-cp1251"},
    // The same bytes as a UTF-8 file of the right text: reading it as UTF-8 is as right.
    {"utf8-shown-as-cp1251", "russian.txt", "table:utf8-shown-as-cp1251"},
    {"utf8-shown-as-cp1251-lost-98", "russian.txt", "table:utf8-shown-as-cp1251"},
    {"utf8-shown-as-cp1251-copied-from-page", "russian.txt", "table:utf8-shown-as-cp1251"},
    {"typed-as-qwerty", "russian.txt", "table:jcuken-typed-as-qwerty"},
    {"half-typed-as-qwerty", "russian.txt", "table:jcuken-typed-as-qwerty"},
    {"utf8-file-koi8r-shown-as-cp1251", "russian.txt", "utf8,table:koi8r-shown-as-cp1251"},
    {"utf8-file-cp866-shown-as-cp1251", "russian.txt", "utf8,table:cp866-shown-as-cp1251"},
    {"utf8-file-iso8859-5-shown-as-cp1251", "russian.txt", "utf8,table:iso8859-5-shown-as-cp1251"},
    {"utf8-file-maccyrillic-shown-as-cp1251", "russian.txt", "utf8,table:maccyrillic-shown-as-cp1251"},
    // What the terminal showed, turned back into its bytes: exact, where the table loses box drawing.
    {"utf8-file-cp1251-shown-as-koi8r", "russian.txt", "utf8,koi8r"},
    {"utf8-file-utf8-shown-as-cp1251", "russian.txt", "utf8,cp1251,utf8"},
    {"utf8-file-half-typed-as-qwerty", "russian.txt", "utf8,table:jcuken-typed-as-qwerty"},
    {"clean-cp1251", "russian.txt", "none"},
    {"clean-utf8", "russian.txt", "utf8"},
    {"clean-english", "english.txt", "none"},
    // ASCII is no sign of UTF-8: those texts read right as they are, which gives the same text.
    {"clean-english-utf8", "english.txt", "utf8"},
    // Shown in one code page or another and saved as UTF-8.
    {"utf8-file-utf8-shown-as-cp866", "russian.txt", "utf8,cp866,utf8"},
    {"utf8-file-cp1251-shown-as-cp866", "russian.txt", "utf8,cp866"},
    {"utf8-file-utf8-shown-as-koi8r", "russian.txt", "utf8,koi8r,utf8"},
    {"utf8-file-utf8-shown-as-cp1252", "russian.txt", "utf8,cp1252,utf8"},
    {"utf8-file-utf8-shown-as-latin1", "russian.txt", "utf8,latin1,utf8"},
    {"utf8-file-cp1251-shown-as-cp1252", "russian.txt", "utf8,cp1252"},
    {"utf8-file-cp1251-shown-as-latin1", "russian.txt", "utf8,latin1"},
    {"utf8-file-koi8r-shown-as-latin1", "russian.txt", "utf8,latin1,table:koi8r-shown-as-cp1251"},
    {"utf8-file-utf8-saved-three-times", "russian.txt", "utf8,cp1251,utf8,cp1251,utf8"},
    // Message catalogs of Debian packages, in Russian.
    {"catalogs-ru-koi8r-shown-as-cp1251", "catalogs-ru.txt", "table:koi8r-shown-as-cp1251"},
    {"catalogs-ru-cp866-shown-as-cp1251", "catalogs-ru.txt", "table:cp866-shown-as-cp1251"},
    {"catalogs-ru-utf8-shown-as-cp1251", "catalogs-ru.txt", "table:utf8-shown-as-cp1251"},
    {"catalogs-ru-utf8-file-koi8r-shown-as-cp1251", "catalogs-ru.txt", "utf8,table:koi8r-shown-as-cp1251"},
    {"catalogs-ru-utf8-file-utf8-shown-as-cp1251", "catalogs-ru.txt", "utf8,cp1251,utf8"},
    {"catalogs-ru-utf8-file-utf8-shown-as-cp866", "catalogs-ru.txt", "utf8,cp866,utf8"},
    {"catalogs-ru-utf8-file-cp1251-shown-as-cp866", "catalogs-ru.txt", "utf8,cp866"},
    {"catalogs-ru-utf8-file-utf8-shown-as-koi8r", "catalogs-ru.txt", "utf8,koi8r,utf8"},
    {"catalogs-ru-utf8-file-utf8-shown-as-cp1252", "catalogs-ru.txt", "utf8,cp1252,utf8"},
    {"catalogs-ru-utf8-file-utf8-shown-as-latin1", "catalogs-ru.txt", "utf8,latin1,utf8"},
    {"catalogs-ru-utf8-file-cp1251-shown-as-cp1252", "catalogs-ru.txt", "utf8,cp1252"},
    {"catalogs-ru-utf8-file-cp1251-shown-as-latin1", "catalogs-ru.txt", "utf8,latin1"},
    {"catalogs-ru-utf8-file-koi8r-shown-as-latin1", "catalogs-ru.txt", "utf8,latin1,table:koi8r-shown-as-cp1251"},
    {"catalogs-ru-utf8-file-utf8-saved-three-times", "catalogs-ru.txt", "utf8,cp1251,utf8,cp1251,utf8"},
    {"catalogs-ru-clean-cp1251", "catalogs-ru.txt", "none"},
    {"catalogs-ru-clean-utf8", "catalogs-ru.txt", "utf8"},
    // The same in Ukrainian, and KOI8-U: counted apart (below), because the scorer does not yet take
    // і, ї, є and ґ for letters.
    {"catalogs-uk-koi8u-shown-as-cp1251", "catalogs-uk.txt", "table:koi8u-shown-as-cp1251"},
    {"catalogs-uk-utf8-file-koi8u-shown-as-cp1251", "catalogs-uk.txt", "utf8,table:koi8u-shown-as-cp1251"},
    {"catalogs-uk-utf8-file-utf8-shown-as-koi8u", "catalogs-uk.txt", "utf8,koi8u,utf8"},
    {"catalogs-uk-utf8-file-utf8-shown-as-cp1251", "catalogs-uk.txt", "utf8,cp1251,utf8"},
    {"catalogs-uk-utf8-file-utf8-shown-as-cp866", "catalogs-uk.txt", "utf8,cp866,utf8"},
    {"catalogs-uk-clean-cp1251", "catalogs-uk.txt", "none"},
    {"catalogs-uk-clean-utf8", "catalogs-uk.txt", "utf8"},
};

std::string Named(const Guess& guess, std::size_t index) {
  const GuessCandidate& candidate = guess.candidates[index];
  return PlanText(candidate.plan) + " (gain " + std::to_string(candidate.gain) + ", " +
         std::string(ConfidenceInWords(candidate.confidence)) + "): " + Cp1251ToUtf8(candidate.preview);
}

struct Tally {
  int right = 0;
  int all = 0;
};

// What a plan makes of a whole text, its tables found among the shipped ones by their plan names.
std::string Applied(const RepairPlan& plan, const std::vector<CandidateTable>& tables, std::string_view bytes) {
  std::vector<SubstitutionTable> used;
  for (const std::string& name : TablesOf(plan)) {
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const CandidateTable& t) {
      return t.name.find(name) != std::string::npos;
    });
    used.push_back(found->table);
  }
  return ApplyPlan(plan, used, bytes);
}

bool IsUkrainian(const Form& form) { return std::string_view(form.texts) == "catalogs-uk.txt"; }

TEST(GuessCorpus, NamesTheRepairOfBrokenTextAndLeavesCleanTextAlone) {
  const std::vector<CandidateTable> tables = ShippedTables();
  std::map<std::string, Tally> byForm, byKind;
  Tally broken, clean, ukrainian;
  for (const Form& form : kForms) {
    const std::vector<Text> texts = Texts(form.texts);
    const std::vector<std::string> cases =
        Split(ReadBytes(kCorpus / "broken" / (std::string(form.file) + ".txt")), "\f\n");
    ASSERT_EQ(cases.size(), texts.size()) << form.file;
    const bool isClean = std::string_view(form.plan) == "none" || std::string_view(form.plan) == "utf8";
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].empty()) continue;  // a form not made of this kind of text
      const std::vector<TextReading> readings = ChainReadings(cases[i]);
      const Guess guess = GuessRepair(readings, tables);
      const GuessCandidate& chosen = guess.candidates.front();
      const std::string repaired = chosen.table == kNoTable
                                       ? readings[chosen.reading].cp1251
                                       : Decode(readings[chosen.reading].cp1251, tables[chosen.table].table);
      // Right: the plan expected, or one that makes the same text, or the text itself.
      const std::string expected = Applied(*ParsePlan(form.plan), tables, cases[i]);
      const bool right = (PlanText(chosen.plan) == form.plan && guess.readsRight == isClean) ||
                         (guess.readsRight == isClean && repaired == expected) ||
                         repaired == Utf8ToCp1251Lossy(texts[i].utf8);
      if (!right)
        std::cout << "MISS " << form.file << " / " << texts[i].kind << ": " << texts[i].name
                  << "\n  text:     " << (readings.size() > 1 ? cases[i] : Cp1251ToUtf8(cases[i]))
                  << "\n  expected: " << form.plan << "\n  chosen:   " << Named(guess, 0)
                  << "\n  next:     " << (guess.candidates.size() > 1 ? Named(guess, 1) : "") << "\n";
      Tally& whole = IsUkrainian(form) ? ukrainian : isClean ? clean : broken;
      for (Tally* tally : {&byForm[form.file], &byKind[(isClean ? "clean " : "broken ") + texts[i].kind], &whole}) {
        tally->right += right ? 1 : 0;
        ++tally->all;
      }
    }
  }
  std::cout << "right first, per form:\n";
  for (const auto& [name, tally] : byForm) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  std::cout << "per kind of text:\n";
  for (const auto& [name, tally] : byKind) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  std::cout << "broken: " << broken.right << "/" << broken.all << ", clean: " << clean.right << "/" << clean.all
            << ", Ukrainian (not judged yet): " << ukrainian.right << "/" << ukrainian.all << "\n";
  // Some texts no byte table can repair without breaking them more (a Windows path typed with the
  // wrong layout on): the figures, not each text, are what must hold.
  EXPECT_GE(broken.right, broken.all * 98 / 100) << "broken texts repaired right";
  EXPECT_GE(clean.right, clean.all * 98 / 100) << "clean texts left alone";
}

}  // namespace
}  // namespace tarvisk
