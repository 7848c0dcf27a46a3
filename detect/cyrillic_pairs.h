// How often each letter follows another in the Cyrillic languages beside Russian: Ukrainian,
// Belarusian, Bulgarian, Serbian and Macedonian, counted from translations in Debian packages
// (tools/make_cyrillic_pairs.py says which).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvisk {

struct CyrillicLanguage {
  std::string_view name;
  std::string_view letters;         // its small letters in Windows-1251, ё read as е: class 1 + index
  std::string_view capitals;        // the capitals of the same letters, in the same order
  std::string_view oneLetterWords;  // the small letters that stand alone as a word often enough
  std::span<const std::uint32_t> pairs;  // row: the first class of a pair (0 a gap), column: the second
};

extern const std::array<CyrillicLanguage, 5> kCyrillicLanguages;

}  // namespace tarvisk
