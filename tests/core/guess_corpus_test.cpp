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
#include "detect/layout_words.h"
#include "detect/parts.h"
#include "repair/stages.h"
#include "strings/cp1251.h"
#include "tests/core/corpus_files.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

using testing::ReadBytes;
using testing::Split;

const std::filesystem::path kCorpus = TARVISK_GUESS_CORPUS_DIR;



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
  // Right only when the answer gives the very text: letters that Russian lacks must come back too.
  bool exact = false;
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
    // Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian, in the code pages that hold them.
    {"cyrillic-koi8r-shown-as-cp1251", "cyrillic.txt", "table:koi8r-shown-as-cp1251", true},
    {"cyrillic-koi8u-shown-as-cp1251", "cyrillic.txt", "table:koi8u-shown-as-cp1251", true},
    {"cyrillic-cp866-shown-as-cp1251", "cyrillic.txt", "table:cp866-shown-as-cp1251", true},
    {"cyrillic-iso8859-5-shown-as-cp1251", "cyrillic.txt", "table:iso8859-5-shown-as-cp1251", true},
    {"cyrillic-maccyrillic-shown-as-cp1251", "cyrillic.txt", "table:maccyrillic-shown-as-cp1251", true},
    {"cyrillic-utf8-file-iso8859-5-shown-as-cp1251", "cyrillic.txt", "utf8,table:iso8859-5-shown-as-cp1251", true},
    {"cyrillic-utf8-file-utf8-shown-as-cp1251", "cyrillic.txt", "utf8,cp1251,utf8", true},
    {"cyrillic-clean-cp1251", "cyrillic.txt", "none"},
    {"cyrillic-clean-utf8", "cyrillic.txt", "utf8"},
    // One word typed with the wrong layout among text that reads right: only that word retyped.
    {"one-word-typed-as-qwerty", "russian.txt", "words:jcuken-typed-as-qwerty", true},
    // Ukrainian message catalogs, KOI8-U among their forms.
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

// What an answer makes of its reading: through its table, or with its words retyped.
std::string Repaired(const GuessCandidate& chosen, const std::vector<TextReading>& readings,
                     const std::vector<CandidateTable>& tables) {
  const std::string& read = readings[chosen.reading].cp1251;
  if (!chosen.plan.steps.empty() && chosen.plan.steps.back().kind == StepKind::Words) {
    const auto layout = std::find_if(tables.begin(), tables.end(),
                                     [&](const CandidateTable& t) { return t.stepName == chosen.plan.steps.back().table; });
    return RepairLayoutWords(read, layout->table).text;
  }
  return chosen.table == kNoTable ? read : Decode(read, tables[chosen.table].table);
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
  std::map<std::string, Tally> byForm, byKind, byConfidence;
  Tally broken, clean, ukrainian, words;
  int wrongButCertain = 0;
  for (const Form& form : kForms) {
    const std::vector<Text> texts = Texts(form.texts);
    const std::vector<std::string> cases =
        Split(ReadBytes(kCorpus / "broken" / (std::string(form.file) + ".txt")), "\f\n");
    ASSERT_EQ(cases.size(), texts.size()) << form.file;
    const bool isClean = std::string_view(form.plan) == "none" || std::string_view(form.plan) == "utf8";
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].empty()) continue;  // a form not made of this kind of text
      const std::vector<TextReading> readings = ChainReadings(cases[i]);
      Guess guess = GuessRepair(readings, tables);
      OfferLayoutWords(guess, readings, tables);  // as the converter does
      CapByParts(guess, cases[i], tables);
      const GuessCandidate& chosen = guess.candidates.front();
      const std::string repaired = Repaired(chosen, readings, tables);
      const bool sameText = repaired == Utf8ToCp1251Lossy(texts[i].utf8);
      // Right: the plan expected, or one that makes the same text, or the text itself.
      const bool exactPlan = std::string_view(form.plan).starts_with("words:");
      const std::string expected = exactPlan ? std::string() : Applied(*ParsePlan(form.plan), tables, cases[i]);
      const bool right = form.exact ? sameText && guess.readsRight == isClean
                                    : (PlanText(chosen.plan) == form.plan && guess.readsRight == isClean) ||
                                          (guess.readsRight == isClean && repaired == expected) || sameText;
      if (!right)
        std::cout << "MISS " << form.file << " / " << texts[i].kind << ": " << texts[i].name
                  << "\n  text:     " << (readings.size() > 1 ? cases[i] : Cp1251ToUtf8(cases[i]))
                  << "\n  expected: " << form.plan << "\n  chosen:   " << Named(guess, 0)
                  << "\n  made:     " << Cp1251ToUtf8(repaired).substr(0, 400)
                  << "\n  next:     " << (guess.candidates.size() > 1 ? Named(guess, 1) : "") << "\n";
      const std::string confidence(ConfidenceInWords(chosen.confidence));
      if (!right && chosen.confidence == Confidence::AlmostCertain) {
        ++wrongButCertain;
        std::cout << "WRONG BUT ALMOST CERTAIN: " << form.file << " / " << texts[i].name << "\n";
      }
      // One word typed wrong is a form of its own, weighed apart: the guess often names the layout
      // table over the whole text for it, which is not the very text.
      Tally& whole = exactPlan ? words : IsUkrainian(form) ? ukrainian : isClean ? clean : broken;
      for (Tally* tally : {&byConfidence[confidence], &byForm[form.file],
                           &byKind[(isClean ? "clean " : "broken ") + texts[i].kind], &whole}) {
        tally->right += right ? 1 : 0;
        ++tally->all;
      }
    }
  }
  std::cout << "right first, per form:\n";
  for (const auto& [name, tally] : byForm) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  std::cout << "per kind of text:\n";
  for (const auto& [name, tally] : byKind) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  std::cout << "right per confidence word:\n";
  for (const auto& [name, tally] : byConfidence) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  std::cout << "broken: " << broken.right << "/" << broken.all << ", clean: " << clean.right << "/" << clean.all
            << ", Ukrainian catalogs: " << ukrainian.right << "/" << ukrainian.all << "\n";
  // Some texts no byte table can repair without breaking them more (a Windows path typed with the
  // wrong layout on): the figures, not each text, are what must hold.
  EXPECT_GE(broken.right, broken.all * 98 / 100) << "broken texts repaired right";
  EXPECT_GE(clean.right, clean.all * 98 / 100) << "clean texts left alone";
  EXPECT_GE(ukrainian.right, ukrainian.all * 98 / 100) << "Ukrainian catalog texts right";
  std::cout << "one word typed wrong, the very text: " << words.right << "/" << words.all << "\n";
  EXPECT_GE(words.right, words.all * 70 / 100) << "one word typed wrong repaired into the very text";
  EXPECT_EQ(wrongButCertain, 0) << "answers called almost certain that are wrong";
}

// What the guess's answer makes of the text.
std::string Answered(const std::string& bytes, const std::vector<CandidateTable>& tables) {
  const std::vector<TextReading> readings = StandardReadings(bytes);
  Guess guess = GuessRepair(readings, tables);
  OfferLayoutWords(guess, readings, tables);
  return Repaired(guess.candidates.front(), readings, tables);
}

// Text broken in parts (tests/data/guess/broken/parts-*.txt, what each should read as beside it):
// repaired into the very text, part by part where no one answer does it. Where the text reads right,
// or one answer repairs it, a repair in parts is offered only if it gives the right text too.
TEST(GuessCorpus, RepairsTextBrokenInPartsPartByPart) {
  const std::vector<CandidateTable> tables = ShippedTables();
  Tally parts;
  std::map<std::string, Tally> byConfidence;  // of the repairs in parts offered
  for (const char* form : {"parts-koi8r-lines", "parts-utf8-twice-lines", "parts-quoted-mail", "parts-two-files"}) {
    const std::vector<std::string> cases = Split(ReadBytes(kCorpus / "broken" / (std::string(form) + ".txt")), "\f\n");
    const std::vector<std::string> expected =
        Split(ReadBytes(kCorpus / "broken" / (std::string(form) + ".expected.txt")), "\f\n");
    ASSERT_EQ(cases.size(), expected.size()) << form;
    Tally tally;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].empty()) continue;
      const PartsRepair repair = RepairInParts(cases[i], tables);
      const std::string made = repair.worthIt ? repair.text : Answered(cases[i], tables);
      {  // the converter's answer for the whole text is never wrong and almost certain
        const std::vector<TextReading> readings = ChainReadings(cases[i]);
        Guess whole = GuessRepair(readings, tables);
        OfferLayoutWords(whole, readings, tables);
        CapByParts(whole, cases[i], tables);
        const bool wholeRight = Repaired(whole.candidates.front(), readings, tables) == expected[i];
        EXPECT_FALSE(!wholeRight && whole.candidates.front().confidence == Confidence::AlmostCertain)
            << form << ": one answer for the whole text, wrong, called almost certain:\n" << Cp1251ToUtf8(expected[i]);
      }
      const bool right = made == expected[i];
      if (repair.worthIt) {
        Tally& offered = byConfidence[std::string(ConfidenceInWords(repair.confidence))];
        offered.right += repair.text == expected[i] ? 1 : 0;
        ++offered.all;
      }
      if (!right) {
        std::cout << "MISS " << form << " (" << repair.parts.size() << " parts, gain " << repair.gain
                  << (repair.worthIt ? ", offered" : ", not offered") << "):\n  made: " << Cp1251ToUtf8(made)
                  << "\n  want: " << Cp1251ToUtf8(expected[i]) << "\n";
      }
      tally.right += right ? 1 : 0;
      ++tally.all;
    }
    std::cout << form << ": " << tally.right << "/" << tally.all << "\n";
    parts.right += tally.right;
    parts.all += tally.all;
  }
  std::cout << "repairs in parts offered, right per confidence word:\n";
  for (const auto& [name, tally] : byConfidence) std::cout << "  " << name << ": " << tally.right << "/" << tally.all << "\n";
  EXPECT_GE(parts.right, parts.all * 98 / 100) << "texts broken in parts repaired right";
  Tally alone;
  for (const Form& form : kForms) {
    const std::vector<Text> texts = Texts(form.texts);
    const std::vector<std::string> cases = Split(ReadBytes(kCorpus / "broken" / (std::string(form.file) + ".txt")), "\f\n");
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].empty()) continue;
      const PartsRepair repair = RepairInParts(cases[i], tables);
      const bool wrongOffer = repair.worthIt && repair.text != Utf8ToCp1251Lossy(texts[i].utf8);
      if (wrongOffer) std::cout << "WRONG IN PARTS " << form.file << " (" << ConfidenceInWords(repair.confidence) << "): " << Cp1251ToUtf8(repair.text).substr(0, 200) << "\n";
      alone.right += wrongOffer ? 0 : 1;
      EXPECT_FALSE(wrongOffer && repair.confidence == Confidence::AlmostCertain) << form.file << ": " << texts[i].name;
      ++alone.all;
    }
  }
  std::cout << "no wrong repair in parts offered where one answer or none does: " << alone.right << "/" << alone.all
            << "\n";
  EXPECT_GE(alone.right, alone.all * 99 / 100);
}

}  // namespace
}  // namespace tarvisk
