#include "cli/guess_answer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/platform_io.h"
#include "strings/byte_string.h"

namespace tarvisk::cli {
namespace {

constexpr std::size_t kShownTables = 3;

bool IsUtf8Reading(const TextReading& reading) { return Utf8Decodings(reading.kind) > 0; }

// "koi8r-shown-as-cp1251", "UTF-8 file, then koi8r-shown-as-cp1251", "as it is", "UTF-8 file as it is",
// "UTF-8 file decoded twice, then ...".
std::string CandidateName(const GuessCandidate& candidate, std::span<const TextReading> readings,
                          const Candidates& candidates) {
  const ReadingKind kind = readings[candidate.reading].kind;
  const std::string file = kind == ReadingKind::Utf8Twice ? "UTF-8 file decoded twice" : "UTF-8 file";
  if (kind == ReadingKind::Utf8Twice && candidate.table == kNoTable) return file;
  if (candidate.table == kNoTable) return Utf8Decodings(kind) > 0 ? file + " as it is" : "as it is";
  const std::string& table = candidates.tables[candidate.table].name;
  return Utf8Decodings(kind) > 0 ? file + ", then " + table : table;
}

std::string_view ReadingName(ReadingKind kind) {
  switch (Utf8Decodings(kind)) {
    case 0: return "cp1251";
    case 1: return "utf8";
    default: return "utf8-twice";
  }
}

std::string GainText(double gain) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%+.0f bits", gain);
  return text.data();
}

// A name on one line: a line end in it would start a line of its own.
std::string OnOneLine(std::string_view name) {
  std::string line(name);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
  return line;
}

// A field of a tab-separated line, with tab, line ends and backslash escaped.
std::string Field(std::string_view text) {
  std::string field;
  for (const char c : text) {
    switch (c) {
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      case '\\': field += "\\\\"; break;
      default: field += c;
    }
  }
  return field;
}

std::string ConfidenceField(Confidence confidence) {
  std::string words(ConfidenceInWords(confidence));
  std::replace(words.begin(), words.end(), ' ', '-');
  return words;
}

}  // namespace

GuessAnswer AnswerOf(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates) {
  GuessAnswer answer;
  if (readings.front().cp1251.empty() || guess.candidates.empty()) return answer;
  const GuessCandidate& best = guess.candidates.front();
  answer.status = guess.readsRight ? GuessStatus::ReadsRight : GuessStatus::Repair;
  answer.repair = CandidateName(best, readings, candidates);
  answer.table =
      best.table == kNoTable ? std::string("as-it-is") : DisplayName(candidates.files[best.table].filename());
  answer.reading = ReadingName(readings[best.reading].kind);
  answer.confidence = best.confidence;
  answer.gain = best.gain;
  return answer;
}

std::string Verdict(const GuessAnswer& answer) {
  const std::string sure = " (" + std::string(ConfidenceInWords(answer.confidence)) + ")";
  switch (answer.status) {
    case GuessStatus::Empty: return "The input is empty: nothing to repair";
    case GuessStatus::Repair: return "Repair: " + answer.repair + sure;
    case GuessStatus::ReadsRight: break;
  }
  return std::string(answer.reading == "cp1251" ? "Reads right as it is" : "Reads right as UTF-8") + sure;
}

std::string GuessReport(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates,
                        const PreviewText& preview) {
  std::string lines = Verdict(AnswerOf(guess, readings, candidates)) + "\n";
  if (readings.front().cp1251.empty()) return lines;
  const std::size_t shown = std::min(kShownTables, guess.candidates.size());
  std::vector<std::string> names;
  std::size_t nameWidth = 0, gainWidth = 0;
  for (std::size_t i = 0; i < shown; ++i) {
    names.push_back(CandidateName(guess.candidates[i], readings, candidates));
    nameWidth = std::max(nameWidth, names.back().size());
    gainWidth = std::max(gainWidth, GainText(guess.candidates[i].gain).size());
  }
  for (const TextReading& reading : readings) {
    if (IsUtf8Reading(reading) && reading.lostCharacters != 0) {
      const bool one = reading.lostCharacters == 1;
      lines += std::string(reading.kind == ReadingKind::Utf8Twice ? "Read as UTF-8 twice, " : "Read as UTF-8, ") +
               DecimalText(static_cast<std::int64_t>(reading.lostCharacters)) +
               (one ? " character of the sample has" : " characters of the sample have") +
               " no code in Windows-1251\n";
    }
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const GuessCandidate& candidate = guess.candidates[i];
    lines += DecimalText(static_cast<std::int64_t>(i + 1)) + ". " + names[i];
    lines += std::string(nameWidth - names[i].size(), ' ');
    lines += "  " + RightJustify(GainText(candidate.gain), gainWidth, ' ');
    const std::string_view sure = ConfidenceInWords(candidate.confidence);
    lines += "  " + std::string(sure) + std::string(std::string_view("almost certain").size() - sure.size(), ' ');
    lines += "  " + preview(candidate.preview);
    while (lines.back() == ' ') lines.pop_back();
    lines += "\n";
  }
  return lines;
}

std::string AnswerLine(std::string_view name, const GuessAnswer& answer) {
  std::string line = OnOneLine(name) + ": ";
  const std::string sure = " (" + std::string(ConfidenceInWords(answer.confidence)) + ")\n";
  switch (answer.status) {
    case GuessStatus::Empty: return line + "empty\n";
    case GuessStatus::Repair: return line + answer.repair + sure;
    case GuessStatus::ReadsRight: break;
  }
  return line + (answer.reading == "cp1251" ? "reads right as it is" : "reads right as UTF-8") + sure;
}

std::string AnswerFields(std::string_view name, const GuessAnswer* answer) {
  if (answer == nullptr) return Field(name) + "\terror\t\t\t\t\n";
  std::string_view status = "reads-right";
  if (answer->status == GuessStatus::Repair) status = "repair";
  if (answer->status == GuessStatus::Empty) return Field(name) + "\tempty\tas-it-is\tcp1251\t\t0\n";
  std::array<char, 32> gain{};
  std::snprintf(gain.data(), gain.size(), "%.1f", answer->gain);
  return Field(name) + "\t" + std::string(status) + "\t" + Field(answer->table) + "\t" + std::string(answer->reading) +
         "\t" + ConfidenceField(answer->confidence) + "\t" + gain.data() + "\n";
}

}  // namespace tarvisk::cli
