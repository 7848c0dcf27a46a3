#include "text/capitalize.h"

#include "strings/byte_string.h"

namespace tarvisk {

void PeriodCapitalizer::Feed(std::string_view chunk, std::string& out) {
  out.reserve(out.size() + chunk.size());
  for (char raw : chunk) {
    auto c = LowerByte(static_cast<unsigned char>(raw));
    if (capitalizeNext_ && c != ' ') {
      c = UpperByte(c);
      capitalizeNext_ = false;
    }
    if (c == '.' || c == '!') capitalizeNext_ = true;
    out += static_cast<char>(c);
  }
}

void SpaceCapitalizer::Feed(std::string_view chunk, std::string& out) {
  out.reserve(out.size() + chunk.size());
  for (char raw : chunk) {
    auto c = LowerByte(static_cast<unsigned char>(raw));
    if (capitalizeNext_) {
      c = UpperByte(c);
      capitalizeNext_ = false;
    }
    if (c == ' ') {
      capitalizeNext_ = true;
      continue;
    }
    out += static_cast<char>(c);
  }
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
