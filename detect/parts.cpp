#include "detect/parts.h"

#include <algorithm>
#include <functional>

#include "detect/language_score.h"
#include "detect/side_by_side.h"
#include "table/decode.h"

namespace tarvisk {
namespace {

struct Answer {
  ReadingKind kind = ReadingKind::AsIs;
  std::size_t table = kNoTable;
  bool readsRight = true;
  Confidence confidence = Confidence::Unsure;
  std::string text;  // the part repaired so, Windows-1251
  double gain = 0;   // over the part as it is, as the guess weighs it
  RepairPlan plan;   // the steps that make it
  // How much better the answer reads than another repair of the same part: the other's gain where
  // the guess listed it, and nothing where it gave the same text as a listed one or where the part
  // has no such reading (a part in ASCII is not read as UTF-8: it reads the same either way).
  std::vector<GuessCandidate> listed;
  std::vector<ReadingKind> kinds;  // of the listed candidates' readings, by reading index

  double LeadOver(const Answer& other) const {
    for (const GuessCandidate& candidate : listed) {
      if (kinds[candidate.reading] == other.kind && candidate.table == other.table) return gain - candidate.gain;
    }
    return 0;
  }

  bool SameRepair(const Answer& other) const {
    return readsRight == other.readsRight && table == other.table && kind == other.kind;
  }
};

// A line with fewer letters than this decides nothing on its own: a short line (a heading, a line of
// code) reads as well through the wrong table as through the right one too often.
constexpr std::size_t kDecidingLetters = 8;

Answer AnswerOf(const std::vector<TextReading>& readings, const GuessCandidate& chosen, bool readsRight,
                std::span<const CandidateTable> tables) {
  Answer answer;
  answer.kind = readings[chosen.reading].kind;
  answer.table = chosen.table;
  answer.readsRight = readsRight;
  answer.confidence = chosen.confidence;
  answer.gain = chosen.gain;
  answer.plan = chosen.plan;
  const std::string& read = readings[chosen.reading].cp1251;
  answer.text = chosen.table == kNoTable ? read : Decode(read, tables[chosen.table].table);
  return answer;
}

// A repair this many bits better than the part as it is is made even where the guess is unsure which
// of two close repairs is the one (UTF-8 decoded twice, or once and through the UTF-8 table).
constexpr double kSureGain = 30;

// The lead of the parts' answers over the whole text's answer that makes a repair in parts almost
// certain, and likely.
constexpr double kPartsCertainLead = 40;
constexpr double kPartsLikelyLead = 15;

// The part's answer; a repair that is not at least likely, nor far better than the part as it is,
// leaves the part as it is.
Answer Judge(std::string_view bytes, std::span<const CandidateTable> tables) {
  // A part may be a piece of a sample, cut inside a character at either end.
  const std::vector<TextReading> readings = ChainReadings(bytes, true);
  const Guess guess = GuessRepair(readings, tables);
  const GuessCandidate& chosen = guess.candidates.front();
  Answer answer;
  if (guess.readsRight || chosen.confidence >= Confidence::Likely || chosen.gain >= kSureGain) {
    answer = AnswerOf(readings, chosen, guess.readsRight, tables);
    if (!guess.readsRight) answer.confidence = std::max(answer.confidence, Confidence::Likely);
  } else {
    const auto asItIs = std::find_if(guess.candidates.begin(), guess.candidates.end(), [&](const GuessCandidate& c) {
      return c.table == kNoTable && RepairsIn(readings[c.reading].plan) == 0;
    });
    answer = AnswerOf(readings, asItIs == guess.candidates.end() ? chosen : *asItIs, true, tables);
    answer.confidence = Confidence::Unsure;
  }
  answer.listed = guess.candidates;
  for (const TextReading& reading : readings) answer.kinds.push_back(reading.kind);
  return answer;
}

// The input's lines, each with its line end.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return lines;
}

// Whether a line says enough about how it was broken: enough letters (bytes beyond ASCII count),
// and a byte beyond ASCII, which is what code pages and UTF-8 break (a line in ASCII reads the same
// through every reading; words typed with the wrong layout are repaired word by word instead).
bool HasEvidence(std::string_view line) {
  const auto letters = std::count_if(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || IsLetter(byte);
  });
  const bool beyondAscii = std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyondAscii && static_cast<std::size_t>(letters) >= kDecidingLetters;
}

struct Stretch {
  std::size_t firstLine = 0, endLine = 0;
  Answer answer;  // of the lines that decided it
  bool decided = false;
};

// Neighbouring lines with the same repair make one stretch; a line that decides nothing (no letters,
// or an answer that is unsure) belongs to the stretch before it, or to the one after at the start.
std::vector<Stretch> StretchesOf(const std::vector<std::string_view>& lines, std::span<const CandidateTable> tables) {
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Answer answer;
    bool decides = HasEvidence(lines[i]);
    if (decides) {
      answer = Judge(lines[i], tables);
      decides = answer.readsRight || answer.confidence >= Confidence::Likely;
    }
    if (!stretches.empty() && (!decides || !stretches.back().decided || stretches.back().answer.SameRepair(answer))) {
      Stretch& last = stretches.back();
      last.endLine = i + 1;
      if (decides && !last.decided) {
        last.answer = answer;
        last.decided = true;
      }
      continue;
    }
    stretches.push_back({i, i + 1, answer, decides});
  }
  return stretches;
}

std::string Joined(const std::vector<std::string_view>& lines, std::size_t first, std::size_t end) {
  std::string joined;
  for (std::size_t i = first; i < end; ++i) joined += lines[i];
  return joined;
}

// How many stretches of lines, spread over a text, are judged to see whether it reads one way
// throughout, and how long each is at most: enough for a sure guess, and a quarter of a sample
// (SampleOf) in all, so that the check costs little beside the guess.
constexpr std::size_t kCheckedStretches = 8;
constexpr std::size_t kCheckedBytes = 2048;

}  // namespace

bool ReadsOneWayThroughout(std::string_view bytes, std::span<const CandidateTable> tables) {
  const std::vector<std::string_view> lines = LinesOf(bytes);
  const std::size_t share = bytes.size() / kCheckedStretches + 1;
  std::vector<std::string> stretches;
  std::size_t offset = 0;  // of line i
  for (std::size_t i = 0, region = 0; i < lines.size(); ++region) {
    // Each stretch starts at the first line of its share of the text and is at most kCheckedBytes long.
    while (i < lines.size() && offset + lines[i].size() <= region * share) offset += lines[i++].size();
    std::size_t end = i, size = 0;
    while (end < lines.size() && (end == i || size + lines[end].size() <= std::min(share, kCheckedBytes))) {
      size += lines[end++].size();
    }
    std::string stretch = Joined(lines, i, end);
    for (; i < end; ++i) offset += lines[i].size();
    if (HasEvidence(stretch)) stretches.push_back(std::move(stretch));
  }
  // The stretches are judged side by side, then compared in order.
  std::vector<Answer> answers(stretches.size());
  std::vector<std::function<void()>> jobs;
  for (std::size_t s = 0; s < stretches.size(); ++s) {
    jobs.emplace_back([&, s] { answers[s] = Judge(stretches[s], tables); });
  }
  RunSideBySide(jobs);
  const Answer* first = nullptr;
  for (const Answer& answer : answers) {
    if (!answer.readsRight && answer.confidence < Confidence::Likely) continue;
    if (first == nullptr) {
      first = &answer;
    } else if (!first->SameRepair(answer)) {
      return false;
    }
  }
  return true;
}

RepairPlan PlanOf(const TextPart& part, std::span<const CandidateTable> /*tables*/) { return part.plan; }

void CapByParts(Guess& guess, std::string_view bytes, std::span<const CandidateTable> tables) {
  if (guess.candidates.empty() || guess.candidates.front().confidence <= Confidence::Unsure) return;
  if (!ReadsOneWayThroughout(bytes, tables)) guess.candidates.front().confidence = Confidence::Unsure;
}

PartsRepair RepairInParts(std::string_view bytes, std::span<const CandidateTable> tables) {
  PartsRepair repair;
  const std::vector<std::string_view> lines = LinesOf(bytes);
  const std::vector<Stretch> stretches = StretchesOf(lines, tables);
  const Answer whole = Judge(bytes, tables);
  std::size_t offset = 0;
  double lead = 0;  // of the parts' own answers over the whole text's answer, part by part
  Confidence weakest = Confidence::AlmostCertain;  // of the parts, repaired or left alone
  for (const Stretch& stretch : stretches) {
    const std::string part = Joined(lines, stretch.firstLine, stretch.endLine);
    const Answer answer = Judge(part, tables);  // the stretch as a whole is judged surer than its lines
    repair.parts.push_back({offset, offset + part.size(), answer.kind, answer.table, answer.readsRight, answer.plan});
    weakest = std::min(weakest, answer.confidence);
    repair.text += answer.text;
    lead += answer.LeadOver(whole);
    offset += part.size();
  }
  if (repair.parts.size() < 2) return repair;
  const bool differ = std::any_of(repair.parts.begin() + 1, repair.parts.end(), [&](const TextPart& part) {
    const TextPart& first = repair.parts.front();
    return part.readsRight != first.readsRight || part.table != first.table || part.kind != first.kind;
  });
  repair.gain = lead;
  repair.worthIt = differ && repair.gain >= kRepairMargin && repair.text != whole.text;
  const Confidence fromLead = repair.gain >= kPartsCertainLead  ? Confidence::AlmostCertain
                              : repair.gain >= kPartsLikelyLead ? Confidence::Likely
                                                                : Confidence::Unsure;
  repair.confidence = repair.worthIt ? std::min(fromLead, weakest) : Confidence::Unlikely;
  return repair;
}

}  // namespace tarvisk
