// Feeds arbitrary bytes to the guess: sampled, read and judged through a few tables, the answer comes
// first and every other pair at most once, best first, with finite gains, and the sample of a stream
// fed in any chunks is the sample of the whole.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t budget = 256, pieces = 4;  // small, so that short inputs reach the spread sample
  const std::string sample = tarvisk::SampleOf(bytes, budget, pieces);
  tarvisk::StreamSampler sampler(budget, pieces);
  const std::size_t chunk = size == 0 ? 1 : data[0] % 31 + 1;
  for (std::size_t at = 0; at < size; at += chunk) sampler.Feed(bytes.substr(at, chunk));
  Check(sampler.Sample() == sample);

  const std::vector<tarvisk::CandidateTable> candidates = Candidates(bytes);
  const std::vector<tarvisk::TextReading> readings = tarvisk::StandardReadings(sample, true);
  Check(!readings.empty() && readings.size() <= 3);  // as it is, from UTF-8, from UTF-8 twice
  const tarvisk::Guess guess = tarvisk::GuessRepair(readings, candidates);
  Check(!guess.candidates.empty());
  // Decoding twice is a repair of its own, with or without a table.
  const bool twice = readings[guess.candidates[0].reading].kind == tarvisk::ReadingKind::Utf8Twice;
  Check(guess.readsRight == (guess.candidates[0].table == tarvisk::kNoTable && !twice));
  if (guess.readsRight) Check(guess.candidates[0].gain == 0);
  std::vector<std::vector<bool>> seen(readings.size(), std::vector<bool>(candidates.size() + 1, false));
  for (std::size_t i = 0; i < guess.candidates.size(); ++i) {
    const tarvisk::GuessCandidate& candidate = guess.candidates[i];
    Check(candidate.reading < readings.size());
    Check(candidate.table == tarvisk::kNoTable || candidate.table < candidates.size());
    const std::size_t column = candidate.table == tarvisk::kNoTable ? candidates.size() : candidate.table;
    Check(!seen[candidate.reading][column]);
    seen[candidate.reading][column] = true;
    Check(std::isfinite(candidate.gain));
    Check(i == 0 || candidate.confidence == tarvisk::Confidence::Unlikely);
    if (i > 1) Check(guess.candidates[i - 1].gain >= candidate.gain);
  }
  return 0;
}
