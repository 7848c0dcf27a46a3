#include "table/presets.h"

#include "strings/byte_string.h"

namespace tarvisk {
namespace {

// Targets of the pairs 0x60..0x7E: the phonetic Cyrillic capital for each Latin keyboard key.
constexpr unsigned char kPhoneticCapitals[] = {
    0xDE,                                            // `  Ю
    0xC0, 0xC1, 0xD6, 0xC4, 0xC5, 0xD4, 0xC3, 0xD5,  // a..h  А Б Ц Д Е Ф Г Х
    0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // i..p  И Й К Л М Н О П
    0xDF, 0xD0, 0xD1, 0xD2, 0xD3, 0xC6, 0xC2, 0xDC,  // q..x  Я Р С Т У Ж В Ь
    0xDB, 0xC7,                                      // y z   Ы З
    0xD8, 0xDD, 0xD9, 0xD7,                          // { | } ~  Ш Э Щ Ч
};
static_assert(sizeof kPhoneticCapitals == 0x7F - 0x60);

constexpr std::array<unsigned char, 2 * kTableSize> MakePhoneticPairs() {
  std::array<unsigned char, 2 * kTableSize> pairs{};
  for (int k = 0; k < kTableSize; ++k) {
    pairs[2 * k] = static_cast<unsigned char>(k);
    pairs[2 * k + 1] = static_cast<unsigned char>(k);
  }
  pairs[1] = '{';  // code 0 has no character of its own: it maps to a left brace
  for (int k = 0x60; k < 0x7F; ++k) pairs[2 * k + 1] = kPhoneticCapitals[k - 0x60];
  return pairs;
}

bool KeepsTabCrLf(int code) { return code == 9 || code == 10 || code == 13; }

}  // namespace

const std::array<unsigned char, 2 * kTableSize> PhoneticPairTable = MakePhoneticPairs();

void FillPreset(PresetKind kind, SubstitutionTable& table, const CellWriter& cells) {
  switch (kind) {
    case PresetKind::Plain:
      for (int k = 0; k < kTableSize; ++k) SetTableEntry(table, cells, k, OneByteString(k));
      break;
    case PresetKind::ControlsToSpaces:
      for (int k = 0; k < 32; ++k) SetTableEntry(table, cells, k, " ");
      break;
    case PresetKind::ControlsToSpacesKeepTabCrLf:
      for (int k = 0; k < 32; ++k) {
        SetTableEntry(table, cells, k, KeepsTabCrLf(k) ? OneByteString(k) : std::string(" "));
      }
      break;
    case PresetKind::ControlsRemovedKeepTabCrLf:
      for (int k = 0; k < 32; ++k) {
        if (!KeepsTabCrLf(k)) SetTableEntry(table, cells, k, "");
      }
      break;
    default:
      return;  // not a preset: the table stays as it is
  }
  SetTableEntry(table, cells, 0, "{0}");
}

void FillFromPattern(std::string_view pattern, SubstitutionTable& table, const CellWriter& cells) {
  const std::size_t last = pattern.size() < 255 ? pattern.size() : 255;
  for (std::size_t k = 0; k <= last; ++k) {
    SetTableEntry(table, cells, static_cast<int>(k),
                  Substring(pattern, static_cast<std::int64_t>(k), 1));
  }
}

void FillFromPairs(bool lowerCase, SubstitutionTable& table, const CellWriter& cells) {
  for (std::size_t k = 0; k < kTableSize; ++k) {
    unsigned char from = PhoneticPairTable[2 * k];
    unsigned char to = PhoneticPairTable[2 * k + 1];
    if (lowerCase) {
      from = LowerByte(from);
      to = LowerByte(to);
    }
    // The entry first, then cell k from entry k. A capital's pair writes its small letter's entry,
    // whose code is larger, so that cell is shown later by its own pair.
    table.entries[from] = OneByteString(to);
    if (cells) cells(static_cast<int>(k), table.entries[k]);
  }
}

}  // namespace tarvisk
