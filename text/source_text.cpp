#include "text/source_text.h"

namespace tarvisk {

std::string BuildSourceText(std::string_view fileBytes,
                            const std::array<std::string, kTableSize>& cellTexts) {
  std::array<std::size_t, kTableSize> counts{};
  for (const char c : fileBytes) ++counts[static_cast<unsigned char>(c)];
  const auto kept = [](std::size_t code) { return code == '\r' || code == '\n'; };
  std::size_t size = 0;
  bool oneByteEach = true;  // every byte the file holds becomes one byte: a plain lookup
  std::array<char, kTableSize> map{};
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::size_t length = kept(code) ? 1 : cellTexts[code].size();
    size += counts[code] * length;
    if (counts[code] != 0 && length != 1) oneByteEach = false;
    map[code] = kept(code) ? static_cast<char>(code) : length == 1 ? cellTexts[code][0] : '\0';
  }
  std::string text(size, '\0');
  char* out = text.data();
  for (const char c : fileBytes) {
    const auto code = static_cast<unsigned char>(c);
    if (oneByteEach || kept(code)) {
      *out++ = map[code];
    } else {
      out = std::copy(cellTexts[code].begin(), cellTexts[code].end(), out);
    }
  }
  return text;
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
  std::vector<std::wstring> arguments;
  std::size_t at = 0;
  while (true) {
    while (at < commandLine.size() && commandLine[at] == L' ') ++at;
    if (at == commandLine.size()) break;
    std::size_t end = 0;
    if (commandLine[at] == L'"') {
      // A quoted argument ends at the next double quote; without one it runs to the end of the line.
      // Whatever follows the closing quote starts the next argument.
      ++at;
      end = commandLine.find(L'"', at);
      if (end == std::wstring_view::npos) end = commandLine.size();
      arguments.emplace_back(commandLine.substr(at, end - at));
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
