// The one place where text crosses between the program's Windows-1251 bytes and the W API's UTF-16.
#include "app/app.h"

#include <climits>

namespace tarvisk::app {

namespace {
constexpr UINT kCodePage = 1251;

int ClampedLength(std::size_t size) {
  return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}
}  // namespace

std::wstring ToWide(std::string_view bytes) {
  std::wstring wide;
  if (bytes.empty()) return wide;
  const int length = ClampedLength(bytes.size());
  // Every byte of the code page maps to exactly one UTF-16 unit.
  wide.resize(static_cast<std::size_t>(length));
  const int written = MultiByteToWideChar(kCodePage, 0, bytes.data(), length, wide.data(), length);
  wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return wide;
}

std::string ToBytes(std::wstring_view wide) {
  std::string bytes;
  if (wide.empty()) return bytes;
  const int length = ClampedLength(wide.size());
  const int needed = WideCharToMultiByte(kCodePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(kCodePage, 0, wide.data(), length, bytes.data(), needed, nullptr, nullptr);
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

void SetControlWideText(App& app, HWND control, const std::wstring& wide) {
  ProgramTextGuard guard(app);
  SetWindowTextW(control, wide.c_str());
}

void SetControlText(App& app, HWND control, std::string_view bytes) {
  SetControlWideText(app, control, ToWide(bytes));
}

}  // namespace tarvisk::app
