// The tables a guess chooses among.
#pragma once

#include <string>
#include <vector>

#include "table/substitution_table.h"

namespace tarvisk {

struct CandidateTable {
  std::string name;  // what the user is shown; tables with the same entries share one candidate
  SubstitutionTable table;
  std::string stepName;  // the first of those names: what a repair plan calls the table
};

// Appends the table, or, when a candidate already has exactly these entries, adds `name` to that
// candidate's name (", " between them) so that one fix is not listed twice.
void AddCandidate(std::vector<CandidateTable>& candidates, std::string name, SubstitutionTable table);

}  // namespace tarvisk
