// Tables of every kind the decoder treats its own way, for tests that compare its fast paths with
// the plain rule: every shipped table, every preset, and made-up ones with empty, long and mixed
// entries and every form of entry 0. Needs TARVISK_CHARSETS_DIR (the committed charsets/ folder).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/presets.h"
#include "table/substitution_table.h"

namespace tarvisk::testing {

struct NamedTable {
  std::string name;
  SubstitutionTable table;
};

inline std::vector<NamedTable> TableVariety() {
  std::vector<NamedTable> tables;
  for (const auto& file : std::filesystem::directory_iterator(TARVISK_CHARSETS_DIR)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SubstitutionTable table;
    FillPreset(PresetKind::Plain, table, nullptr);
    LoadCharsetFile(bytes, table, nullptr);
    tables.push_back({file.path().filename().string(), table});
  }
  for (const PresetKind kind : {PresetKind::Plain, PresetKind::ControlsToSpaces,
                                PresetKind::ControlsToSpacesKeepTabCrLf, PresetKind::ControlsRemovedKeepTabCrLf}) {
    SubstitutionTable table;
    FillPreset(kind, table, nullptr);
    tables.push_back({"preset " + std::to_string(static_cast<int>(kind)), table});
  }
  SubstitutionTable mirror;  // one byte everywhere, entry 0 included: no byte is treated apart
  for (int code = 0; code < kTableSize; ++code) mirror.entries[code] = std::string(1, static_cast<char>(255 - code));
  tables.push_back({"mirror", mirror});
  SubstitutionTable emptyZero = mirror;
  emptyZero.entries[0].clear();
  tables.push_back({"mirror, entry 0 empty", emptyZero});
  SubstitutionTable utf8;  // two and three bytes, as a UTF-8 table
  for (int code = 0; code < kTableSize; ++code) utf8.entries[code] = Cp1251ToUtf8(std::string(1, static_cast<char>(code)));
  tables.push_back({"utf8", utf8});
  SubstitutionTable oneLong = utf8;  // one entry longer than any slot
  oneLong.entries[0xE0] = std::string(41, 'L');
  tables.push_back({"utf8, one long entry", oneLong});
  for (const std::size_t longest : {5, 8, 9, 16, 17, 60}) {
    std::mt19937 random(static_cast<unsigned>(longest));
    SubstitutionTable mixed;
    for (std::string& entry : mixed.entries) {
      entry.resize(random() % (longest + 1));
      for (char& c : entry) c = static_cast<char>('a' + random() % 26);
    }
    tables.push_back({"mixed up to " + std::to_string(longest), mixed});
  }
  return tables;
}

// Bytes of every value, byte 0 included, in runs of Cyrillic letters and spaces like a text.
inline std::string TextOfEveryByte(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) {
    const unsigned kind = random() % 8;
    if (kind == 0) {
      text += static_cast<char>(random() % 256);
    } else if (kind == 1) {
      text += random() % 4 == 0 ? ". " : " ";
    } else {
      text += static_cast<char>(0xC0 + random() % 64);
    }
  }
  text.resize(size);
  return text;
}

}  // namespace tarvisk::testing
