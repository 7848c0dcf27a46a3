/*
 * Tallies, for each byte value of the broken text, the bytes found at the same offsets in the
 * correct text, then writes the most frequent one over a plain table. Count appends new readings
 * in first-seen order, which the stable sort needs to settle ties.
 */
#include "detect/learn.h"

#include <algorithm>
#include <array>

#include "strings/byte_string.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

using ReadingsByByte = std::array<std::vector<Reading>, kTableSize>;

void Count(std::vector<Reading>& readings, unsigned char reading) {
  for (Reading& seen : readings) {
    if (seen.byte == reading) {
      ++seen.count;
      return;
    }
  }
  readings.push_back(Reading{reading, 1});
}

SubstitutionTable PlainTable() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, CellWriter{});
  return table;
}

}  // namespace

std::optional<LearnedTable> LearnTable(std::string_view broken, std::string_view correct) {
  if (broken.size() != correct.size()) return std::nullopt;
  ReadingsByByte readings;
  for (std::size_t i = 0; i < broken.size(); ++i) {
    // Without the casts, bytes from 0x80 up would index negatively where char is signed.
    Count(readings[static_cast<unsigned char>(broken[i])], static_cast<unsigned char>(correct[i]));
  }
  LearnedTable learned{PlainTable(), {}, 0};
  for (int code = 0; code < kTableSize; ++code) {
    std::vector<Reading>& seen = readings[static_cast<std::size_t>(code)];
    if (seen.empty()) continue;
    ++learned.learnedBytes;
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Reading& a, const Reading& b) { return a.count > b.count; });
    // With "aaa" against "xyy", a has y twice and x once: its entry becomes y, and both readings
    // go into conflicts.
    if (seen.front().byte != code) {
      learned.table.entries[static_cast<std::size_t>(code)] = OneByteString(seen.front().byte);
    }
    if (seen.size() > 1) learned.conflicts.push_back(LearnConflict{static_cast<unsigned char>(code), seen});
  }
  return learned;
}

}  // namespace tarvisk
