// Pieces of the text commands that the guess uses too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/app.h"
#include "strings/cp1251.h"

namespace tarvisk::app {

// A file's bytes as the source pane shows them with the plain table: CR and LF kept, byte 0 as "{0}",
// whatever table is loaded.
std::string SourceTextAsIs(std::string_view fileBytes);
// The same rule for a text of characters (a UTF-8 file): each as it is, byte 0 as "{0}".
std::wstring SourceTextOfCharacters(std::u16string_view characters);
// A UTF-8 file's bytes as the source pane shows them, every character kept (what Windows-1251 lacks
// counted in `losses`); frees the bytes.
std::wstring SourceTextOfUtf8(std::string& utf8, Utf8ReadingLosses& losses);
// A count in decimal digits, for a message.
std::wstring CountText(std::uint64_t count);
// Where the characters Windows-1251 lacks went: replaced by '?' in the source text, or kept there
// (the table and the output see them as '?').
enum class Unmappable { Replaced, KeptInPane };
// What a reading could not carry over, in words; empty when nothing was lost.
std::wstring LossesText(const Utf8ReadingLosses& losses, Unmappable unmappable);
// Says what a reading lost, in a notice; nothing when it lost nothing.
void ReportLosses(App& app, const Utf8ReadingLosses& losses, Unmappable unmappable);

}  // namespace tarvisk::app
