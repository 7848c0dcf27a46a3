#include "text/capitalize.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "strings/byte_string.h"
#include "table/byte_lookup.h"

namespace tarvisk {
namespace {

// Local copies of the case mapping, so the per-byte loops need no call into another file.
struct CaseMaps {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};

const CaseMaps& Maps() {
  static const CaseMaps maps = [] {
    CaseMaps m;
    for (int b = 0; b < 256; ++b) {
      m.lower[b] = LowerByte(static_cast<unsigned char>(b));
      m.upper[b] = UpperByte(static_cast<unsigned char>(b));
    }
    return m;
  }();
  return maps;
}

const ByteLookup& Lowering() {
  static const ByteLookup lowering(Maps().lower, -1);
  return lowering;
}

// The first '.' or '!' in [p, end), or end. Eight bytes at a time: a byte equal to the one sought
// leaves a zero byte after the exclusive or, which the usual carry trick finds.
const char* FindSentenceEnd(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (hasZeroByte(word ^ (kOnes * '.')) || hasZeroByte(word ^ (kOnes * '!'))) break;
  }
  while (p != end && *p != '.' && *p != '!') ++p;
  return p;
}

}  // namespace

// The whole chunk is lower-cased by the table lookup first; then only the letters after each '.'
// or '!' are visited.
void PeriodCapitalizer::Feed(std::string_view chunk, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + chunk.size());
  char* p = out.data() + start;
  char* const end = p + chunk.size();
  Lowering().Run(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), p);
  const CaseMaps& maps = Maps();
  bool capitalizeNext = capitalizeNext_;
  while (p != end) {
    if (capitalizeNext) {
      while (p != end && *p == ' ') ++p;
      if (p == end) break;
      *p = static_cast<char>(maps.upper[static_cast<unsigned char>(*p)]);
      capitalizeNext = false;
    }
    p = const_cast<char*>(FindSentenceEnd(p, end));
    if (p == end) break;
    capitalizeNext = true;
    ++p;
  }
  capitalizeNext_ = capitalizeNext;
}

bool PeriodCapitalizer::StateAfter(std::string_view chunk, bool before) {
  // The last byte that is not a space decides: a sentence end capitalises the next letter.
  for (std::size_t i = chunk.size(); i-- > 0;) {
    const unsigned char c = Maps().lower[static_cast<unsigned char>(chunk[i])];
    if (c != ' ') return c == '.' || c == '!';
  }
  return before;
}

bool SpaceCapitalizer::StateAfter(std::string_view chunk, bool before) {
  if (chunk.empty()) return before;
  return Maps().lower[static_cast<unsigned char>(chunk.back())] == ' ';
}

// The whole chunk is lower-cased by the table lookup first, into the output; then one pass moves
// each byte back over the spaces dropped, upper-casing the one after a space. Whether a byte is
// capitalised follows from the byte before it as read, not from the work on it, so the pass has
// no chain from byte to byte and no branch (spaces come as randomly as the text).
void SpaceCapitalizer::Feed(std::string_view chunk, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + chunk.size());
  char* const begin = out.data() + start;
  Lowering().Run(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), begin);
  const CaseMaps& maps = Maps();
  bool capitalizeNext = capitalizeNext_;
  char* dst = begin;
  // A lower-cased byte is a space exactly when its upper case is: the test may look at either.
  // The choice between the two cases is a mask, which the compiler cannot turn back into a branch.
  for (const char* p = begin; p != begin + chunk.size(); ++p) {
    const auto lower = static_cast<unsigned char>(*p);
    const auto upperMask = static_cast<unsigned char>(0u - static_cast<unsigned>(capitalizeNext));
    *dst = static_cast<char>((maps.upper[lower] & upperMask) | (lower & ~upperMask));
    capitalizeNext = lower == ' ';
    dst += capitalizeNext ? 0 : 1;
  }
  capitalizeNext_ = capitalizeNext;
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::string CapitalizeAfterPeriod(std::string_view text) {
  std::string result;
  PeriodCapitalizer().Feed(text, result);
  return result;
}

std::string CapitalizeAfterSpace(std::string_view text) {
  std::string result;
  SpaceCapitalizer().Feed(text, result);
  return result;
}

}  // namespace tarvisk
