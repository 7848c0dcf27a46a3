// The single-byte code pages that Russian text is shown in when it is shown wrong: each byte's
// character and back. All of them are ASCII below 0x80.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace tarvisk {

enum class CodePage { Cp1251, Cp1252, Latin1, Cp866, Koi8R, Koi8U, MacCyrillic, Iso8859_5 };

// Every code page, in the order of the enum.
std::span<const CodePage> AllCodePages();

// The Unicode character of a byte in the code page.
char32_t CodePointIn(CodePage page, unsigned char byte) noexcept;

// The byte of a character in the code page, or nothing when the code page has no such character.
std::optional<unsigned char> ByteIn(CodePage page, char32_t codePoint) noexcept;

namespace code_page_tables {
// The code points of bytes 0x80..0xFF (strings/code_page_tables.cpp, made by tools/make_code_pages.py).
extern const std::array<char16_t, 128> kCp1252, kLatin1, kCp866, kKoi8R, kKoi8U, kMacCyrillic, kIso8859_5;
}  // namespace code_page_tables

}  // namespace tarvisk
