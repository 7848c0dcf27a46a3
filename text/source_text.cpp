#include "text/source_text.h"

namespace tarvisk {

std::string BuildSourceText(std::string_view fileBytes,
                            const std::array<std::string, kTableSize>& cellTexts) {
  std::size_t size = 0;
  for (char c : fileBytes) {
    size += c == '\r' || c == '\n' ? 1 : cellTexts[static_cast<unsigned char>(c)].size();
  }
  std::string text;
  text.reserve(size);
  for (char c : fileBytes) {
    if (c == '\r' || c == '\n') {
      text += c;
    } else {
      text += cellTexts[static_cast<unsigned char>(c)];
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
