/*
 * Cuts, pads, case-maps, prints and parses strings byte by byte, with no state beyond two case
 * tables fixed at compile time. The single-byte and whole-string case functions read the same
 * tables, so they cannot disagree, and the locale plays no part. Bytes go through unsigned char
 * before they serve as a number or an index, because plain char may be signed and Cyrillic bytes
 * would turn negative.
 */
#include "strings/byte_string.h"

#include <array>
#include <cstdint>

namespace tarvisk {

std::string Substring(std::string_view s, std::int64_t start, std::int64_t length) {
  if (length <= 0) return {};
  const std::int64_t size = static_cast<std::int64_t>(s.size());
  const std::int64_t first = start < 1 ? 0 : start - 1;
  if (first >= size) return {};
  // Comparing with the bytes left, instead of adding first and length, cannot overflow for a huge
  // length. For 5 bytes, start 4 and length 10, first is 3 and count is 2.
  const std::int64_t count = length < size - first ? length : size - first;
  return std::string(s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

std::string Substring(std::string_view s, std::int64_t start) {
  const std::int64_t first = start < 1 ? 0 : start - 1;
  if (first >= static_cast<std::int64_t>(s.size())) return {};
  return std::string(s.substr(static_cast<std::size_t>(first)));
}

unsigned ByteCode(std::string_view s) noexcept {
  return s.empty() ? 0u : static_cast<unsigned char>(s.front());
}

std::string OneByteString(unsigned code) {
  // Only the low 8 bits count: 256 gives "" just as 0 does, and 257 gives byte 1.
  const auto byte = static_cast<unsigned char>(code);
  if (byte == 0) return {};
  return std::string(1, static_cast<char>(byte));
}

std::string DecimalText(std::int64_t value) {
  // Through the unsigned magnitude so that the most negative value needs no special case.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  // The largest magnitude, 2^63, has 19 digits, so digits and sign fill at most 20 bytes, written
  // from the end backwards.
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = end;
  // The body runs once before the test, so 0 gives "0" and not an empty string.
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  return std::string(first, end);
}

std::string RightJustify(std::string_view s, std::size_t n, char fill) {
  if (s.size() >= n) return std::string(s.substr(0, n));
  // The return above keeps this unsigned difference from wrapping. "7" with n = 3 and fill '0'
  // gives "007".
  std::string result(n - s.size(), fill);
  result.append(s);
  return result;
}

namespace {

struct CasePair {
  unsigned char capital;
  unsigned char small;
};

// The Cyrillic pairs of Windows-1251 outside the contiguous А-Я/а-я block.
constexpr CasePair kCyrillicPairs[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables tables;
  // Every byte first maps to itself; the pairs below then overwrite one entry in each table, so
  // bytes without a pair stay unchanged.
  for (int b = 0; b < 256; ++b) {
    tables.lower[b] = static_cast<unsigned char>(b);
    tables.upper[b] = static_cast<unsigned char>(b);
  }
  auto pair = [&tables](int capital, int small) {
    tables.lower[capital] = static_cast<unsigned char>(small);
    tables.upper[small] = static_cast<unsigned char>(capital);
  };
  for (int i = 0; i < 26; ++i) pair('A' + i, 'a' + i);
  for (int i = 0; i < 32; ++i) pair(0xC0 + i, 0xE0 + i);
  for (const CasePair& p : kCyrillicPairs) pair(p.capital, p.small);
  return tables;
}

constexpr CaseTables kCase = MakeCaseTables();

std::string MapBytes(std::string_view s, const std::array<unsigned char, 256>& map) {
  std::string result(s);
  for (char& c : result) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return result;
}

int DigitValue(unsigned char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base in use, so the caller's single comparison with the base also stops at a
  // byte that is no digit.
  return 99;
}

}  // namespace

unsigned char LowerByte(unsigned char byte) noexcept { return kCase.lower[byte]; }
unsigned char UpperByte(unsigned char byte) noexcept { return kCase.upper[byte]; }
std::string ToLower(std::string_view s) { return MapBytes(s, kCase.lower); }
std::string ToUpper(std::string_view s) { return MapBytes(s, kCase.upper); }

std::int32_t ParseNumber(std::string_view s) noexcept {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // The sign must come before the base mark: "-$1F" gives -31, while "$-1F" gives 0 because '-'
  // ends the digits at once.
  unsigned base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == '%')) {
    base = s[i] == '$' ? 16 : 2;
    ++i;
  }
  // Unsigned arithmetic wraps by definition, which gives the 32-bit wrap-around without overflow.
  std::uint32_t value = 0;
  for (; i < s.size(); ++i) {
    const int digit = DigitValue(static_cast<unsigned char>(s[i]));
    // A letter also stops a decimal number: 'a' is worth 10, which base 10 refuses, so "12ab"
    // gives 12.
    if (digit >= static_cast<int>(base)) break;
    value = value * base + static_cast<std::uint32_t>(digit);
  }
  if (negative) value = 0u - value;
  // Values past the signed range come out negative: "4294967295" gives -1.
  return static_cast<std::int32_t>(value);
}

}  // namespace tarvisk
