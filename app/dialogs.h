// The program's modal dialogs: message boxes, the line-length question and the charset file dialogs.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "app/app.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk::app {

// A modal message box with an OK button whose text ends in a file name. The name stays wide, so a name
// that Windows-1251 cannot spell is still shown as it is.
void ShowMessageWithName(HWND owner, std::string_view caption, std::string_view text,
                         const std::filesystem::path& name);

// The line-length question: the field's text as bytes after OK or Enter; empty after Escape or the
// close box.
std::string AskLineLength(HWND owner);

enum class CharsetDialog { Save, Open };

// The save or open dialog for one .charset file, starting in the current directory and leaving it
// unchanged. Nothing when the user cancels.
std::optional<std::filesystem::path> AskCharsetFileName(HWND owner, CharsetDialog kind);

}  // namespace tarvisk::app
