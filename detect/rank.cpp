#include "detect/rank.h"

#include <algorithm>
#include <utility>

#include "detect/russian_score.h"
#include "table/decode.h"

namespace tarvisk {

void AddCandidate(std::vector<CandidateTable>& candidates, std::string name, SubstitutionTable table) {
  for (CandidateTable& candidate : candidates) {
    if (candidate.table.entries == table.entries) {
      candidate.name += ", ";
      candidate.name += name;
      return;
    }
  }
  candidates.push_back(CandidateTable{std::move(name), std::move(table)});
}

std::vector<RankedTable> RankTables(std::string_view sample, std::span<const CandidateTable> candidates) {
  std::vector<RankedTable> ranked;
  ranked.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    ranked.push_back(RankedTable{i, RussianScore(Decode(sample, candidates[i].table))});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedTable& a, const RankedTable& b) { return a.score > b.score; });
  return ranked;
}

}  // namespace tarvisk
