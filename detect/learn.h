// Learning a table from a sample of broken text and the same text as it should read.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "table/substitution_table.h"

namespace tarvisk {

struct Reading {
  unsigned char byte;  // what the correct text has at a place where the broken text has the learned byte
  std::size_t count;   // how many places
};

struct LearnConflict {
  unsigned char byte;             // the broken text's byte
  std::vector<Reading> readings;  // two or more, the most frequent first, ties in order of appearance
};

struct LearnedTable {
  SubstitutionTable table;
  std::vector<LearnConflict> conflicts;  // in byte order
  std::size_t learnedBytes = 0;          // distinct bytes of the broken text
};

// Both texts are single-byte and must have the same length (nothing otherwise): byte i of `broken`
// reads as byte i of `correct`. A byte always read the same way gets that reading as its entry; a byte
// read in several ways is a conflict and gets its most frequent reading; a byte that never occurs keeps
// its own code, as in the plain table (entry 0 "{0}"). A byte read as itself gets its plain entry too.
std::optional<LearnedTable> LearnTable(std::string_view broken, std::string_view correct);

}  // namespace tarvisk
