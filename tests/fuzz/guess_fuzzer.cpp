// Feeds arbitrary bytes to the guess. The sample of a stream fed in any chunks is the sample of the
// whole, whole when it fits the budget and spread pieces past it; every chain of readings is named by
// a plan that parses back and, replayed on the input, makes the reading's very text; the guess lists
// each reading and table at most once, its answer first, the others by gain, and its answer is "reads
// right" exactly when the answer's plan repairs nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "detect/guess.h"
#include "detect/rank.h"
#include "detect/sample.h"
#include "repair/stages.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<tarvisk::CandidateTable> Candidates(std::string_view bytes) {
  std::vector<tarvisk::CandidateTable> candidates;
  tarvisk::SubstitutionTable plain;
  tarvisk::FillPreset(tarvisk::PresetKind::Plain, plain, nullptr);
  tarvisk::AddCandidate(candidates, "plain", plain);
  tarvisk::SubstitutionTable phonetic = plain;
  tarvisk::FillFromPairs(true, phonetic, nullptr);
  tarvisk::AddCandidate(candidates, "phonetic", phonetic);
  tarvisk::SubstitutionTable loaded = plain;  // the input read as a table, too
  tarvisk::LoadCharsetFile(bytes, loaded, nullptr);
  tarvisk::AddCandidate(candidates, "loaded", loaded);
  return candidates;
}

std::string StreamSample(std::string_view bytes, std::size_t chunk, std::size_t budget, std::size_t pieces) {
  tarvisk::StreamSampler sampler(budget, pieces);
  for (std::size_t at = 0; at < bytes.size(); at += chunk) sampler.Feed(bytes.substr(at, chunk));
  return sampler.Sample();
}

// Small, so that short inputs reach the spread sample.
constexpr std::size_t kBudget = 256, kPieces = 4;

void CheckSamples(std::string_view bytes, std::size_t chunk) {
  const std::string sample = tarvisk::SampleOf(bytes, kBudget, kPieces);
  const std::string streamed = StreamSample(bytes, chunk, kBudget, kPieces);
  if (bytes.size() <= kBudget) {
    Check(sample == bytes && streamed == bytes);
    return;
  }
  // Past the budget the two take their pieces at different places, but each is bounded, starts with
  // the input's start, and the stream's does not depend on how the input was cut.
  for (const std::string* taken : {&sample, &streamed}) {
    Check(taken->size() <= kBudget + kPieces - 1);
    Check(std::string_view(*taken).substr(0, kBudget / kPieces) == bytes.substr(0, kBudget / kPieces));
  }
  Check(streamed == StreamSample(bytes, 1 + chunk * 7 % 61, kBudget, kPieces));
}

// Each reading of the whole input is what its plan makes of it, losses included.
void CheckReadings(std::string_view bytes, const std::vector<tarvisk::TextReading>& readings) {
  Check(!readings.empty() && readings.front().plan.steps.empty() && readings.front().cp1251 == bytes);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const tarvisk::TextReading& reading = readings[i];
    Check(tarvisk::Utf8Readings(reading.plan) <= tarvisk::kMostUtf8Layers);
    Check(tarvisk::ParsePlan(tarvisk::PlanText(reading.plan)) == reading.plan);
    tarvisk::Utf8ReadingLosses losses;
    Check(tarvisk::ApplyPlan(reading.plan, {}, bytes, &losses) == reading.cp1251);
    Check(losses.unmappable + losses.invalid == reading.lostCharacters);
    for (std::size_t j = 0; j < i; ++j) Check(readings[j].cp1251 != reading.cp1251);
  }
}

void CheckGuess(const tarvisk::Guess& guess, const std::vector<tarvisk::TextReading>& readings,
                const std::vector<tarvisk::CandidateTable>& candidates) {
  Check(!guess.candidates.empty());
  Check(guess.readsRight == (tarvisk::RepairsIn(guess.candidates[0].plan) == 0));
  if (guess.readsRight) Check(guess.candidates[0].gain == 0);
  std::vector<std::vector<bool>> seen(readings.size(), std::vector<bool>(candidates.size() + 1, false));
  for (std::size_t i = 0; i < guess.candidates.size(); ++i) {
    const tarvisk::GuessCandidate& candidate = guess.candidates[i];
    Check(candidate.reading < readings.size());
    Check(candidate.table == tarvisk::kNoTable || candidate.table < candidates.size());
    tarvisk::RepairPlan plan = readings[candidate.reading].plan;
    if (candidate.table != tarvisk::kNoTable) plan.steps.push_back(tarvisk::TableStep(candidates[candidate.table].stepName));
    Check(candidate.plan == plan);
    const std::size_t column = candidate.table == tarvisk::kNoTable ? candidates.size() : candidate.table;
    Check(!seen[candidate.reading][column]);
    seen[candidate.reading][column] = true;
    Check(std::isfinite(candidate.gain));
    Check(i == 0 || candidate.confidence == tarvisk::Confidence::Unlikely);
    if (i > 1) Check(guess.candidates[i - 1].gain >= candidate.gain);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckSamples(bytes, size == 0 ? 1 : data[0] % 31 + 1);

  const std::vector<tarvisk::CandidateTable> candidates = Candidates(bytes);
  const std::vector<tarvisk::TextReading> whole = tarvisk::ChainReadings(bytes);
  CheckReadings(bytes, whole);
  CheckGuess(tarvisk::GuessRepair(whole, candidates), whole, candidates);

  const std::vector<tarvisk::TextReading> sampled =
      tarvisk::ChainReadings(tarvisk::SampleOf(bytes, kBudget, kPieces), true);
  CheckGuess(tarvisk::GuessRepair(sampled, candidates), sampled, candidates);
  return 0;
}
