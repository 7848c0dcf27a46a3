// Shared pieces of the file, dialog and drop tests: files written and read byte for byte, and the
// program's texts as a user sees them.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/app.h"
#include "tests/shell/app_fixture.h"
#include "tests/shell/modal_answerer.h"

namespace tarvisk::test {

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// Every name in a folder, as the file system spells it.
std::vector<std::wstring> NamesIn(const std::filesystem::path& folder);

// Windows-1251 bytes as the window shows them.
inline std::wstring Shown(std::string_view bytes) { return app::ToWide(bytes); }

class FilesFixture : public AppFixture {
 protected:
  std::string SourceText() const { return TextOf(app().sourcePane); }
  std::string OutputText() const { return TextOf(app().outputPane); }
  std::string CellText(int code) const { return TextOf(Cell(code)); }
  // Sets the source pane as the program does: no event, no refresh.
  void SetSourceText(std::string_view bytes) { app::SetControlText(app(), app().sourcePane, bytes); }
};

}  // namespace tarvisk::test
