// Text broken in parts: a log where only the Russian lines are mojibake, a reply quoting a broken
// mail, two files pasted together. When no one answer reads right, each stretch of lines gets the
// answer of its own, and the stretches that read right are left alone.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detect/guess.h"
#include "detect/rank.h"

namespace tarvisk {

struct TextPart {
  std::size_t begin = 0, end = 0;     // bytes of the input, whole lines
  ReadingKind kind = ReadingKind::AsIs;  // how the part's bytes are read
  std::size_t table = kNoTable;        // the table over that reading, or kNoTable
  bool readsRight = true;              // the part is left as it is (read as `kind`)
  RepairPlan plan;                     // the steps that repair it
};

struct PartsRepair {
  std::vector<TextPart> parts;  // in order, covering the input
  std::string text;             // the repaired text, Windows-1251
  // Bits by which the parts' own answers read better than the whole text's answer does on each
  // part, as the guess weighs them (lost letters included); a repair in parts is worth offering only
  // with at least kRepairMargin, another text than that answer's, and two parts that differ.
  double gain = 0;
  bool worthIt = false;
  // How sure the repair in parts is: its lead, capped by the least sure answer of its parts.
  Confidence confidence = Confidence::Unlikely;
};

// Judges every line on its own, joins neighbouring lines with the same answer (a line with few
// letters, or whose answer is unsure, joins its neighbours) into stretches, judges each stretch
// again as a whole (a repair less than likely leaves it as it is), and puts the stretches together.
// `tables` as for GuessRepair.
PartsRepair RepairInParts(std::string_view bytes, std::span<const CandidateTable> tables);

// Whether the text reads one way from start to end: of a few stretches of lines spread over it (at
// most 2 KiB each), none that is judged surely (reads right, or a repair at least likely) wants
// another repair than the first.
// Cheap beside RepairInParts (a guess on each stretch); where it is false, one answer for the whole
// text cannot be sure, and the text may be broken in parts.
bool ReadsOneWayThroughout(std::string_view bytes, std::span<const CandidateTable> tables);

// The plan that repairs a part: its reading's steps and its table's.
RepairPlan PlanOf(const TextPart& part, std::span<const CandidateTable> tables);

// The guess of the whole text, made unsure where the text does not read one way throughout.
void CapByParts(Guess& guess, std::string_view bytes, std::span<const CandidateTable> tables);

}  // namespace tarvisk
