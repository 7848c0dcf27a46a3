// Texts in and out of the window: opening a text file as it is or from UTF-8, re-reading the source
// as UTF-8, saving the result, and moving the result into the source.
#include "app/repair/text_commands.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "app/repair/repair_commands.h"
#include "app/shell/dialogs.h"
#include "app/shell/file_io.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "strings/byte_string.h"
#include "table/presets.h"
#include "text/source_text.h"

namespace tarvisk::app {
namespace {

const char* ReadFailureText(ReadStatus status) {
  return status == ReadStatus::TooLarge ? text::kTooLargeText.data() : text::kReadErrorText.data();
}

// Whether the font message boxes use has a glyph of its own for the character.
bool MessageFontDraws(wchar_t character) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!font || !dc) {
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    return false;
  }
  const HGDIOBJ old = SelectObject(dc, font);
  WORD glyph = 0xFFFF;
  const bool found = GetGlyphIndicesW(dc, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return found;
}

// A character named in a message: itself where the message's font can draw it, else its code
// (U+2554), so that no box stands for it.
void AppendCodePoint(std::wstring& text, char32_t codePoint) {
  if (codePoint < 0x10000 && MessageFontDraws(static_cast<wchar_t>(codePoint))) {
    text += static_cast<wchar_t>(codePoint);
    return;
  }
  wchar_t code[16] = {};
  swprintf(code, 16, L"U+%04X", static_cast<unsigned>(codePoint));
  text += code;
}

// The source pane's text as bytes, the characters Windows-1251 lacks counted in `losses`.
std::string SourceBytes(App& app, Utf8ReadingLosses& losses) {
  ReadWindowText(app.sourcePane, app.sourceBuffer);
  std::size_t lost = 0;
  std::string bytes = ToBytesCountingLost(app.sourceBuffer, lost);
  losses.unmappable += lost;
  return bytes;
}

}  // namespace

std::wstring CountText(std::uint64_t count) {
  return ToWide(DecimalText(static_cast<std::int32_t>(std::min<std::uint64_t>(count, 0x7FFFFFFF))));
}

std::string SourceTextAsIs(std::string_view fileBytes) {
  SubstitutionTable plain;
  FillPreset(PresetKind::Plain, plain, CellWriter{});
  return BuildSourceText(fileBytes, plain.entries);
}

std::wstring SourceTextOfCharacters(std::u16string_view characters) {
  std::wstring text;
  text.reserve(characters.size());
  for (const char16_t unit : characters) {
    if (unit == u'\0') {
      text += L"{0}";  // byte 0 as the plain table's cell shows it, as SourceTextAsIs does
    } else {
      text += static_cast<wchar_t>(unit);
    }
  }
  return text;
}

std::wstring LossesText(const Utf8ReadingLosses& losses, Unmappable unmappable) {
  const bool kept = unmappable == Unmappable::KeptInPane;
  std::wstring text;
  if (losses.unmappable > 0) {
    text = ToWide(kept ? text::kKeptUnmappableText : text::kUnmappableText) + CountText(losses.unmappable);
    if (!losses.unmappableExamples.empty()) {
      text += ToWide(text::kUnmappableExamplesText);
      for (std::size_t i = 0; i < losses.unmappableExamples.size(); ++i) {
        if (i > 0) text += L' ';
        AppendCodePoint(text, losses.unmappableExamples[i]);
      }
    }
    text += L'.';
    if (kept) text += L'\n' + ToWide(text::kKeptUnmappableNote);
  }
  if (losses.invalid > 0) {
    if (!text.empty()) text += L'\n';
    text += ToWide(text::kInvalidUtf8Text) + CountText(losses.invalid) + L'.';
  }
  return text;
}

std::wstring SourceTextOfUtf8(std::string& utf8, Utf8ReadingLosses& losses) {
  // Every character stays in the pane, those Windows-1251 lacks too (the table sees them as '?',
  // and they are counted), so that a reading of the guess can still bring them back.
  std::u16string characters = Utf8ToUtf16Keeping(WithoutUtf8ByteOrderMark(utf8), &losses);
  std::string().swap(utf8);  // a big file's bytes are not held beside its two texts
  return SourceTextOfCharacters(characters);
}

namespace {

// The source now holds the text to repair next: the output shows it as it is, and the next guess
// starts from there, not from the table that repaired the last one.
void LoadPlainTableForNewSource(App& app) {
  FillPreset(PresetKind::Plain, app.table, app.cellWriter);
  RefreshOutput(app);
}

}  // namespace

void ReportLosses(App& app, const Utf8ReadingLosses& losses, Unmappable unmappable) {
  if (losses.Any()) ShowNotice(app.window, text::kUtf8Caption, LossesText(losses, unmappable));
}

// A big text is read on a thread of its own; what its reading lost is said once it is shown.
bool OpenTextInBackground(App& app, const std::filesystem::path& chosen, TextEncoding encoding) {
  auto losses = std::make_shared<Utf8ReadingLosses>();
  BackgroundText how;
  if (encoding == TextEncoding::Utf8) {
    how.makeSourceWide = [losses](std::string& bytes) { return SourceTextOfUtf8(bytes, *losses); };
  } else {
    how.makeSource = [](std::string& bytes) {
      SubstitutionTable plain;  // as SourceTextAsIs, in the file's own buffer where it can be
      FillPreset(PresetKind::Plain, plain, CellWriter{});
      BuildSourceTextInPlace(bytes, plain.entries);
    };
  }
  how.reportFailure = [chosen](App& loaded, ReadStatus status) {
    ShowMessageWithName(loaded.window, text::kErrorCaption, ReadFailureText(status), chosen);
  };
  how.afterShown = [losses](App& loaded) { ReportLosses(loaded, *losses, Unmappable::KeptInPane); };
  if (!LoadInBackground(app, chosen, std::move(how))) return false;
  app.lastTextFolder = chosen.parent_path();
  return true;
}

void OpenTextFile(App& app, TextEncoding encoding) {
  const std::optional<std::filesystem::path> chosen = AskTextFileName(app.window, TextDialog::Open, app.lastTextFolder);
  if (!chosen) return;
  if (OpenTextInBackground(app, *chosen, encoding)) return;
  FileContents file = ReadWholeFile(*chosen);
  if (file.status != ReadStatus::Ok) {
    ShowMessageWithName(app.window, text::kErrorCaption, ReadFailureText(file.status), *chosen);
    return;
  }
  app.lastTextFolder = chosen->parent_path();
  Utf8ReadingLosses losses;
  if (encoding == TextEncoding::Utf8) {
    SetControlWideText(app, app.sourcePane, SourceTextOfUtf8(file.bytes, losses));
  } else {
    SetControlText(app, app.sourcePane, SourceTextAsIs(file.bytes));
  }
  RefreshOutput(app);
  ReportLosses(app, losses, Unmappable::KeptInPane);
}

void SourceFromUtf8(App& app) {
  Utf8ReadingLosses losses;
  const std::string bytes = SourceBytes(app, losses);
  Utf8ReadingLosses decoding;
  // As "Открыть текст в UTF-8...": what Windows-1251 lacks stays in the pane, counted.
  const std::u16string decoded = Utf8ToUtf16Keeping(bytes, &decoding);
  SetControlWideText(app, app.sourcePane, SourceTextOfCharacters(decoded));
  LoadPlainTableForNewSource(app);
  // Characters the pane held that no byte stands for could not be read as UTF-8: they became '?'.
  std::wstring text = LossesText(decoding, Unmappable::KeptInPane);
  const std::wstring replaced = LossesText(losses, Unmappable::Replaced);
  if (!text.empty() && !replaced.empty()) text += L'\n';
  text += replaced;
  if (!text.empty()) ShowNotice(app.window, text::kUtf8Caption, text);
}

void SaveResult(App& app, TextEncoding encoding) {
  const std::optional<std::filesystem::path> chosen = AskTextFileName(app.window, TextDialog::Save, app.lastTextFolder);
  if (!chosen) return;
  ReadWindowText(app.outputPane, app.outputBuffer);
  std::size_t lost = 0;
  const std::string bytes = ToBytesCountingLost(app.outputBuffer, lost);
  if (!SaveBytes(app, *chosen, encoding == TextEncoding::Utf8 ? Cp1251ToUtf8(bytes) : bytes)) return;
  if (lost > 0) ShowNotice(app.window, text::kMessageCaption, ToWide(text::kSaveLossText) + CountText(lost) + L'.');
}

void ResultToSource(App& app) {
  ReadWindowText(app.outputPane, app.outputBuffer);
  SetControlWideText(app, app.sourcePane, app.outputBuffer);
  LoadPlainTableForNewSource(app);
}

}  // namespace tarvisk::app
