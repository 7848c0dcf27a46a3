#include "table/charset_file.h"

#include <utility>

#include "strings/byte_string.h"

namespace tarvisk {
namespace {

constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;

bool IsLineEndByte(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

std::string WriteCharsetFile(const SubstitutionTable& table) {
  std::string file;
  std::size_t size = 0;
  for (const std::string& entry : table.entries) size += 3 + 1 + entry.size() + 4 + 2;
  file.reserve(size);
  for (int code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    file += RightJustify(DecimalText(code), 3, '0');
    file += '=';
    if (entry == "\n") {
      file += "[10]";
    } else if (entry == "\r") {
      file += "[13]";
    } else {
      file += entry;
    }
    file += "\r\n";
  }
  return file;
}

bool ParseCharsetLine(std::string_view line, int& code, std::string& value) {
  const std::int32_t parsed = ParseNumber(Substring(line, 1, 3));
  if (parsed < 0 || parsed >= kTableSize) return false;
  code = parsed;
  value = Substring(line, 5);
  if (code == kLineFeed && value == "[10]") value = "\n";
  if (code == kCarriageReturn && value == "[13]") value = "\r";
  return true;
}

void ReadCharsetFile(std::string_view bytes, const std::function<void(int, std::string)>& apply) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && !IsLineEndByte(bytes[end])) ++end;
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++start;
    int code = 0;
    std::string value;
    if (ParseCharsetLine(line, code, value)) apply(code, std::move(value));
  }
}

void LoadCharsetFile(std::string_view bytes, SubstitutionTable& table, const CellWriter& cells) {
  ReadCharsetFile(bytes, [&](int code, std::string value) {
    SetTableEntry(table, cells, code, std::move(value));
  });
}

std::filesystem::path WithCharsetExtension(const std::filesystem::path& chosen) {
  using Char = std::filesystem::path::value_type;
  constexpr Char kExtension[] = {'.', 'c', 'h', 'a', 'r', 's', 'e', 't'};
  constexpr std::size_t kLength = sizeof kExtension / sizeof kExtension[0];
  const auto& name = chosen.native();
  bool hasExtension = name.size() >= kLength;
  for (std::size_t i = 0; hasExtension && i < kLength; ++i) {
    Char c = name[name.size() - kLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c - 'A' + 'a');
    hasExtension = c == kExtension[i];
  }
  if (hasExtension) return chosen;
  std::filesystem::path::string_type extended = name;
  extended.append(kExtension, kLength);
  return std::filesystem::path(std::move(extended));
}

}  // namespace tarvisk
