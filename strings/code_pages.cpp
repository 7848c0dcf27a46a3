/*
 * Translates single bytes to Unicode characters and back for a fixed set of code pages. Going to
 * Unicode is a direct index into a page's upper-half table; going back is a binary search in a
 * copy sorted by character, which is derived from the forward direction, so the two agree. ASCII
 * is answered before a table is consulted, and Windows-1251 is handed to its own functions in both
 * directions.
 */
#include "strings/code_pages.h"

#include <algorithm>
#include <vector>

#include "strings/cp1251.h"

namespace tarvisk {
namespace {

// The order must match the enum: ByteIn uses the enum value as an index into the reverse tables,
// which are built in this order.
constexpr CodePage kAll[] = {CodePage::Cp1251, CodePage::Cp1252,      CodePage::Latin1,   CodePage::Cp866,
                             CodePage::Koi8R,  CodePage::Koi8U,       CodePage::MacCyrillic, CodePage::Iso8859_5};

const std::array<char16_t, 128>* UpperHalf(CodePage page) {
  using namespace code_page_tables;
  switch (page) {
    case CodePage::Cp1252: return &kCp1252;
    case CodePage::Latin1: return &kLatin1;
    case CodePage::Cp866: return &kCp866;
    case CodePage::Koi8R: return &kKoi8R;
    case CodePage::Koi8U: return &kKoi8U;
    case CodePage::MacCyrillic: return &kMacCyrillic;
    case CodePage::Iso8859_5: return &kIso8859_5;
    case CodePage::Cp1251: break;
  }
  // Null tells CodePointIn to use the Windows-1251 conversion instead.
  return nullptr;
}

struct ReverseEntry {
  char32_t codePoint;
  unsigned char byte;
};

using Reverse = std::array<ReverseEntry, 128>;

// The upper half of every code page sorted by character, for the way back.
const std::array<Reverse, std::size(kAll)>& Reverses() {
  // Built on the first call and kept; the language makes this initialization run once even when
  // several threads arrive together.
  static const auto reverses = [] {
    std::array<Reverse, std::size(kAll)> all{};
    for (std::size_t p = 0; p < std::size(kAll); ++p) {
      for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        all[p][byte - 0x80] = {CodePointIn(kAll[p], static_cast<unsigned char>(byte)), static_cast<unsigned char>(byte)};
      }
      std::sort(all[p].begin(), all[p].end(),
                [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
    }
    return all;
  }();
  return reverses;
}

}  // namespace

std::span<const CodePage> AllCodePages() { return kAll; }

char32_t CodePointIn(CodePage page, unsigned char byte) noexcept {
  // This also guards the index below, since the tables start at byte 0x80.
  if (byte < 0x80) return byte;
  const auto* half = UpperHalf(page);
  return half == nullptr ? Cp1251ToCodePoint(byte) : char32_t{(*half)[byte - 0x80]};
}

std::optional<unsigned char> ByteIn(CodePage page, char32_t codePoint) noexcept {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  if (page == CodePage::Cp1251) return CodePointToCp1251(codePoint);
  const Reverse& reverse = Reverses()[static_cast<std::size_t>(page)];
  const auto found = std::lower_bound(reverse.begin(), reverse.end(), codePoint,
                                      [](const ReverseEntry& entry, char32_t cp) { return entry.codePoint < cp; });
  // The search stops at the first character not below the one sought, which may be a different
  // one, so equality decides whether the page has it.
  if (found == reverse.end() || found->codePoint != codePoint) return std::nullopt;
  return found->byte;
}

}  // namespace tarvisk
