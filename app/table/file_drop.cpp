// The main window as an OLE drop target for file lists. Controls register none, so a drop anywhere
// over the window, controls included, arrives here and becomes one drop event.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include "app/table/table_commands.h"

#include <new>

namespace tarvisk::app {
namespace {

FORMATETC FileListFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool HoldsFileList(IDataObject* data) {
  FORMATETC format = FileListFormat();
  return data != nullptr && data->QueryGetData(&format) == S_OK;
}

// The dropped paths in the order the system gives them, joined by line feeds.
std::wstring JoinedPaths(HDROP drop) {
  std::wstring joined;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    std::wstring path(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size())));
    if (index > 0) joined += L'\n';
    joined += path;
  }
  return joined;
}

class FileDropTarget final : public IDropTarget {
 public:
  explicit FileDropTarget(App& app) : app_(app) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept override {
    acceptsDrag_ = HoldsFileList(data);
    return Answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) noexcept override {
    return Answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragLeave() noexcept override {
    acceptsDrag_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept override {
    acceptsDrag_ = HoldsFileList(data);
    const HRESULT answered = Answer(effect);
    if (answered == S_OK && *effect == DROPEFFECT_COPY) QueueDroppedFiles(data);
    acceptsDrag_ = false;
    return answered;
  }

 private:
  // Copy when the drag holds files and its source allows copying; nothing otherwise.
  HRESULT Answer(DWORD* effect) const {
    if (effect == nullptr) return E_INVALIDARG;
    *effect = acceptsDrag_ && (*effect & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

  void QueueDroppedFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) != S_OK) return;
    try {
      Event event;
      event.kind = EventKind::Drop;
      event.paths = JoinedPaths(static_cast<HDROP>(medium.hGlobal));
      if (!event.paths.empty()) QueueEvent(app_, std::move(event));
    } catch (const std::bad_alloc&) {
      // A list too long for memory is dropped as a whole rather than in part.
    }
    ReleaseStgMedium(&medium);
  }

  App& app_;
  ULONG references_ = 1;
  bool acceptsDrag_ = false;
};

}  // namespace

void RegisterFileDrop(App& app) {
  auto* target = new (std::nothrow) FileDropTarget(app);
  if (target == nullptr) return;
  if (RegisterDragDrop(app.window, target) == S_OK) {
    app.dropTarget = target;  // our own reference, released by RevokeFileDrop
  } else {
    target->Release();
  }
}

void RevokeFileDrop(App& app) {
  if (app.dropTarget == nullptr) return;
  RevokeDragDrop(app.window);
  app.dropTarget->Release();
  app.dropTarget = nullptr;
}

}  // namespace tarvisk::app
