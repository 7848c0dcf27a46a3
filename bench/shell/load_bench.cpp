// Times loading a file of 100 KB and of 1 MB as a drop does it (the window's drop target, the loop,
// the read, the cells, both panes), beside what the two panes alone cost to take the same texts in
// the same run. Prints a table; asserts nothing.
//   wine load_bench.exe
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/shell/app.h"
#include "bench/shell/bench_support.h"
#include "app/shell/file_io.h"
#include "text/source_text.h"

namespace {

using tarvisk::app::App;

using tarvisk::bench::MakeFolder;
using tarvisk::bench::Pump;
using tarvisk::bench::RussianSource;
using tarvisk::bench::TimeMs;


// The drag's data: one file, as CF_HDROP.
class DraggedFile final : public IDataObject {
 public:
  explicit DraggedFile(std::wstring path) : path_(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject) ? this : nullptr;
    // No AddRef on success, since the counts below are constants and don't track anything.
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  // The object lives on the stack in Drop, so references don't control its lifetime: a pointer
  // kept after Drop returns would dangle.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    // Two extra characters: one ends the path, one ends the list of paths. With 2-byte wchar_t, a
    // path of 10 characters needs 24 bytes after the header.
    const std::size_t bytes = sizeof(DROPFILES) + (path_.size() + 2) * sizeof(wchar_t);
    medium->tymed = TYMED_HGLOBAL;
    // GHND zeroes the block, which supplies both terminators and leaves the header fields not set
    // below at 0.
    medium->hGlobal = GlobalAlloc(GHND, bytes);
    // Null hands the block to the receiver, which frees it through ReleaseStgMedium; nothing here
    // may free it.
    medium->pUnkForRelease = nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(medium->hGlobal));
    // An offset in bytes from the start of the header, not a pointer: the path follows the header
    // directly.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, path_.c_str(), path_.size() * sizeof(wchar_t));
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // tymed is a set of flags, so a caller that accepts other media besides global memory still
    // gets a yes.
    return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::wstring path_;
};

// Plays OLE's part in a drag by calling the window's target directly, enter first and then drop;
// pumping afterwards makes the window's follow-up work part of the time measured.
void Drop(App& app, const std::filesystem::path& file) {
  DraggedFile data(file.wstring());
  const POINTL over{100, 100};
  DWORD effect = DROPEFFECT_COPY;
  app.dropTarget->DragEnter(&data, MK_LBUTTON, over, &effect);
  // The effect goes in and out: DragEnter may have changed it, so the drop offers a copy afresh.
  effect = DROPEFFECT_COPY;
  app.dropTarget->Drop(&data, 0, over, &effect);
  Pump(app);
}

void BenchLoad(App& app, const std::filesystem::path& folder, const char* label, std::size_t bytes,
               int runs) {
  using namespace tarvisk::app;
  const std::array<std::filesystem::path, 2> files{folder / L"a.txt", folder / L"b.txt"};
  std::array<std::wstring, 2> texts;
  for (int variant = 0; variant < 2; ++variant) {
    const std::string source = RussianSource(bytes, variant);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is dropped. Binary mode keeps CR LF from becoming CR CR LF.
    std::ofstream(files[static_cast<std::size_t>(variant)], std::ios::binary) << source;
    texts[static_cast<std::size_t>(variant)] = ToWide(source);  // with Plain cells, both panes show the file
  }
  std::printf("\n%s file (%zu bytes):\n", label, RussianSource(bytes, 0).size());
  // Leaves b.txt loaded; even runs below then take a.txt and odd ones b.txt, so neighbouring runs
  // load different files.
  Drop(app, files[1]);  // warm

  const double dropMs = TimeMs(runs, [&](int run) { Drop(app, files[static_cast<std::size_t>(run % 2)]); });
  const double panesMs = TimeMs(runs, [&](int run) {
    SetControlWideText(app, app.sourcePane, texts[static_cast<std::size_t>(run % 2)]);
    SetControlWideText(app, app.outputPane, texts[static_cast<std::size_t>(run % 2)]);
    Pump(app);
  });
  // What happens before the panes: the read, the cells the file's bytes use, the text built and
  // converted to UTF-16.
  const FileContents file = ReadWholeFile(files[0]);
  std::array<bool, tarvisk::kTableSize> used{};
  // The unsigned type matters: byte 0xE0 must index entry 224, not a negative one.
  for (unsigned char byte : file.bytes) used[byte] = true;
  std::array<std::string, tarvisk::kTableSize> cells;
  const double readMs =
      TimeMs(runs, [&](int run) { ReadWholeFile(files[static_cast<std::size_t>(run % 2)]); });
  // Also fills `cells` for the build step below, so it must run first; codes the file doesn't use
  // keep an empty string.
  const double cellsMs = TimeMs(runs, [&](int) {
    for (int code = 0; code < tarvisk::kTableSize; ++code) {
      if (used[static_cast<std::size_t>(code)])
        cells[static_cast<std::size_t>(code)] = GetControlText(app.cells[static_cast<std::size_t>(code)]);
    }
  });
  const double buildMs = TimeMs(runs, [&](int) {
    const std::wstring wide = ToWide(tarvisk::BuildSourceText(file.bytes, cells));
    // Looking at the result gives the timed conversion a use, so an optimiser can't discard it.
    if (wide.empty()) std::puts("");
  });
  const int usedCount = static_cast<int>(std::count(used.begin(), used.end(), true));

  std::printf("  %-46s %9.2f ms\n", "drop to output shown", dropMs);
  std::printf("  %-46s %9.2f ms   ratio %.2f (target at most 2.3)\n", "both panes taking the same texts",
              panesMs, dropMs / panesMs);
  std::printf("  %-46s %9.2f ms\n", "  of the drop: reading the file", readMs);
  std::printf("  %-46s %9.2f ms   (%d cells)\n", "  of the drop: reading the cells its bytes use", cellsMs,
              usedCount);
  std::printf("  %-46s %9.2f ms\n", "  of the drop: building and converting the text", buildMs);
  // The three are medians of separate runs, so this is an estimate: 2, 3 and 5 ms of a 50 ms drop
  // give 20.0 %.
  std::printf("  %-46s %9.1f %%\n", "  these three, of the drop",
              100.0 * (readMs + cellsMs + buildMs) / dropMs);
}


}  // namespace

int main() {
  const std::filesystem::path folder = MakeFolder(L"tarvisk-load-bench-");
  std::filesystem::current_path(folder);
  auto app = std::make_unique<App>();
  // Drop calls the target without checking it, so a window without one ends the run here.
  if (!tarvisk::app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe") || app->dropTarget == nullptr)
    return 1;
  SetForegroundWindow(app->window);
  Pump(*app);
  std::printf("Tarvisk file loading benchmark (medians)\n");
  BenchLoad(*app, folder, "100 KB", 100 * 1024, 9);
  BenchLoad(*app, folder, "1 MB", 1024 * 1024, 5);
  tarvisk::app::ShutDown(*app);
  std::error_code ignored;
  // Windows won't remove a process's current directory, so step out first; failures of the
  // clean-up are ignored.
  std::filesystem::current_path(folder.parent_path(), ignored);
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
