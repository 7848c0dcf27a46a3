// The one place where text crosses between the program's Windows-1251 bytes and the W API's UTF-16
// (and, for the guess, the DOS console's code page).
#include "app/shell/app.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/panes/text_view.h"
#include "table/decode.h"

namespace tarvisk::app {

namespace {
constexpr UINT kCodePage = 1251;

int ClampedLength(std::size_t size) {
  return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

// Both code pages give one byte per UTF-16 unit and one unit per byte, so a character that did not
// survive the trip there and back is one that the code page lacks.
std::size_t CountLost(std::wstring_view wide, std::wstring_view back) {
  if (back.size() != wide.size()) return wide.size();
  std::size_t lost = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) lost += wide[i] != back[i] ? 1 : 0;
  return lost;
}

std::string ToCodePage(UINT codePage, std::wstring_view wide) {
  std::string bytes;
  if (wide.empty()) return bytes;
  const int length = ClampedLength(wide.size());
  const int needed = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(codePage, 0, wide.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

std::wstring FromCodePage(UINT codePage, std::string_view bytes) {
  std::wstring wide;
  if (bytes.empty()) return wide;
  const int length = ClampedLength(bytes.size());
  wide.resize(static_cast<std::size_t>(length));
  const int written = MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), length);
  wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return wide;
}

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where the platform gives no table of the code page: its own conversion, '?' for what it lacks.
std::string ToCodePageNoBestFit(std::wstring_view wide, std::size_t* lost) {
  std::string bytes;
  if (lost) *lost = 0;
  if (wide.empty()) return bytes;
  const int length = ClampedLength(wide.size());
  constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
  const int needed = WideCharToMultiByte(kCodePage, kFlags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(kCodePage, kFlags, wide.data(), length, bytes.data(), needed, "?", nullptr);
  if (lost) *lost = CountLost(wide, FromCodePage(kCodePage, bytes));
  return bytes;
}

// Every byte of the code page maps to exactly one UTF-16 unit: the platform's own mapping of each,
// asked once, converts a text of any size in one pass.
const std::array<wchar_t, 256>* ByteTable() {
  static const std::optional<std::array<wchar_t, 256>> table = []() -> std::optional<std::array<wchar_t, 256>> {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    std::array<wchar_t, 256> units{};
    const int written = MultiByteToWideChar(kCodePage, 0, bytes.data(), 256, units.data(), 256);
    if (written != 256) return std::nullopt;
    return units;
  }();
  return table ? &*table : nullptr;
}

// The way back: each unit that one byte alone gives, and that the platform turns back into that
// byte; -1 for every other unit, which only the platform converts (best fit, '?').
using ReverseTable = std::array<std::int16_t, 0x10000>;
const ReverseTable* UnitTable() {
  static const std::unique_ptr<ReverseTable> table = []() -> std::unique_ptr<ReverseTable> {
    const std::array<wchar_t, 256>* units = ByteTable();
    if (!units) return nullptr;
    std::array<char, 256> back{};
    if (WideCharToMultiByte(kCodePage, 0, units->data(), 256, back.data(), 256, nullptr, nullptr) != 256) return nullptr;
    auto reverse = std::make_unique<ReverseTable>();
    reverse->fill(-1);
    std::array<int, 0x10000> seen{};
    for (const wchar_t unit : *units) ++seen[static_cast<std::uint16_t>(unit)];
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const auto unit = static_cast<std::uint16_t>((*units)[byte]);
      if (seen[unit] == 1 && static_cast<unsigned char>(back[byte]) == byte)
        (*reverse)[unit] = static_cast<std::int16_t>(byte);
    }
    return reverse;
  }();
  return table.get();
}

}  // namespace

std::wstring ToWide(std::string_view bytes) {
  const std::array<wchar_t, 256>* table = ByteTable();
  if (!table) return FromCodePage(kCodePage, bytes);
  std::wstring wide(bytes.size(), L'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) wide[i] = (*table)[static_cast<unsigned char>(bytes[i])];
  return wide;
}

namespace {

// A character Windows-1251 lacks becomes one '?' (a pair of surrogates is one character), never a
// look-alike: the best fit the platform offers would turn box drawing into Cyrillic letters.
std::string ToBytes(std::wstring_view wide, std::size_t* lost) {
  const ReverseTable* reverse = UnitTable();
  if (!reverse) return ToCodePageNoBestFit(wide, lost);
  std::string bytes(wide.size(), '\0');
  std::size_t written = 0;
  std::size_t missing = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const std::int16_t byte = (*reverse)[static_cast<std::uint16_t>(wide[i])];
    if (byte >= 0) {
      bytes[written++] = static_cast<char>(byte);
      continue;
    }
    bytes[written++] = '?';
    ++missing;
    if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) ++i;
  }
  bytes.resize(written);
  if (lost) *lost = missing;
  return bytes;
}

}  // namespace

std::string ToBytes(std::wstring_view wide) { return ToBytes(wide, nullptr); }

std::wstring DecodeToWide(std::string_view source, const SubstitutionTable& table, int width) {
  const std::array<wchar_t, 256>* units = ByteTable();
  if (!units) return ToWide(DecodeAndWrap(source, table, width));
  // Pieces decoded into a buffer that stays in the cache and widened straight into the result,
  // sized once: fresh memory for a byte copy of the whole would cost more than the decoding.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::wstring wide(DecodedAndWrappedSize(source, table, width), L'\0');
  std::size_t written = 0;
  std::string piece;
  const auto widen = [&] {
    if (piece.size() > wide.size() - written) return false;
    wchar_t* out = wide.data() + written;
    for (const char byte : piece) *out++ = (*units)[static_cast<unsigned char>(byte)];
    written += piece.size();
    piece.clear();
    return true;
  };
  StreamDecoder decoder(table, width);
  for (std::size_t at = 0; at < source.size(); at += kPiece) {
    decoder.Feed(source.substr(at, kPiece), piece);
    if (!widen()) return ToWide(DecodeAndWrap(source, table, width));
  }
  decoder.Finish(piece);
  if (!widen() || written != wide.size()) return ToWide(DecodeAndWrap(source, table, width));
  return wide;
}

std::string ToBytesCountingLost(std::wstring_view wide, std::size_t& lost) { return ToBytes(wide, &lost); }

std::string ToUtf8(std::wstring_view wide) { return ToCodePage(CP_UTF8, wide); }


void ReadWindowText(HWND window, std::wstring& into) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) {
    into.clear();
    return;
  }
  into.resize(static_cast<std::size_t>(length) + 1);
  const int copied = GetWindowTextW(window, into.data(), length + 1);
  into.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

std::string GetControlText(HWND control) {
  std::wstring wide;
  ReadWindowText(control, wide);
  return ToBytes(wide);
}

namespace {
// While it lives, the notifications that a control sends about the program's own text setting are
// dropped.
class ProgramTextGuard {
 public:
  explicit ProgramTextGuard(App& app) : app_(app) { ++app_.programTextDepth; }
  ~ProgramTextGuard() { --app_.programTextDepth; }
  ProgramTextGuard(const ProgramTextGuard&) = delete;
  ProgramTextGuard& operator=(const ProgramTextGuard&) = delete;

 private:
  App& app_;
};
}  // namespace

void SetControlWideText(App& app, HWND control, std::wstring wide) {
  ProgramTextGuard guard(app);
  if (control == app.sourcePane) ++app.sourceTextSets;
  // A pane takes the text over; any other control copies it.
  if (SendMessageW(control, kTextViewTakeTextMessage, 0, reinterpret_cast<LPARAM>(&wide))) return;
  SetWindowTextW(control, wide.c_str());
}

void SetControlText(App& app, HWND control, std::string_view bytes) {
  SetControlWideText(app, control, ToWide(bytes));
}

}  // namespace tarvisk::app
