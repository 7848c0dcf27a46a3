// Byte-string operations shared by the whole program. A "byte string" is std::string used as raw
// Windows-1251 bytes; it never holds UTF-8. Positions are 1-based, as the user-facing rules count them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvisk {

// Substring from 1-based `start` for `length` bytes. A negative length counts as 0; a start of 1 or
// less means the first byte and does not shorten the length; past the end gives "".
std::string Substring(std::string_view s, std::int64_t start, std::int64_t length);
// Substring from `start` to the end.
std::string Substring(std::string_view s, std::int64_t start);

// First byte as 0..255; the empty string gives 0.
unsigned ByteCode(std::string_view s) noexcept;

// The string holding the single byte `code`; code 0 gives "" (a byte string ends at byte 0).
std::string OneByteString(unsigned code);

// "-" before negatives, no leading zeros or blanks.
std::string DecimalText(std::int64_t value);

// (n - length) fill bytes, then s; a longer s keeps only its first n bytes.
std::string RightJustify(std::string_view s, std::size_t n, char fill);

// Windows-1251 case mapping: Latin, Cyrillic А-Я/а-я, Ё/ё and the other Cyrillic pairs of the code
// page. Other bytes are unchanged and the length never changes.
unsigned char LowerByte(unsigned char byte) noexcept;
unsigned char UpperByte(unsigned char byte) noexcept;
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);

// Leading spaces and tabs, one optional '+' or '-', then decimal digits, or hex after '$', or binary
// after '%', up to the first other byte. No digits give 0. The value wraps as a 32-bit integer.
std::int32_t ParseNumber(std::string_view s) noexcept;

}  // namespace tarvisk
