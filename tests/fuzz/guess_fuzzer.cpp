// Feeds arbitrary bytes to the guess: sampled and ranked through a few tables, every candidate comes
// back once, best first, with a finite score, and the sample of a stream fed in any chunks is the
// sample of the whole.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
  const std::vector<tarvisk::RankedTable> ranked = tarvisk::RankTables(sample, candidates);
  Check(ranked.size() == candidates.size());
  std::vector<bool> seen(candidates.size(), false);
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    Check(ranked[i].index < candidates.size() && !seen[ranked[i].index]);
    seen[ranked[i].index] = true;
    Check(std::isfinite(ranked[i].score));
    if (i > 0) Check(ranked[i - 1].score >= ranked[i].score);
  }
  return 0;
}
