// Turning a file's bytes into source text, and the start-up argument.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "table/substitution_table.h"

namespace tarvisk {

// CR and LF bytes are kept; every other byte b is replaced by cellTexts[b] (byte 0 included).
std::string BuildSourceText(std::string_view fileBytes,
                            const std::array<std::string, kTableSize>& cellTexts);
// The same, with `bytes` becoming the text; where every byte the file holds becomes one byte (the
// usual cells), in place, so that the file and the text are never held side by side.
void BuildSourceTextInPlace(std::string& bytes, const std::array<std::string, kTableSize>& cellTexts);

// The program's command line split into arguments (the program name first): arguments are separated
// by spaces; one that begins with a double quote runs to the next double quote, without the quotes.
// A quote left open runs to the end of the line; text right after a closing quote starts the next
// argument. Runs of spaces make no empty arguments, but "" is one.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

}  // namespace tarvisk
