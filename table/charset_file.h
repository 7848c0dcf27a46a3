// The .charset file: 256 lines "NNN=value" CR LF, written exactly and read leniently.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk {

// The whole file, byte for byte: codes 000..255, a lone LF entry as "[10]", a lone CR as "[13]".
std::string WriteCharsetFile(const SubstitutionTable& table);

// One line of a charset file, already split off (no line end). Returns false when its code lies
// outside 0..255, so the line is skipped; otherwise fills code and value, with "[10]" at code 10 and
// "[13]" at code 13 turned into the single byte.
bool ParseCharsetLine(std::string_view line, int& code, std::string& value);

// Calls `apply(code, value)` for every usable line, in file order. Lines end at CR LF, LF, CR or a
// byte 0; a last line without an end counts, and a final line end leaves no empty line after it.
void ReadCharsetFile(std::string_view bytes, const std::function<void(int, std::string)>& apply);

// Loads a file's lines on top of the table, the last line of a code winning. Each cell whose code a
// line names is shown once, at the end, with its final entry; the other cells are not touched.
void LoadCharsetFile(std::string_view bytes, SubstitutionTable& table, const CellWriter& cells);

// The name as chosen, with ".charset" appended unless its last eight characters already are
// ".charset" in any letter case.
std::filesystem::path WithCharsetExtension(const std::filesystem::path& chosen);

}  // namespace tarvisk
