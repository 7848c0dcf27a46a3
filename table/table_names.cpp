/*
 * Parses the index in one pass, cutting each line off the front of the view.
 */
#include "table/table_names.h"

#include "strings/cp1251.h"

namespace tarvisk {
namespace {

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<TableName> ReadTableNames(std::string_view utf8) {
  utf8 = WithoutUtf8ByteOrderMark(utf8);
  std::vector<TableName> names;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    const std::string_view line = WithoutLineEnd(utf8.substr(0, end));
    // Without a final newline `end` is npos, and npos + 1 would wrap to 0 and loop forever.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits the line: "a=b=c" gives file "a" and title "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == line.size()) continue;
    names.push_back(TableName{std::string(line.substr(0, equals)), Utf8ToCp1251Lossy(line.substr(equals + 1))});
  }
  return names;
}

}  // namespace tarvisk
