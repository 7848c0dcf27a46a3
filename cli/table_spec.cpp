/*
 * Turns the --table arguments into one substitution table by applying them in order to a table
 * first filled with the Plain preset. Each step is tried as a preset name, then as a pattern, and
 * is otherwise read as a charset file. The steps share that one table, so a later step works on
 * what the earlier ones left. The first step that fails fills in the failure and ends the build.
 */
#include "cli/table_spec.h"

#include <array>
#include <string_view>

#include "cli/file_io.h"
#include "cli/platform_io.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk::cli {
namespace {

// The converter has no grid to show entries in.
const CellWriter kNoGrid = [](int, std::string_view) {};

constexpr std::string_view kPatternPrefix = "pattern:";

struct TableKeyword {
  std::string_view name;
  std::string_view description;
  void (*fill)(SubstitutionTable&);
};

// Both the lookup and the listing walk this array, so an entry added here is accepted by --table
// and shown among the presets at once.
constexpr std::array kKeywords = {
    TableKeyword{"plain", "every code to itself, code 0 to {0}",
                 [](SubstitutionTable& t) { FillPreset(PresetKind::Plain, t, kNoGrid); }},
    TableKeyword{"controls-to-spaces", "codes 1-31 to a space",
                 [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsToSpaces, t, kNoGrid); }},
    TableKeyword{"controls-to-spaces-keep-tab-crlf", "codes 1-31 but tab, LF, CR to a space",
                 [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsToSpacesKeepTabCrLf, t, kNoGrid); }},
    TableKeyword{"controls-removed-keep-tab-crlf", "codes 1-31 but tab, LF, CR removed",
                 [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsRemovedKeepTabCrLf, t, kNoGrid); }},
    TableKeyword{"phonetic", "small Latin letters to the Cyrillic capitals that sound alike (b to \xC1)",
                 [](SubstitutionTable& t) { FillFromPairs(false, t, kNoGrid); }},
    TableKeyword{"phonetic-lower", "the same in small letters (b to \xE1)",
                 [](SubstitutionTable& t) { FillFromPairs(true, t, kNoGrid); }},
};

// Call only once IsPattern holds: the prefix is cut off by length, unchecked, so "pattern:abc"
// leaves "abc".
bool ApplyPattern(const TableStep& step, bool utf8, SubstitutionTable& table, Failure& failure) {
  const std::string text = step.spec.substr(kPatternPrefix.size());
  std::optional<std::string> pattern = text;
  // The table works in Windows-1251 bytes, so Unicode text is converted first; otherwise the
  // argument's bytes are used as they came.
  if (utf8 || kCommandLineIsUnicode) pattern = Utf8ToCp1251(text);
  if (!pattern) {
    failure = {kExitUsage, Message("--table ", step.spec,
                                   ": the text holds a character that Windows-1251 does not have"
                                   " (or is not valid UTF-8)")};
    return false;
  }
  FillFromPattern(*pattern, table, kNoGrid);
  return true;
}

bool ApplyCharsetFile(const TableStep& step, SubstitutionTable& table, Failure& failure) {
  std::string bytes;
  if (const auto reason = ReadWholeFile(step.path, bytes, kCharsetFileLimit)) {
    // A word that names no file was most likely meant as a table name.
    const bool missing = !std::filesystem::exists(step.path);
    // The hint about table names is added only when the path does not exist; a file that is there
    // but cannot be read gets the reason alone.
    failure = {kExitInputOutput, Message("cannot read charset file '", DisplayName(step.path), "': ", *reason,
                                         missing ? " (nor is it a table name, see --help)" : "")};
    return false;
  }
  LoadCharsetFile(bytes, table, kNoGrid);
  return true;
}

// The match is exact and case-sensitive. The pointer leads into the constant array, so it stays
// valid for the whole run.
const TableKeyword* FindKeyword(const TableStep& step) {
  for (const TableKeyword& keyword : kKeywords) {
    if (step.spec == keyword.name) return &keyword;
  }
  return nullptr;
}

// Searching backwards from position 0 can match only at the very start, so "my-pattern:x" is no
// pattern, while a bare "pattern:" is one with empty text.
bool IsPattern(const TableStep& step) { return step.spec.rfind(kPatternPrefix, 0) == 0; }

bool ApplyStep(const TableStep& step, bool utf8, SubstitutionTable& table, Failure& failure) {
  if (const TableKeyword* keyword = FindKeyword(step)) {
    keyword->fill(table);
    return true;
  }
  if (IsPattern(step)) return ApplyPattern(step, utf8, table, failure);
  return ApplyCharsetFile(step, table, failure);
}

}  // namespace

std::vector<PresetName> PresetNames() {
  std::vector<PresetName> names;
  for (const TableKeyword& keyword : kKeywords) names.push_back({keyword.name, keyword.description});
  return names;
}

// Must keep to the same tests as ApplyStep, or the answer would differ from what BuildTable does
// with the step.
bool ReadsCharsetFile(const TableStep& step) { return FindKeyword(step) == nullptr && !IsPattern(step); }

std::optional<SubstitutionTable> BuildTable(const std::vector<TableStep>& steps, bool utf8,
                                            Failure& failure) {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, kNoGrid);
  for (const TableStep& step : steps) {
    // A half-built table is dropped here, never returned.
    if (!ApplyStep(step, utf8, table, failure)) return std::nullopt;
  }
  return table;
}

}  // namespace tarvisk::cli
