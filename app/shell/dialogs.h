// The program's modal dialogs: message boxes, the line-length question and the charset file dialogs.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "app/shell/app.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk::app {

// A modal message box with an OK button whose text ends in what the user gave: a file name, an
// answer. That part stays wide, so what Windows-1251 cannot spell is still shown as it is.
void ShowMessageEndingIn(HWND owner, std::string_view caption, std::string_view text,
                         std::wstring_view given);
inline void ShowMessageWithName(HWND owner, std::string_view caption, std::string_view text,
                                const std::filesystem::path& name) {
  ShowMessageEndingIn(owner, caption, text, name.native());
}

// Why the system failed, in one line: its own text for the error code in Russian where it has one,
// else in its own language, else the code itself.
std::wstring SystemReason(std::uint32_t error);

// A modal notice with an OK button (a warning, not an error): what an operation could not carry over.
void ShowNotice(HWND owner, std::string_view caption, const std::wstring& text);

// The line-length question: the field's text after OK or Enter; empty after Escape or the close box.
std::wstring AskLineLength(HWND owner);

enum class CharsetDialog { Save, Open };

// The save or open dialog for one .charset file, starting in the current directory and leaving it
// unchanged. Nothing when the user cancels.
std::optional<std::filesystem::path> AskCharsetFileName(HWND owner, CharsetDialog kind);

enum class TextDialog { Save, Open };

// The save or open dialog for a text file (text files, or all files), starting in `startFolder` (the
// current directory when empty) and leaving the current directory unchanged. Saving asks before it
// replaces a file. Nothing when the user cancels.
std::optional<std::filesystem::path> AskTextFileName(HWND owner, TextDialog kind,
                                                     const std::filesystem::path& startFolder);

}  // namespace tarvisk::app
