// The one place where text crosses between the program's Windows-1251 bytes and the W API's UTF-16
// (and, for the guess, the DOS console's code page).
#include "app/app.h"

#include <array>
#include <climits>
#include <optional>

#include "app/text_view.h"
#include "table/decode.h"

namespace tarvisk::app {

namespace {
constexpr UINT kCodePage = 1251;
constexpr UINT kConsoleCodePage = 866;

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

}  // namespace

std::wstring ToWide(std::string_view bytes) {
  const std::array<wchar_t, 256>* table = ByteTable();
  if (!table) return FromCodePage(kCodePage, bytes);
  std::wstring wide(bytes.size(), L'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) wide[i] = (*table)[static_cast<unsigned char>(bytes[i])];
  return wide;
}

std::string ToBytes(std::wstring_view wide) { return ToCodePage(kCodePage, wide); }

std::wstring DecodeToWide(std::string_view source, const SubstitutionTable& table, int width) {
  const std::array<wchar_t, 256>* units = ByteTable();
  if (!units) return ToWide(DecodeAndWrap(source, table, width));
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string piece;
  const auto inPieces = [&](auto&& take) {
    StreamDecoder decoder(table, width);
    for (std::size_t at = 0; at < source.size(); at += kPiece) {
      piece.clear();
      decoder.Feed(source.substr(at, kPiece), piece);
      take(piece);
    }
    piece.clear();
    decoder.Finish(piece);
    take(piece);
  };
  // Decoding a piece that stays in the cache costs less than fresh memory for a copy of the whole,
  // so the pieces are made twice: once for the size, then widened into the result, sized once.
  std::size_t size = 0;
  inPieces([&](const std::string& bytes) { size += bytes.size(); });
  std::wstring wide(size, L'\0');
  wchar_t* out = wide.data();
  inPieces([&](const std::string& bytes) {
    for (const char byte : bytes) *out++ = (*units)[static_cast<unsigned char>(byte)];
  });
  return wide;
}

std::string ToBytesCountingLost(std::wstring_view wide, std::size_t& lost) {
  std::string bytes = ToBytes(wide);
  lost = CountLost(wide, ToWide(bytes));
  return bytes;
}

std::string ToConsoleBytes(std::wstring_view wide, std::size_t& lost) {
  std::string bytes = ToCodePage(kConsoleCodePage, wide);
  lost = CountLost(wide, FromCodePage(kConsoleCodePage, bytes));
  return bytes;
}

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
  // A pane takes the text over; any other control copies it.
  if (SendMessageW(control, kTextViewTakeTextMessage, 0, reinterpret_cast<LPARAM>(&wide))) return;
  SetWindowTextW(control, wide.c_str());
}

void SetControlText(App& app, HWND control, std::string_view bytes) {
  SetControlWideText(app, control, ToWide(bytes));
}

}  // namespace tarvisk::app
