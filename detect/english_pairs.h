// How often each letter follows another in ordinary English prose, counted by
// tools/make_english_pairs.py.
#pragma once

#include <array>
#include <cstdint>

namespace tarvisk {

// Class 0 is a gap (any run of non-letters), classes 1..26 the letters a..z.
constexpr int kEnglishClasses = 27;

// Row: the first class of a pair, column: the second.
extern const std::array<std::uint32_t, kEnglishClasses * kEnglishClasses> kEnglishPairCounts;

}  // namespace tarvisk
