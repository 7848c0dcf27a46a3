// The program's interface texts, as the Windows-1251 bytes it shows (the comment above each holds the
// same text readably). Kept as escapes so that no source charset setting can change them.
#pragma once

#include <string_view>

namespace tarvisk::app::text {

// Файло
inline constexpr std::string_view kMenuFile = "\xD4\xE0\xE9\xEB\xEE";
// Открыть набор...
inline constexpr std::string_view kMenuOpenSet = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"" \xED\xE0\xE1\xEE\xF0""...";
// Сохранить набор...
inline constexpr std::string_view kMenuSaveSet = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC"" \xED\xE0\xE1\xEE\xF0""...";
// Выход
inline constexpr std::string_view kMenuExit = "\xC2\xFB\xF5\xEE\xE4";
// Правка
inline constexpr std::string_view kMenuEdit = "\xCF\xF0\xE0\xE2\xEA\xE0";
// Вырезать\tCtrl+X
inline constexpr std::string_view kMenuCut = "\xC2\xFB\xF0\xE5\xE7\xE0\xF2\xFC\tCtrl+X";
// Копировать\tCtrl+C
inline constexpr std::string_view kMenuCopy = "\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xF2\xFC\tCtrl+C";
// Вставить\tCtrl+V
inline constexpr std::string_view kMenuPaste = "\xC2\xF1\xF2\xE0\xE2\xE8\xF2\xFC\tCtrl+V";
// Выбрать все\tCtrl+A
inline constexpr std::string_view kMenuSelectAll = "\xC2\xFB\xE1\xF0\xE0\xF2\xFC"" \xE2\xF1\xE5\tCtrl+A";
// Текст
inline constexpr std::string_view kMenuText = "\xD2\xE5\xEA\xF1\xF2";
// Простой набор
inline constexpr std::string_view kMenuPlainSet = "\xCF\xF0\xEE\xF1\xF2\xEE\xE9"" \xED\xE0\xE1\xEE\xF0";
// Подстановка
inline constexpr std::string_view kMenuSubstitution = "\xCF\xEE\xE4\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0";
// Убрать коды 0-31
inline constexpr std::string_view kMenuRemoveControls = "\xD3\xE1\xF0\xE0\xF2\xFC"" \xEA\xEE\xE4\xFB"" 0-31";
// Заменить коды 0-31 кроме 09/10/13 пробелами
inline constexpr std::string_view kMenuControlsToSpaces = "\xC7\xE0\xEC\xE5\xED\xE8\xF2\xFC"" \xEA\xEE\xE4\xFB"" 0-31 \xEA\xF0\xEE\xEC\xE5"" 09/10/13 \xEF\xF0\xEE\xE1\xE5\xEB\xE0\xEC\xE8";
// Убрать коды 0-31 кроме 09/10/13
inline constexpr std::string_view kMenuRemoveControlsKeep = "\xD3\xE1\xF0\xE0\xF2\xFC"" \xEA\xEE\xE4\xFB"" 0-31 \xEA\xF0\xEE\xEC\xE5"" 09/10/13";
// qwerty/яверты
inline constexpr std::string_view kMenuPairsLower = "qwerty/\xFF\xE2\xE5\xF0\xF2\xFB";
// QWERTY/ЯВЕРТЫ
inline constexpr std::string_view kMenuPairsUpper = "QWERTY/\xDF\xC2\xC5\xD0\xD2\xDB";
// Разбить длиной N...
inline constexpr std::string_view kMenuSplit = "\xD0\xE0\xE7\xE1\xE8\xF2\xFC"" \xE4\xEB\xE8\xED\xEE\xE9"" N...";
// CAPS LOCK
inline constexpr std::string_view kMenuCapsLock = "CAPS LOCK";
// После точки(.)
inline constexpr std::string_view kMenuAfterPeriod = "\xCF\xEE\xF1\xEB\xE5"" \xF2\xEE\xF7\xEA\xE8""(.)";
// после пробела
inline constexpr std::string_view kMenuAfterSpace = "\xEF\xEE\xF1\xEB\xE5"" \xEF\xF0\xEE\xE1\xE5\xEB\xE0";
// Подстановка
inline constexpr std::string_view kPatternTooltip = "\xCF\xEE\xE4\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0";
// Tarvisk
inline constexpr std::string_view kMessageCaption = "Tarvisk";
// Не удалось создать окно программы.
inline constexpr std::string_view kWindowFailedText = "\xCD\xE5"" \xF3\xE4\xE0\xEB\xEE\xF1\xFC"" \xF1\xEE\xE7\xE4\xE0\xF2\xFC"" \xEE\xEA\xED\xEE"" \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB"".";
// Не хватает памяти для этой операции.
inline constexpr std::string_view kOutOfMemoryText = "\xCD\xE5"" \xF5\xE2\xE0\xF2\xE0\xE5\xF2"" \xEF\xE0\xEC\xFF\xF2\xE8"" \xE4\xEB\xFF"" \xFD\xF2\xEE\xE9"" \xEE\xEF\xE5\xF0\xE0\xF6\xE8\xE8"".";
// Не удалось выполнить операцию.
inline constexpr std::string_view kOperationFailedText = "\xCD\xE5"" \xF3\xE4\xE0\xEB\xEE\xF1\xFC"" \xE2\xFB\xEF\xEE\xEB\xED\xE8\xF2\xFC"" \xEE\xEF\xE5\xF0\xE0\xF6\xE8\xFE"".";

inline constexpr std::string_view kStartTitle = "Tarvisk 1.3.2e";
inline constexpr std::string_view kWidthTitlePrefix = "Tarvisk 1.3.2d, w:";

}  // namespace tarvisk::app::text
