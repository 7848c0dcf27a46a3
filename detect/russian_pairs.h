// How often each letter follows another in ordinary Russian, counted from Russian manual pages and
// the prose sample shipped with the tests (tools/make_russian_pairs.py says which).
#pragma once

#include <array>
#include <cstdint>

namespace tarvisk {

// Class 0 is a gap (any run of non-letters), classes 1..32 the letters а..я, ё counted as е.
constexpr int kPairClasses = 33;

// Row: the first class of a pair, column: the second.
extern const std::array<std::uint16_t, kPairClasses * kPairClasses> kRussianPairCounts;

}  // namespace tarvisk
