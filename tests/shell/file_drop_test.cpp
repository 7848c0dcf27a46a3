// Files dropped on the window, through the drop target the window registered: called directly as
// the system calls it, and through a real in-process drag (DoDragDrop) over several controls.
#include "tests/shell/files_support.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

// A drag's data: a file list (CF_HDROP, wide paths), or, for the refusal cases, no file list at all.
class DraggedFiles final : public IDataObject {
 public:
  // With offerFileList false the paths are still stored, but QueryGetData and GetData both refuse
  // the format.
  explicit DraggedFiles(std::vector<std::wstring> paths, bool offerFileList = true)
      : paths_(std::move(paths)), offerFileList_(offerFileList) {}

  // Answers for the two interfaces the object has and clears the result for others, as COM callers
  // expect. No reference is counted, because the counts below are constants.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The fixed counts never reach zero, so a Release destroys nothing. The object must outlive
  // whoever still holds a pointer to it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // Asking QueryGetData first keeps the two methods in agreement about what is offered.
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    // A new block is made on each call, so a receiver that frees its copy does not disturb a later
    // request.
    medium->hGlobal = FileList();
    medium->pUnkForRelease = nullptr;  // the receiver frees the copy
    return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // The storage types are bit flags and a caller may name several, so the memory flag is tested
    // with a mask, while format and aspect must match exactly.
    const bool files = offerFileList_ && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) &&
                       format->dwAspect == DVASPECT_CONTENT;
    return files ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // Callers may look at this pointer even after a failure, so it is not left unset.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // The formats cannot be listed, so a target has to ask for CF_HDROP directly.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // DROPFILES, then each path with its terminator, then one more terminator.
  HGLOBAL FileList() const {
    // For the paths "a" and "b" this builds a, null, b, null, null: five characters. The empty
    // name at the end is what marks the end of the list.
    std::wstring names;
    // The null is appended as a character. As a string literal it would count as empty and add
    // nothing.
    for (const std::wstring& path : paths_) names += path + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    // GHND gives movable memory filled with zeros, so the header fields not set below, such as the
    // drop point, are zero.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    if (memory == nullptr) return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset of the names from the start of the block, in bytes. It must match the place where
    // memcpy puts them, just behind the header.
    header->pFiles = sizeof(DROPFILES);
    // Tells the reader that the names are wide characters; with FALSE they would be read as single
    // bytes.
    header->fWide = TRUE;
    std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
  }

  std::vector<std::wstring> paths_;
  bool offerFileList_;
};

// Drops at once: the mouse button is "released" the first time the system asks.
class ReleasingSource final : public IDropSource {
 public:
  // The same pattern as in DraggedFiles: two known interfaces, and fixed counts for an object on
  // the stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return DRAGDROP_S_DROP; }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// A drop test goes through two stages. DragAndDrop makes the target answer and queue its event,
// and PumpAnswering then runs the loop, where the file is read and a message box may appear.
class FileDrop : public FilesFixture {
 protected:
  std::filesystem::path MakeFile(const wchar_t* name, std::string_view bytes) {
    const std::filesystem::path path = workFolder() / name;
    WriteBytes(path, bytes);
    return path;
  }

  // The calls the system makes for a drag that enters, moves over the window and is released there.
  // Returns the effects the target answered with, at DragEnter, DragOver and Drop.
  std::array<DWORD, 3> DragAndDrop(IDataObject& data, DWORD allowed) {
    IDropTarget* target = app().dropTarget;
    // The effect is passed in and out: each call starts from what the source allows, and the
    // target overwrites it with its answer. Separate slots keep the three answers apart.
    std::array<DWORD, 3> effects{allowed, allowed, allowed};
    // Without a target no call is made and the result is three zeros.
    if (target == nullptr) return {};
    const POINTL over = CentreOf(app().sourcePane);
    EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, over, &effects[0]), S_OK);
    EXPECT_EQ(target->DragOver(MK_LBUTTON, over, &effects[1]), S_OK);
    // The key state is 0 here because the button has been released by the time of the drop.
    EXPECT_EQ(target->Drop(&data, 0, over, &effects[2]), S_OK);
    return effects;
  }

  // The point is in screen coordinates, which both the drop target's methods and SetCursorPos
  // take.
  static POINTL CentreOf(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    return POINTL{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  std::vector<SeenDialog> PumpAnswering(std::vector<Answer> answers) {
    // Must exist before Pump starts, because a message box opened in there holds Pump up until it
    // is answered.
    ModalAnswerer answerer(std::move(answers));
    Pump();
    EXPECT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    return answerer.seen();
  }
};

TEST_F(FileDrop, TheWindowIsRegisteredAsADropTarget) {
  ASSERT_NE(app().dropTarget, nullptr);
  ReleasingSource stranger;  // any IUnknown-shaped object will do for the question
  // The system allows one target for a window, so this refusal confirms that the program's
  // registration is known to it and not just stored in a field.
  EXPECT_EQ(RegisterDragDrop(app().window, reinterpret_cast<IDropTarget*>(&stranger)),
            DRAGDROP_E_ALREADYREGISTERED);
}

// Accepts nothing; only stands in for another target registered on the same window.
class IdleTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
};

TEST_F(FileDrop, RevokingFreesTheWindowForAnotherTarget) {
  app::RevokeFileDrop(app());
  EXPECT_EQ(app().dropTarget, nullptr);
  IdleTarget other;
  // This succeeds only if the program's own target is no longer registered.
  EXPECT_EQ(RegisterDragDrop(app().window, &other), S_OK);
  // The registration refers to an object on the stack, so it is ended before that object goes out
  // of scope.
  EXPECT_EQ(RevokeDragDrop(app().window), S_OK);
  app::RevokeFileDrop(app());  // a second revoke, as shut-down will make, does nothing
}

// The source allows copy, move and link, and the target must narrow this to copy alone at all
// three calls.
TEST_F(FileDrop, OneDroppedFileIsLoaded) {
  DraggedFiles files({MakeFile(L"one.txt", "dropped text").wstring()});
  const std::array<DWORD, 3> effects =
      DragAndDrop(files, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  EXPECT_EQ(effects, (std::array<DWORD, 3>{DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY}));
  // The empty list says that no message box is expected.
  PumpAnswering({});
  EXPECT_EQ(SourceText(), "dropped text");
  EXPECT_EQ(OutputText(), "dropped text");
}

TEST_F(FileDrop, OfThreeFilesOnlyTheFirstIsLoaded) {
  DraggedFiles files({MakeFile(L"first.txt", "first").wstring(), MakeFile(L"second.txt", "second").wstring(),
                      MakeFile(L"third.txt", "third").wstring()});
  DragAndDrop(files, DROPEFFECT_COPY);
  PumpAnswering({});
  EXPECT_EQ(SourceText(), "first");
}

// Calls the target directly so that the queued event can be read before the loop consumes it.
TEST_F(FileDrop, DropEventCarriesEveryPathJoinedByLineFeeds) {
  const std::wstring a = MakeFile(L"a.txt", "a").wstring();
  // The Cyrillic letter in the name shows that paths travel as wide text.
  const std::wstring b = MakeFile(L"\x0431.txt", "b").wstring();
  DraggedFiles files({a, b});
  IDropTarget* target = app().dropTarget;
  ASSERT_NE(target, nullptr);
  // Holds the allowed effects on the way in. After DragEnter it holds the target's answer, which
  // is then passed on to Drop.
  DWORD effect = DROPEFFECT_COPY;
  ASSERT_EQ(target->DragEnter(&files, MK_LBUTTON, CentreOf(app().window), &effect), S_OK);
  ASSERT_EQ(target->Drop(&files, 0, CentreOf(app().window), &effect), S_OK);
  ASSERT_FALSE(app().events.empty());
  EXPECT_EQ(app().events.back().kind, app::EventKind::Drop);
  EXPECT_EQ(app().events.back().paths, a + L"\n" + b);
  // Lets the loop handle the queued drop before the test ends.
  PumpAnswering({});
}

TEST_F(FileDrop, DroppedFolderSaysSoWithItsPath) {
  const std::filesystem::path folder = workFolder() / L"dropped folder";
  std::filesystem::create_directory(folder);
  // A marker text: if the failed read emptied or replaced the source pane, the last check would
  // notice.
  SetSourceText("kept");
  DraggedFiles files({folder.wstring()});
  DragAndDrop(files, DROPEFFECT_COPY);
  const std::vector<SeenDialog> seen = PumpAnswering({Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"error");
  // The message is a fixed first line, then the full path on the second.
  EXPECT_EQ(seen[0].text, L"Error reading\n" + folder.wstring());
  EXPECT_EQ(SourceText(), "kept");
}

struct RefusedCase {
  const char* name;
  bool offerFileList;
  DWORD allowed;
};

// The test library finds this function by its name and prints the case's name instead of the raw
// bytes of the structure.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedDrop : public FileDrop, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDrop, GetsNoEffectAndLoadsNothing) {
  DraggedFiles files({MakeFile(L"x.txt", "x").wstring()}, GetParam().offerFileList);
  SetSourceText("kept");
  const std::array<DWORD, 3> effects = DragAndDrop(files, GetParam().allowed);
  EXPECT_EQ(effects, (std::array<DWORD, 3>{DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_NONE}));
  // Drop is called even after the target has refused, so this shows that the refusal holds there
  // as well.
  EXPECT_TRUE(app().events.empty());
  PumpAnswering({});
  EXPECT_EQ(SourceText(), "kept");
}

// The first three cases offer a file list but do not allow copying. The last allows copying but
// has no file list. Each condition is thus refused on its own.
INSTANTIATE_TEST_SUITE_P(Drags, RefusedDrop,
                         testing::Values(RefusedCase{"MoveOnly", true, DROPEFFECT_MOVE},
                                         RefusedCase{"LinkOnly", true, DROPEFFECT_LINK},
                                         RefusedCase{"NothingAllowed", true, DROPEFFECT_NONE},
                                         RefusedCase{"NoFileList", false, DROPEFFECT_COPY | DROPEFFECT_MOVE}),
                         [](const testing::TestParamInfo<RefusedCase>& param) {
                           // The returned name becomes part of the test's name, so it must be
                           // unique and keep to letters and digits.
                           return std::string(param.param.name);
                         });

// A real drag, released over a control: the controls register nothing, so the window's target
// takes it wherever it lands.
class DragOverControl : public FileDrop, public testing::WithParamInterface<int> {};

TEST_P(DragOverControl, ReachesTheWindowsTarget) {
  const int number = GetParam();
  HWND control = app::ControlWindow(app(), number);
  ASSERT_NE(control, nullptr);
  DraggedFiles files({MakeFile(L"dragged.txt", "dragged").wstring()});
  ReleasingSource source;
  const POINTL centre = CentreOf(control);
  // DoDragDrop looks for the target under the mouse pointer, so the pointer has to be over the
  // control before the drag begins.
  ASSERT_TRUE(SetCursorPos(centre.x, centre.y));

  DWORD effect = DROPEFFECT_NONE;
  // Runs its own message loop until the source says that the drag is over, which ReleasingSource
  // does when first asked. The drop therefore lands where the pointer was put.
  EXPECT_EQ(DoDragDrop(&files, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  // Copy and move were both allowed, and the source is told that a copy was made.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  PumpAnswering({});
  EXPECT_EQ(SourceText(), "dragged");
}

// The two panes, the pattern field and, with number 100, one of the cells.
INSTANTIATE_TEST_SUITE_P(Controls, DragOverControl,
                         testing::Values(app::kSourcePaneId, app::kOutputPaneId, app::kPatternFieldId, 100));

}  // namespace
}  // namespace tarvisk::test
