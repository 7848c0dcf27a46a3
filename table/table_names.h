// The index of the ready tables: which file holds which table, and the name a user is shown for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvisk {

// The index file beside the tables.
inline constexpr std::string_view kTableNamesFile = "names.txt";
// The same index with the names in English (the converter lists both).
inline constexpr std::string_view kEnglishTableNamesFile = "names-en.txt";

struct TableName {
  std::string file;   // the table's file name inside the folder, as written in the index
  std::string title;  // its name for the user, in Windows-1251
  bool operator==(const TableName&) const = default;
};

// Reads the index: UTF-8 text, one "file=title" a line, in the order the tables are offered. Blank
// lines and lines starting with '#' are notes; a line without '=' or with an empty file or title is
// skipped. A title character that Windows-1251 lacks becomes '?'.
std::vector<TableName> ReadTableNames(std::string_view utf8);

}  // namespace tarvisk
