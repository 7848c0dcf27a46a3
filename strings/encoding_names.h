// Character set names as people type them (UTF-8, utf8, CP1251, windows-1251, 1251, IBM866, ...),
// for every character set the program knows by name.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "strings/code_pages.h"

namespace tarvisk {

enum class Encoding { Utf8, Cp1251, Koi8R, Koi8U, Cp866, Iso8859_5, MacCyrillic, Cp1252, Iso8859_1 };

struct EncodingNames {
  Encoding encoding;
  std::string_view name;   // the one the program writes: "utf8", "cp1251", "koi8-r", ...
  std::string_view title;  // for people: "UTF-8", "Windows-1251", "KOI8-R", ...
  std::span<const std::string_view> aliases;  // the other names it is known by
  std::optional<CodePage> page;               // the single-byte code page it is; nothing for UTF-8
  std::string_view planName;                  // the one a repair plan's text writes: "utf8", "koi8r", "latin1"
};

// Every known character set, Windows-1251 and UTF-8 first.
std::span<const EncodingNames> KnownEncodings();

// The set a name stands for, in any case and with or without '-', '_' or ' ' ("UTF-8" = "utf8",
// "Windows-1251" = "windows1251" = "cp1251" = "1251"); nothing for a name it does not know. A repair
// plan's steps are taken in the same spellings.
std::optional<Encoding> EncodingByName(std::string_view name);

const EncodingNames& NamesOf(Encoding encoding);
const EncodingNames& NamesOf(CodePage page);

}  // namespace tarvisk
