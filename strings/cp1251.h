// Windows-1251 <-> Unicode, for the converter's UTF-8 mode and for tests. The window itself converts
// with the platform's own MultiByteToWideChar(1251); this table must agree with it byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvisk {

// Unicode code point of a Windows-1251 byte. 0x98, undefined in the code page, maps to U+0098 as
// Windows does.
char32_t Cp1251ToCodePoint(unsigned char byte) noexcept;

// The Windows-1251 byte for a code point, or nothing when the code page has no such character.
std::optional<unsigned char> CodePointToCp1251(char32_t codePoint) noexcept;

std::string Cp1251ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1251; fails (nothing) on malformed UTF-8 or an unmappable character, so a
// caller can say so instead of silently writing '?'.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

}  // namespace tarvisk
