/*
 * Replaces file bytes in two passes: the first counts each byte value and derives the exact result
 * size and a byte-to-byte map, the second writes the text. The in-place form needs only the map
 * when every byte present becomes one byte, and otherwise builds a second string. Splitting the
 * command line is separate and shares no state with this.
 */
#include "text/source_text.h"

#include <algorithm>

namespace tarvisk {

namespace {

bool KeptAsItIs(std::size_t code) { return code == '\r' || code == '\n'; }

// What the file's bytes become: the text's size, and whether every byte the file holds becomes one
// byte, through `map`.
struct SourcePlan {
  std::size_t size = 0;
  bool oneByteEach = true;
  std::array<char, kTableSize> map{};
};

SourcePlan PlanSourceText(std::string_view fileBytes, const std::array<std::string, kTableSize>& cellTexts) {
  std::array<std::size_t, kTableSize> counts{};
  for (const char c : fileBytes) ++counts[static_cast<unsigned char>(c)];
  SourcePlan plan;
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::size_t length = KeptAsItIs(code) ? 1 : cellTexts[code].size();
    plan.size += counts[code] * length;
    // A cell of another length does no harm while its byte is absent from the file.
    if (counts[code] != 0 && length != 1) plan.oneByteEach = false;
    // The zero is a filler that is not read: a present byte with such a cell clears oneByteEach,
    // and the map then serves CR and LF only.
    plan.map[code] = KeptAsItIs(code) ? static_cast<char>(code) : length == 1 ? cellTexts[code][0] : '\0';
  }
  return plan;
}

}  // namespace

std::string BuildSourceText(std::string_view fileBytes,
                            const std::array<std::string, kTableSize>& cellTexts) {
  const SourcePlan plan = PlanSourceText(fileBytes, cellTexts);
  // The writes through `out` are not bounds-checked; they fit because the plan summed the same
  // lengths.
  std::string text(plan.size, '\0');
  char* out = text.data();
  for (const char c : fileBytes) {
    const auto code = static_cast<unsigned char>(c);
    if (plan.oneByteEach || KeptAsItIs(code)) {
      *out++ = plan.map[code];
    } else {
      out = std::copy(cellTexts[code].begin(), cellTexts[code].end(), out);
    }
  }
  return text;
}

void BuildSourceTextInPlace(std::string& bytes, const std::array<std::string, kTableSize>& cellTexts) {
  const SourcePlan plan = PlanSourceText(bytes, cellTexts);
  if (!plan.oneByteEach) {
    bytes = BuildSourceText(bytes, cellTexts);
    return;
  }
  for (char& c : bytes) c = plan.map[static_cast<unsigned char>(c)];
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
  std::vector<std::wstring> arguments;
  std::size_t at = 0;
  while (true) {
    while (at < commandLine.size() && commandLine[at] == L' ') ++at;
    // Tested after the spaces are skipped, so trailing spaces add no argument.
    if (at == commandLine.size()) break;
    std::size_t end = 0;
    if (commandLine[at] == L'"') {
      // A quoted argument ends at the next double quote; without one it runs to the end of the line.
      // Whatever follows the closing quote starts the next argument.
      ++at;
      end = commandLine.find(L'"', at);
      if (end == std::wstring_view::npos) end = commandLine.size();
      arguments.emplace_back(commandLine.substr(at, end - at));
      // The line "a b"c d, quotes included, gives three arguments: a b, then c, then d.
      at = end == commandLine.size() ? end : end + 1;
    } else {
      end = commandLine.find(L' ', at);
      if (end == std::wstring_view::npos) end = commandLine.size();
      arguments.emplace_back(commandLine.substr(at, end - at));
      at = end;
    }
  }
  return arguments;
}

}  // namespace tarvisk
