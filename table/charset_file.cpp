#include "table/charset_file.h"

#include <array>
#include <cstdint>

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

namespace {

// The code of a line and where its value starts, or false for a code outside 0..255. The value is
// a view into the line, except for the two escapes, which become the byte they stand for.
bool SplitCharsetLine(std::string_view line, int& code, std::string_view& value) {
  const std::int32_t parsed = ParseNumber(line.substr(0, 3));
  if (parsed < 0 || parsed >= kTableSize) return false;
  code = parsed;
  value = line.size() > 4 ? line.substr(4) : std::string_view();
  if (code == kLineFeed && value == "[10]") value = "\n";
  if (code == kCarriageReturn && value == "[13]") value = "\r";
  return true;
}

// Calls `apply(code, value)` for every usable line, in one pass over the bytes.
template <class Apply>
void ForEachCharsetLine(std::string_view bytes, Apply apply) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && !IsLineEndByte(bytes[end])) ++end;
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++start;
    int code = 0;
    std::string_view value;
    if (SplitCharsetLine(line, code, value)) apply(code, value);
  }
}

}  // namespace

bool ParseCharsetLine(std::string_view line, int& code, std::string& value) {
  std::string_view view;
  if (!SplitCharsetLine(line, code, view)) return false;
  value.assign(view);
  return true;
}

void ReadCharsetFile(std::string_view bytes, const std::function<void(int, std::string)>& apply) {
  ForEachCharsetLine(bytes, [&](int code, std::string_view value) { apply(code, std::string(value)); });
}

void LoadCharsetFile(std::string_view bytes, SubstitutionTable& table, const CellWriter& cells) {
  // Entries first, each cell once at the end: a file of a million lines costs a million string
  // copies, and no more than 256 cell updates however often it names a code.
  std::array<bool, kTableSize> named{};
  ForEachCharsetLine(bytes, [&](int code, std::string_view value) {
    table.entries[static_cast<std::size_t>(code)].assign(value);
    named[static_cast<std::size_t>(code)] = true;
  });
  if (!cells) return;
  for (int code = 0; code < kTableSize; ++code) {
    if (named[static_cast<std::size_t>(code)]) cells(code, table.entries[static_cast<std::size_t>(code)]);
  }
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
