// Proves the Win32 test chain on its own: this program is cross-built, started under Wine by ctest,
// makes a real top-level window with a real edit control, and reads back what it set.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers a bare window class, opens one visible window of it for each fixture test, and checks
// window text and code page conversion. Setup registers before creating, and teardown destroys
// before unregistering, because a class with open windows cannot be unregistered.
constexpr wchar_t kClassName[] = L"TarviskPlumbingCheck";

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class PlumbingWindow : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    // RegisterClassExW fails unless the structure's size is filled in.
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"Plumbing check", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CW_USEDEFAULT, CW_USEDEFAULT, 400, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // A failure here skips the test body but not TearDown, which therefore checks for null.
    ASSERT_NE(window_, nullptr) << "CreateWindowExW failed, error " << GetLastError();
  }

  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
  }

  static std::wstring TextOf(HWND control) {
    // One extra unit for the terminator: the 14-character title needs a buffer of 15.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // Cuts the buffer to the count actually copied, dropping the terminator.
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  HWND window_ = nullptr;
};

TEST_F(PlumbingWindow, TopLevelWindowIsVisibleAndKeepsItsTitle) {
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_EQ(TextOf(window_), L"Plumbing check");
}

TEST_F(PlumbingWindow, EditControlReturnsCyrillicTextUnchanged) {
  // As a child of window_, the control is destroyed with it in TearDown.
  HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, window_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  const std::wstring russian = L"\x041F\x0440\x0438\x0432\x0435\x0442";
  SetWindowTextW(edit, russian.c_str());
  EXPECT_EQ(TextOf(edit), russian);
}

TEST(Plumbing, Cp1251ConversionIsAvailable) {
  const char bytes[] = "\xCF\xF0\xE8";
  wchar_t wide[4] = {};
  // Passing 3 leaves the terminator unconverted; the zeroed fourth element of wide ends the
  // string.
  ASSERT_EQ(MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes, 3, wide, 4), 3);
  EXPECT_EQ(std::wstring(wide), L"\x041F\x0440\x0438");
}

}  // namespace
