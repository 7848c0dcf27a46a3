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
  // Words left as they are that look typed with the wrong layout all the same: a key of a Russian
  // letter (, . ; [ ] ' ` < >) between Latin letters, and all letters through the layout (ctynz,hm).
  std::size_t suspects = 0;
};

// Line by line (a line is judged as a whole, so that a stream cut anywhere gives the same result),
// each word of Latin letters (with the keys that stand for Russian letters around and inside it: ;
// ' , . [ ] ` < > and their shifted forms) is read through `layout` (the table of Russian typed with
// the Latin layout on), and repaired when it then reads clearly better as Russian than it did as it
// was. A word in a tag of markup or in a run of code (one that holds \ / @ = _ # $ % or a digit,
// starts with - or ends in a file name's extension) is never repaired, nor is an abbreviation of
// capitals, nor a word of one letter unless a word beside it is. The keys / ? & $ ^ right after a
// repaired word are the . , ? ; : they give in the Russian layout.
LayoutWordsRepair RepairLayoutWords(std::string_view cp1251Text, const SubstitutionTable& layout);

}  // namespace tarvisk
