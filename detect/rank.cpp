/*
 * Keeps tables with equal entries as one candidate, joining their names with commas in order of
 * arrival.
 */
#include "detect/rank.h"

#include <utility>

namespace tarvisk {

void AddCandidate(std::vector<CandidateTable>& candidates, std::string name, SubstitutionTable table) {
  for (CandidateTable& candidate : candidates) {
    if (candidate.table.entries == table.entries) {
      candidate.name += ", ";
      candidate.name += name;
      return;
    }
  }
  // Copied first, since name is moved from below; later joins leave this copy alone.
  std::string stepName = name;
  candidates.push_back(CandidateTable{std::move(name), std::move(table), std::move(stepName)});
}

}  // namespace tarvisk
