// A dialog template built in memory, word by word, in the layout DialogBoxIndirectParamW reads: the
// program's own dialogs need no resource script.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace tarvisk::app {

constexpr WORD kStaticTextId = 0xFFFF;  // the id message boxes give their text too
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

class DialogTemplate {
 public:
  DialogTemplate(DWORD style, std::wstring_view caption, short width, short height) {
    AppendDword(style);
    AppendDword(0);       // extended style
    words_.push_back(0);  // item count, filled in by AddItem
    AppendShorts({0, 0, width, height});
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    AppendText(caption);
    words_.push_back(8);  // DS_SETFONT: point size, then face
    AppendText(L"MS Shell Dlg");
  }

  void AddItem(DWORD style, short x, short y, short width, short height, WORD id, WORD classAtom,
               std::wstring_view text) {
    BeginItem(style, x, y, width, height, id);
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    EndItem(text);
  }

  // A control of a class given by name (a common control such as the list view).
  void AddItem(DWORD style, short x, short y, short width, short height, WORD id, std::wstring_view className,
               std::wstring_view text) {
    BeginItem(style, x, y, width, height, id);
    AppendText(className);
    EndItem(text);
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void BeginItem(DWORD style, short x, short y, short width, short height, WORD id) {
    if (words_.size() % 2 != 0) words_.push_back(0);  // items start on a DWORD boundary
    AppendDword(style | WS_CHILD | WS_VISIBLE);
    AppendDword(0);
    AppendShorts({x, y, width, height});
    words_.push_back(id);
  }
  void EndItem(std::wstring_view text) {
    AppendText(text);
    words_.push_back(0);  // no creation data
    ++words_[4];
  }
  void AppendDword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void AppendShorts(std::initializer_list<short> values) {
    for (short value : values) words_.push_back(static_cast<WORD>(value));
  }
  void AppendText(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  std::vector<WORD> words_;
};

}  // namespace tarvisk::app
