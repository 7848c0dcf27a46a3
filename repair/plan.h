// A repair as data: an ordered list of steps from a small closed set, with one text form that parses
// back exactly ("utf8,cp866,utf8") and words for each step in English and Russian. The guess answers
// with a plan, the converter takes one with --plan, and stages.h builds the conversion from one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "strings/code_pages.h"

namespace tarvisk {

enum class StepKind {
  Utf8,      // read the bytes as UTF-8 into characters
  CodePage,  // turn the characters back into the bytes of the code page they were shown in
  Table,     // pass the bytes (Windows-1251) through a table
  Words,     // retype the words typed with the Latin layout on among text that reads right, through a
             // table of that layout (its words only: code, paths and English stay)
};

struct RepairStep {
  StepKind kind = StepKind::Utf8;
  CodePage page = CodePage::Cp1251;  // for CodePage
  std::string table;                 // for Table and Words: a shipped table's name or a .charset file
  friend bool operator==(const RepairStep&, const RepairStep&) = default;
};

// The plan starts on the input's bytes, taken as Windows-1251 until a step reads them as UTF-8.
// Characters left at its end are carried into Windows-1251 (what the code page lacks becomes '?'),
// and so are characters before a table. The empty plan takes the bytes as they are.
struct RepairPlan {
  std::vector<RepairStep> steps;
  friend bool operator==(const RepairPlan&, const RepairPlan&) = default;
};

// What the empty plan is written as.
constexpr std::string_view kNoRepairText = "none";

// The plan's text form: its steps' names joined by commas ("utf8,cp866,utf8",
// "utf8,table:koi8r-shown-as-cp1251", "words:jcuken-typed-as-qwerty"), or "none".
std::string PlanText(const RepairPlan& plan);

// The plan a text form stands for; nothing, with the reason in `error`, when it is not one. A step
// is taken in every spelling of its character set's name ("UTF-8", "IBM866", "koi8-r"), but only in
// the order PlanText writes, so that every plan has one text: a code page step comes after a UTF-8
// reading, a UTF-8 reading never right after another, and Windows-1251 only before a further
// UTF-8 reading (everywhere else the characters are carried into it anyway).
std::optional<RepairPlan> ParsePlan(std::string_view text, std::string* error = nullptr);

// A code page step in words. Its name in a plan's text ("cp866"), and the other spellings taken for
// it, are the character set's names (strings/encoding_names.h).
struct CodePageName {
  CodePage page;
  std::string_view english;  // "CP866 (DOS console)"
  std::string_view russian;  // UTF-8: "CP866 (консоль DOS)"
};
std::span<const CodePageName> CodePageNames();
std::string_view CodePageTextName(CodePage page);

enum class Language { English, Russian };

// A step in words, "read as UTF-8", "back into KOI8-R bytes", "through the table koi8r-shown-as-cp1251";
// the Russian words in UTF-8.
std::string StepInWords(const RepairStep& step, Language language);
// Every step, joined: "read as UTF-8, then back into CP866 bytes, then read as UTF-8"; "as it is".
std::string PlanInWords(const RepairPlan& plan, Language language);

// How many times the plan reads UTF-8.
int Utf8Readings(const RepairPlan& plan);
// The steps that change the text: code pages and tables. Reading a UTF-8 file as UTF-8 changes nothing.
int RepairsIn(const RepairPlan& plan);
// The plan reads its input as UTF-8 first: the result goes out as UTF-8 unless told otherwise.
bool ReadsUtf8First(const RepairPlan& plan);
// The names of the tables its table and words steps use, in order.
std::vector<std::string> TablesOf(const RepairPlan& plan);

// Steps to make plans of.
RepairStep Utf8Step();
RepairStep CodePageStep(CodePage page);
RepairStep TableStep(std::string table);
RepairStep WordsStep(std::string table);

}  // namespace tarvisk
