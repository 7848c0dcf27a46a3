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
// Исправить
inline constexpr std::string_view kMenuRepair = "\xC8\xF1\xEF\xF0\xE0\xE2\xE8\xF2\xFC";
// Подобрать набор...\tF2
inline constexpr std::string_view kMenuGuess = "\xCF\xEE\xE4\xEE\xE1\xF0\xE0\xF2\xFC"" \xED\xE0\xE1\xEE\xF0...\tF2";
// Готовые наборы
inline constexpr std::string_view kMenuReadyTables = "\xC3\xEE\xF2\xEE\xE2\xFB\xE5"" \xED\xE0\xE1\xEE\xF0\xFB";
// Не найдены
inline constexpr std::string_view kMenuNoReadyTables = "\xCD\xE5"" \xED\xE0\xE9\xE4\xE5\xED\xFB";
// Открыть текст...
inline constexpr std::string_view kMenuOpenText = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"" \xF2\xE5\xEA\xF1\xF2...";
// Открыть текст в UTF-8...
inline constexpr std::string_view kMenuOpenTextUtf8 = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"" \xF2\xE5\xEA\xF1\xF2"" \xE2"" UTF-8...";
// Исходный текст из UTF-8
inline constexpr std::string_view kMenuSourceFromUtf8 = "\xC8\xF1\xF5\xEE\xE4\xED\xFB\xE9"" \xF2\xE5\xEA\xF1\xF2"" \xE8\xE7"" UTF-8";
// Сохранить результат...
inline constexpr std::string_view kMenuSaveResult = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC"" \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2...";
// Сохранить результат в UTF-8...
inline constexpr std::string_view kMenuSaveResultUtf8 = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC"" \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2"" \xE2"" UTF-8...";
// Результат в исходный текст
inline constexpr std::string_view kMenuResultToSource = "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2"" \xE2"" \xE8\xF1\xF5\xEE\xE4\xED\xFB\xE9"" \xF2\xE5\xEA\xF1\xF2";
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
// Ошибка
inline constexpr std::string_view kErrorCaption = "\xCE\xF8\xE8\xE1\xEA\xE0";
// Ошибка создания файла\n
inline constexpr std::string_view kCreateErrorText = "\xCE\xF8\xE8\xE1\xEA\xE0"" \xF1\xEE\xE7\xE4\xE0\xED\xE8\xFF"" \xF4\xE0\xE9\xEB\xE0\n";
// Код ошибки системы: (then the number; where the system has no text for it)
inline constexpr std::string_view kSystemErrorCodeText = "\xCA\xEE\xE4 \xEE\xF8\xE8\xE1\xEA\xE8 \xF1\xE8\xF1\xF2\xE5\xEC\xFB: ";
// Причина неизвестна.
inline constexpr std::string_view kUnknownReasonText = "\xCF\xF0\xE8\xF7\xE8\xED\xE0 \xED\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xE0.";
// Ошибка чтения\n
inline constexpr std::string_view kReadErrorText = "\xCE\xF8\xE8\xE1\xEA\xE0"" \xF7\xF2\xE5\xED\xE8\xFF\n";
// Файл слишком велик (предел 2 ГБ)\n
inline constexpr std::string_view kTooLargeText = "\xD4\xE0\xE9\xEB"" \xF1\xEB\xE8\xF8\xEA\xEE\xEC"" \xE2\xE5\xEB\xE8\xEA"" (\xEF\xF0\xE5\xE4\xE5\xEB"" 2 \xC3\xC1)\n";
// Не найдена папка готовых наборов:\n
inline constexpr std::string_view kNoTablesFolderText = "\xCD\xE5"" \xED\xE0\xE9\xE4\xE5\xED\xE0"" \xEF\xE0\xEF\xEA\xE0"" \xE3\xEE\xF2\xEE\xE2\xFB\xF5"" \xED\xE0\xE1\xEE\xF0\xEE\xE2:\n";
// Не удалось прочитать готовые наборы:\n
inline constexpr std::string_view kTableUnreadableText = "\xCD\xE5"" \xF3\xE4\xE0\xEB\xEE\xF1\xFC"" \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC"" \xE3\xEE\xF2\xEE\xE2\xFB\xE5"" \xED\xE0\xE1\xEE\xF0\xFB:\n";
// UTF-8
inline constexpr std::string_view kUtf8Caption = "UTF-8";
// Символов, которых нет в Windows-1251, заменено знаком «?»: 
inline constexpr std::string_view kUnmappableText = "\xD1\xE8\xEC\xE2\xEE\xEB\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xF5"" \xED\xE5\xF2"" \xE2"" Windows-1251, \xE7\xE0\xEC\xE5\xED\xE5\xED\xEE"" \xE7\xED\xE0\xEA\xEE\xEC"" \xAB?\xBB: ";
// Символов, которых нет в Windows-1251: 
inline constexpr std::string_view kKeptUnmappableText = "\xD1\xE8\xEC\xE2\xEE\xEB\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xF5"" \xED\xE5\xF2"" \xE2"" Windows-1251: ";
// Они остались в исходном тексте, но набор и результат видят вместо них знак «?».
inline constexpr std::string_view kKeptUnmappableNote = "\xCE\xED\xE8"" \xEE\xF1\xF2\xE0\xEB\xE8\xF1\xFC"" \xE2"" \xE8\xF1\xF5\xEE\xE4\xED\xEE\xEC"" \xF2\xE5\xEA\xF1\xF2\xE5, \xED\xEE"" \xED\xE0\xE1\xEE\xF0"" \xE8"" \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2"" \xE2\xE8\xE4\xFF\xF2"" \xE2\xEC\xE5\xF1\xF2\xEE"" \xED\xE8\xF5"" \xE7\xED\xE0\xEA"" \xAB?\xBB.";
// , например: 
inline constexpr std::string_view kUnmappableExamplesText = ", \xED\xE0\xEF\xF0\xE8\xEC\xE5\xF0: ";
// Байтов, которые не складываются в символы UTF-8, оставлено как есть: 
inline constexpr std::string_view kInvalidUtf8Text = "\xC1\xE0\xE9\xF2\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xE5"" \xED\xE5"" \xF1\xEA\xEB\xE0\xE4\xFB\xE2\xE0\xFE\xF2\xF1\xFF"" \xE2"" \xF1\xE8\xEC\xE2\xEE\xEB\xFB"" UTF-8, \xEE\xF1\xF2\xE0\xE2\xEB\xE5\xED\xEE"" \xEA\xE0\xEA"" \xE5\xF1\xF2\xFC: ";
// Символов, которых нет в Windows-1251, записано знаком «?»: 
inline constexpr std::string_view kSaveLossText = "\xD1\xE8\xEC\xE2\xEE\xEB\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xF5"" \xED\xE5\xF2"" \xE2"" Windows-1251, \xE7\xE0\xEF\xE8\xF1\xE0\xED\xEE"" \xE7\xED\xE0\xEA\xEE\xEC"" \xAB?\xBB: ";
// Подбор набора
inline constexpr std::string_view kGuessCaption = "\xCF\xEE\xE4\xE1\xEE\xF0"" \xED\xE0\xE1\xEE\xF0\xE0";
// Текст читается правильно как есть.
inline constexpr std::string_view kGuessReadsRight = "\xD2\xE5\xEA\xF1\xF2"" \xF7\xE8\xF2\xE0\xE5\xF2\xF1\xFF"" \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE"" \xEA\xE0\xEA"" \xE5\xF1\xF2\xFC.";
// Текст читается правильно как UTF-8.
inline constexpr std::string_view kGuessReadsRightAsUtf8 = "\xD2\xE5\xEA\xF1\xF2 \xF7\xE8\xF2\xE0\xE5\xF2\xF1\xFF \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE \xEA\xE0\xEA UTF-8.";
// Текст читается правильно как UTF-8, прочтённый дважды.
inline constexpr std::string_view kGuessReadsRightAsUtf8Twice = "\xD2\xE5\xEA\xF1\xF2 \xF7\xE8\xF2\xE0\xE5\xF2\xF1\xFF \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE \xEA\xE0\xEA UTF-8, \xEF\xF0\xEE\xF7\xF2\xB8\xED\xED\xFB\xE9 \xE4\xE2\xE0\xE6\xE4\xFB.";
// Текст читается правильно как текст консоли DOS (CP866).
inline constexpr std::string_view kGuessReadsRightAsConsole = "\xD2\xE5\xEA\xF1\xF2 \xF7\xE8\xF2\xE0\xE5\xF2\xF1\xFF \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE \xEA\xE0\xEA \xF2\xE5\xEA\xF1\xF2 \xEA\xEE\xED\xF1\xEE\xEB\xE8 DOS (CP866).";
// Текст исправит: 
inline constexpr std::string_view kGuessRepairedBy = "\xD2\xE5\xEA\xF1\xF2 \xE8\xF1\xEF\xF0\xE0\xE2\xE8\xF2: ";
// Показать все
inline constexpr std::string_view kGuessShowAll = "\xCF\xEE\xEA\xE0\xE7\xE0\xF2\xFC \xE2\xF1\xE5";
// Текст пуст: подбирать нечего.
inline constexpr std::string_view kGuessNothing = "\xD2\xE5\xEA\xF1\xF2"" \xEF\xF3\xF1\xF2: \xEF\xEE\xE4\xE1\xE8\xF0\xE0\xF2\xFC"" \xED\xE5\xF7\xE5\xE3\xEE.";
// Исправление
inline constexpr std::string_view kGuessColumnTable = "\xC8\xF1\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xE5";
// Уверенность
inline constexpr std::string_view kGuessColumnSure = "\xD3\xE2\xE5\xF0\xE5\xED\xED\xEE\xF1\xF2\xFC";
// Начало текста
inline constexpr std::string_view kGuessColumnPreview = "\xCD\xE0\xF7\xE0\xEB\xEE"" \xF2\xE5\xEA\xF1\xF2\xE0";
// Отмена
inline constexpr std::string_view kCancelButton = "\xCE\xF2\xEC\xE5\xED\xE0";
// Как есть
inline constexpr std::string_view kAsIsInWords = "\xCA\xE0\xEA"" \xE5\xF1\xF2\xFC";
// Текст в UTF-8
inline constexpr std::string_view kUtf8InWords = "\xD2\xE5\xEA\xF1\xF2"" \xE2"" UTF-8";
// Текст в UTF-8, прочтённый дважды
inline constexpr std::string_view kUtf8TwiceInWords =
    "\xD2\xE5\xEA\xF1\xF2"" \xE2"" UTF-8, \xEF\xF0\xEE\xF7\xF2\xB8\xED\xED\xFB\xE9"" \xE4\xE2\xE0\xE6\xE4\xFB";
// Текст в UTF-8, прочтённый трижды
inline constexpr std::string_view kUtf8ThriceInWords =
    "\xD2\xE5\xEA\xF1\xF2"" \xE2"" UTF-8, \xEF\xF0\xEE\xF7\xF2\xB8\xED\xED\xFB\xE9"" \xF2\xF0\xE8\xE6\xE4\xFB";
// Из консоли DOS (CP866)
inline constexpr std::string_view kConsoleInWords = "\xC8\xE7"" \xEA\xEE\xED\xF1\xEE\xEB\xE8"" DOS (CP866)";
// Слова, набранные в латинской раскладке
inline constexpr std::string_view kLayoutWordsInWords =
    "\xD1\xEB\xEE\xE2\xE0, \xED\xE0\xE1\xF0\xE0\xED\xED\xFB\xE5 \xE2 \xEB\xE0\xF2\xE8\xED\xF1\xEA\xEE\xE9 \xF0\xE0\xF1\xEA\xEB\xE0\xE4\xEA\xE5";
// По частям: 
inline constexpr std::string_view kInPartsInWords = "\xCF\xEE \xF7\xE0\xF1\xF2\xFF\xEC: ";
// строки 
inline constexpr std::string_view kLinesInWords = "\xF1\xF2\xF0\xEE\xEA\xE8 ";
//  как есть
inline constexpr std::string_view kLeftAsTheyAreInWords = " \xEA\xE0\xEA \xE5\xF1\xF2\xFC";
// , затем 
inline constexpr std::string_view kThen = ", \xE7\xE0\xF2\xE5\xEC ";
//  (потеряно символов: 
inline constexpr std::string_view kLostInWords = " (\xEF\xEE\xF2\xE5\xF0\xFF\xED\xEE"" \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2: ";
// маловероятно
inline constexpr std::string_view kUnlikelyInWords = "\xEC\xE0\xEB\xEE\xE2\xE5\xF0\xEE\xFF\xF2\xED\xEE";
// не уверен
inline constexpr std::string_view kUnsureInWords = "\xED\xE5"" \xF3\xE2\xE5\xF0\xE5\xED";
// вероятно
inline constexpr std::string_view kLikelyInWords = "\xE2\xE5\xF0\xEE\xFF\xF2\xED\xEE";
// почти наверняка
inline constexpr std::string_view kAlmostCertainInWords = "\xEF\xEE\xF7\xF2\xE8"" \xED\xE0\xE2\xE5\xF0\xED\xFF\xEA\xE0";
// В исходном тексте символов, которых нет в Windows-1251: 
inline constexpr std::string_view kPaneLostText = "\xC2"" \xE8\xF1\xF5\xEE\xE4\xED\xEE\xEC"" \xF2\xE5\xEA\xF1\xF2\xE5"" \xF1\xE8\xEC\xE2\xEE\xEB\xEE\xE2, \xEA\xEE\xF2\xEE\xF0\xFB\xF5"" \xED\xE5\xF2"" \xE2"" Windows-1251: ";

inline constexpr std::string_view kStartTitle = "Tarvisk 1.3.2e";
inline constexpr std::string_view kWidthTitlePrefix = "Tarvisk 1.3.2d, w:";

}  // namespace tarvisk::app::text
