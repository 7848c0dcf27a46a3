#include "text/capitalize.h"

#include <array>

#include "strings/byte_string.h"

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

}  // namespace

void PeriodCapitalizer::Feed(std::string_view chunk, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + chunk.size());
  char* dst = out.data() + start;
  const CaseMaps& maps = Maps();
  bool capitalizeNext = capitalizeNext_;
  for (char raw : chunk) {
    unsigned char c = maps.lower[static_cast<unsigned char>(raw)];
    if (capitalizeNext && c != ' ') {
      c = maps.upper[c];
      capitalizeNext = false;
    }
    if (c == '.' || c == '!') capitalizeNext = true;
    *dst++ = static_cast<char>(c);
  }
  capitalizeNext_ = capitalizeNext;
}

void SpaceCapitalizer::Feed(std::string_view chunk, std::string& out) {
  // Sized for the case without spaces, then cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + chunk.size());
  char* dst = out.data() + start;
  const CaseMaps& maps = Maps();
  bool capitalizeNext = capitalizeNext_;
  for (char raw : chunk) {
    unsigned char c = maps.lower[static_cast<unsigned char>(raw)];
    if (capitalizeNext) {
      c = maps.upper[c];
      capitalizeNext = false;
    }
    if (c == ' ') {
      capitalizeNext = true;
      continue;
    }
    *dst++ = static_cast<char>(c);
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
