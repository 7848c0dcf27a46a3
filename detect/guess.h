// Which repair a text needs, if any: every reading of its bytes through every candidate table,
// judged by how much Russian and English it then reads as, against the text as it is. The same
// judgement serves the converter (--guess, --table best) and the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detect/rank.h"
#include "repair/plan.h"

namespace tarvisk {

// How the text was taken into Windows-1251 before any table runs over it, in a word; the reading's
// plan says it exactly.
enum class ReadingKind {
  AsIs,     // the bytes as they are, as the window opens a file
  Utf8,     // a chain that starts by reading the bytes as UTF-8
  Utf8Twice,  // decoded from UTF-8, and what that gave decoded from UTF-8 again (text broken so and saved twice)
  Console,  // the text as a DOS console (CP866) holds it, for a caller that makes that reading itself
};

struct TextReading {
  ReadingKind kind = ReadingKind::AsIs;
  std::string cp1251;                // the sample in Windows-1251, which the tables run over
  std::uint64_t lostCharacters = 0;  // characters that could not be carried into it ('?' or kept bytes)
  RepairPlan plan{};                 // the steps that make it of the input (none for the console reading)
};

// The readings of raw input bytes: as they are; when they are valid UTF-8 holding non-ASCII
// characters, decoded from UTF-8; and when that again is, decoded twice. With `isSample`, the bytes are pieces of a larger input joined by
// line ends (SampleOf, StreamSampler), so a character may be cut at either end of every piece.
std::vector<TextReading> StandardReadings(std::string_view bytes, bool isSample = false);

// The most times a chain reads UTF-8: text shown wrong and saved as UTF-8 up to three times.
constexpr int kMostUtf8Layers = 3;

// Every chain of readings: the bytes as they are; while they are valid UTF-8 with non-ASCII
// characters, read as UTF-8, and those characters turned back into the bytes of each code page they
// may have been shown in (as long as it holds nearly all of them), which may be UTF-8 again, up to
// `utf8Layers` readings deep. Readings that give the same text as an earlier one are left out.
std::vector<TextReading> ChainReadings(std::string_view bytes, bool isSample = false,
                                       int utf8Layers = kMostUtf8Layers);

// How sure an answer is, for people; ReadingKind and Confidence have English words below (the
// window has Russian words of its own).
enum class Confidence {
  Unlikely,  // another answer reads better
  Unsure,    // the best answer, but by too little to act on
  Likely,
  AlmostCertain,
};

std::string_view ConfidenceInWords(Confidence confidence);  // "almost certain", ...
std::string_view ReadingInWords(ReadingKind kind);          // "Windows-1251", "UTF-8", ...

// Stands for "no table": the reading as it is.
constexpr std::size_t kNoTable = std::numeric_limits<std::size_t>::max();

struct GuessCandidate {
  std::size_t reading = 0;       // index into the readings
  std::size_t table = kNoTable;  // index into the tables, or kNoTable
  RepairPlan plan;               // the reading's steps and the table's: what the converter is told
  double gain = 0;               // bits by which it reads better than the text as it is (may be < 0)
  Confidence confidence = Confidence::Unlikely;
  std::string preview;  // the start of the repaired text on one line, Windows-1251
};

struct Guess {
  // Nothing reads clearly better than the text as it is; candidates[0] is then that text (a reading
  // with kNoTable, not decoded twice), otherwise the repair to make.
  bool readsRight = true;
  std::vector<GuessCandidate> candidates;  // each different result, the answer first
};

// Ranks every reading as it is and through every table. Where several pairs give the same text, only
// the one that changes least is listed: fewer repairs first, then no table before a table, an
// earlier reading before a later one, an earlier table before a later one. A table that changes no
// byte but control codes is no repair and is not tried; control codes (which no table repairs) weigh
// as gaps in every answer.
Guess GuessRepair(std::span<const TextReading> readings, std::span<const CandidateTable> tables);

// When the answer is a reading without a table (the text reads right as it is) but some of its words
// were typed with the Latin layout on (`print('jib,rf')`), or the layout table over the whole text
// where some of it was typed right (it holds Cyrillic letters), puts first the repair of just those
// words: the
// reading's plan with a words step through the layout table (jcuken-typed-as-qwerty), never almost
// certain. Returns whether it did; the guess then no longer reads right.
// The preview of a repaired text as the guess's candidates have it: its start on one line.
std::string PreviewOfRepair(std::string_view repaired);

bool OfferLayoutWords(Guess& guess, std::span<const TextReading> readings, std::span<const CandidateTable> tables);

// The smallest gain in bits with which a table is named instead of the text as it is.
constexpr double kRepairMargin = 6.0;

}  // namespace tarvisk
