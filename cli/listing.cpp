/*
 * Builds the version line and the tab-separated listing. RunList gathers all the text first and
 * writes it once, so a failed write is reported in one place. The table lines join two indexes
 * with the folder's contents: the Russian index sets the order, the folder adds files the index
 * lacks, and titles are looked up by file name.
 */
#include "cli/listing.h"

#include <algorithm>
#include <string_view>

#include "cli/analysis_commands.h"
#include "cli/file_io.h"
#include "cli/output_file.h"
#include "cli/platform_io.h"
#include "cli/report.h"
#include "cli/table_spec.h"
#include "strings/encoding_names.h"
#include "table/table_names.h"

#ifndef TARVISK_VERSION
#error "the build names the version (TARVISK_VERSION)"
#endif

namespace tarvisk::cli {
namespace {

// Lines of "kind TAB field TAB field...", the fields of Windows-1251 text shown as the terminal shows them.
std::string ListLine(std::string_view kind, std::initializer_list<std::string_view> fields) {
  // Fields go in by position, so an empty one still adds its tab and later columns keep their
  // places.
  std::string line(kind);
  for (const std::string_view field : fields) line.append("\t").append(TerminalText(field));
  return line + "\n";
}

// The index beside the tables, or nothing when there is none.
std::vector<TableName> NamesIn(const std::filesystem::path& directory, std::string_view file) {
  std::string bytes;
  // A true result here is a failure, so an index that cannot be read counts as having no names.
  if (ReadWholeFile(directory / file, bytes, kCharsetFileLimit)) return {};
  return ReadTableNames(bytes);
}

// The title is a view into `names`, which must outlive it; a file without an entry gets an empty
// title.
std::string_view TitleIn(const std::vector<TableName>& names, const std::string& file) {
  for (const TableName& name : names) {
    if (name.file == file) return name.title;
  }
  return {};
}

// The tables in the index's order, then any other .charset file of the folder by name (a folder of
// one's own, named with --charsets, may have no index at all).
std::vector<std::string> TableFiles(const std::filesystem::path& directory, const std::vector<TableName>& index) {
  std::vector<std::string> files;
  for (const TableName& name : index) files.push_back(name.file);
  std::vector<std::string> others;
  std::error_code error;
  // The error_code forms do not throw: a folder that cannot be opened leaves just the index's
  // names.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string file = DisplayName(it->path().filename());
    if (file.ends_with(".charset") && std::find(files.begin(), files.end(), file) == files.end()) {
      others.push_back(file);
    }
  }
  // Directory order is unspecified, so sorting makes the listing repeatable.
  std::sort(others.begin(), others.end());
  files.insert(files.end(), others.begin(), others.end());
  return files;
}

std::string TableLines(const std::filesystem::path& directory) {
  const std::vector<TableName> russian = NamesIn(directory, kTableNamesFile);
  const std::vector<TableName> english = NamesIn(directory, kEnglishTableNamesFile);
  std::string lines;
  for (const std::string& file : TableFiles(directory, russian)) {
    // `name` only views `file`, so the suffix is cut for display while the lookups below still use
    // the full file name.
    std::string_view name = file;
    if (name.ends_with(".charset")) name.remove_suffix(std::string_view(".charset").size());
    lines += ListLine("table", {name, TitleIn(english, file), TitleIn(russian, file)});
  }
  return lines;
}

std::string EncodingLines() {
  std::string lines;
  for (const EncodingNames& names : KnownEncodings()) {
    // The plan name leads the aliases only when it differs from the main name, so no name is shown
    // twice.
    std::string aliases(names.planName == names.name ? "" : names.planName);  // as a plan writes it
    for (const std::string_view alias : names.aliases) aliases.append(aliases.empty() ? "" : " ").append(alias);
    const bool converted = names.encoding == Encoding::Utf8 || names.encoding == Encoding::Cp1251;
    lines += ListLine("encoding", {names.name, names.title, converted ? "--from, --to" : "by name only", aliases});
  }
  return lines;
}

}  // namespace

std::string VersionText() { return "tarvisk-cli " TARVISK_VERSION "\n"; }

int RunList(const Settings& settings) {
  std::string text;
  for (const PresetName& preset : PresetNames()) text += ListLine("preset", {preset.name, preset.description});
  text += ListLine("preset", {"pattern:TEXT", "entry k from the k-th character of TEXT"});
  text += ListLine("preset", {kBestTableSpec, "the shipped table --guess names, or none"});
  text += TableLines(ShippedCharsetsDirectory(settings));
  text += ListLine("reading", {"cp1251", "the bytes as they are (Windows-1251)"});
  text += ListLine("reading", {"utf8", "decoded from UTF-8"});
  text += ListLine("reading", {"utf8-twice", "decoded from UTF-8 twice (text saved as UTF-8 twice)"});
  text += EncodingLines();
  // "-" stands for standard output; a returned value is the reason the write failed.
  if (const auto reason = WriteWholeOutput("-", text)) {
    return Report({kExitInputOutput, "cannot write standard output: " + *reason});
  }
  return kExitSuccess;
}

}  // namespace tarvisk::cli
