// Choosing among tables: which one turns a broken text into the most Russian-looking one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/substitution_table.h"

namespace tarvisk {

struct CandidateTable {
  std::string name;  // what the user is shown; tables with the same entries share one candidate
  SubstitutionTable table;
};

// Appends the table, or, when a candidate already has exactly these entries, adds `name` to that
// candidate's name (", " between them) so that one fix is not listed twice.
void AddCandidate(std::vector<CandidateTable>& candidates, std::string name, SubstitutionTable table);

struct RankedTable {
  std::size_t index;  // into the candidates
  double score;       // RussianScore of the sample decoded through the table
};

// Every candidate, the most Russian result first; equal scores keep the candidates' order, so the
// caller puts the table it prefers on a tie (the plain one) first.
std::vector<RankedTable> RankTables(std::string_view sample, std::span<const CandidateTable> candidates);

}  // namespace tarvisk
