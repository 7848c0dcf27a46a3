// Words typed with the Latin layout on among text that reads right: `print('jib,rf')`, "Jib,rf
// (Ошибка)", a chat line with one word typed so. Only those words are repaired; code, paths, URLs,
// identifiers and English words stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk {

struct LayoutWordsRepair {
  std::string text;       // the text with those words repaired, Windows-1251
  std::size_t words = 0;  // how many words were repaired
  double gain = 0;        // bits by which the repaired words read better than they did
};

// Each word of Latin letters (and the keys that stand for Russian letters: ; ' , . [ ] ` and their
// shifted forms) is read through `layout` (the table of Russian typed with the Latin layout on), and
// repaired when it then reads clearly better as Russian than it did as it was. A word that is part of
// a path, a URL, an address, an option or an identifier (a run without spaces that holds \ / @ = _ a
// digit or starts with -) is never repaired, nor is a word of one letter unless a word beside it is.
// A '/', '?' or '&' right after a repaired word is the full stop, comma or question mark its key
// gives.
LayoutWordsRepair RepairLayoutWords(std::string_view cp1251Text, const SubstitutionTable& layout);

}  // namespace tarvisk
