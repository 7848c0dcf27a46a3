// A window or control that cannot be made: the program says so in a message box and starts no loop,
// and shutting down what was made does not crash.
#include "tests/shell/app_fixture.h"

#include <memory>

#include "tests/shell/modal_answerer.h"

namespace tarvisk::test {
namespace {

// Refuses the creation of one window, chosen by class name and control number, through the thread's
// CBT hook, as a system out of window resources would.
class CreationRefuser {
 public:
  CreationRefuser(const wchar_t* windowClass, int controlNumber) {
    windowClass_ = windowClass;
    controlNumber_ = controlNumber;
    hook_ = SetWindowsHookExW(WH_CBT, &CreationRefuser::OnCbt, nullptr, GetCurrentThreadId());
  }
  ~CreationRefuser() { UnhookWindowsHookEx(hook_); }
  CreationRefuser(const CreationRefuser&) = delete;
  CreationRefuser& operator=(const CreationRefuser&) = delete;

 private:
  // The class as the window has it: the name in the creation record may be an atom or carry the
  // version prefix of the manifest's common controls.
  static bool IsChosen(HWND window, const CREATESTRUCTW& creation) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (_wcsicmp(name, windowClass_) != 0) return false;
    return controlNumber_ < 0 || reinterpret_cast<INT_PTR>(creation.hMenu) == controlNumber_;
  }
  static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND &&
        IsChosen(reinterpret_cast<HWND>(wParam), *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs))
      return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline const wchar_t* windowClass_ = nullptr;
  static inline int controlNumber_ = -1;
  HHOOK hook_ = nullptr;
};

struct RefusedWindow {
  const char* name;
  const wchar_t* windowClass;
  int controlNumber;
};

class CreationFailure : public testing::TestWithParam<RefusedWindow> {};

TEST_P(CreationFailure, ShowsAMessageAndStartsNothing) {
  auto app = std::make_unique<app::App>();
  ModalAnswerer answerer({Answer::Press(IDOK)});
  bool started = true;
  {
    CreationRefuser refuser(GetParam().windowClass, GetParam().controlNumber);
    started = app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe");
  }
  EXPECT_FALSE(started);
  ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].caption, L"Tarvisk");
  EXPECT_EQ(answerer.seen()[0].text, app::ToWide("\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xF1\xEE\xE7\xE4\xE0\xF2\xFC "
                                                 "\xEE\xEA\xED\xEE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB."));
  app::ShutDown(*app);
  EXPECT_EQ(app->window, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, CreationFailure,
                         testing::Values(RefusedWindow{"MainWindow", L"TarviskMainWindow", -1},
                                         RefusedWindow{"SourcePane", L"Edit", 256},
                                         RefusedWindow{"WidthSlider", L"msctls_trackbar32", 301},
                                         RefusedWindow{"PatternField", L"Edit", 300},
                                         RefusedWindow{"LastCell", L"Edit", 255}),
                         [](const testing::TestParamInfo<RefusedWindow>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvisk::test
