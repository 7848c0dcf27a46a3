// Time of the whole guess on inputs of 1 KB, 1 MB and 1 GB: the sample taken from it (only the
// sampled ranges are made, so the 1 GB input needs no gigabyte), its chains of readings, and every
// reading through every shipped table. The inputs are the corpus's texts in forms that weigh the
// most chains: clean Russian in a UTF-8 file (its characters go back into every Cyrillic code page),
// KOI8-R text shown as Windows-1251 in a UTF-8 file, and text saved as UTF-8 three times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "detect/guess.h"
#include "detect/parts.h"
#include "detect/sample.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

const std::filesystem::path kSource = TARVISK_SOURCE_DIR;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<CandidateTable> ShippedTables() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "charsets")) {
    if (entry.path().extension() == ".charset") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<CandidateTable> tables;
  for (const auto& file : files) {
    SubstitutionTable table;
    FillPreset(PresetKind::Plain, table, CellWriter{});
    LoadCharsetFile(ReadBytes(file), table, CellWriter{});
    AddCandidate(tables, file.stem().string(), std::move(table));
  }
  return tables;
}

const char* const kForms[] = {"clean-utf8", "utf8-file-koi8r-shown-as-cp1251", "utf8-file-utf8-saved-three-times"};

// The sample SampleOf would take of the form's file repeated to `size` bytes, made from the
// repeated text at each sampled offset.
std::string SampleOfRepeated(const std::string& piece, std::uint64_t size) {
  std::string sample;
  for (const ByteRange& range : SampleRanges(size)) {
    if (!sample.empty()) sample += '\n';
    for (std::size_t i = 0; i < range.length; ++i) sample += piece[(range.offset + i) % piece.size()];
  }
  return sample;
}

void BM_GuessRepair(benchmark::State& state) {
  const std::vector<CandidateTable> tables = ShippedTables();
  const char* form = kForms[state.range(1)];
  const std::string piece = ReadBytes(kSource / "tests/data/guess/broken" / (std::string(form) + ".txt"));
  const std::uint64_t size = static_cast<std::uint64_t>(state.range(0));
  std::size_t weighed = 0;
  bool readsRight = false;
  for (auto _ : state) {
    const std::vector<TextReading> readings = ChainReadings(SampleOfRepeated(piece, size), true);
    const Guess guess = GuessRepair(readings, tables);
    weighed = readings.size() * (tables.size() + 1);
    readsRight = guess.readsRight;
    benchmark::DoNotOptimize(guess.candidates.data());
  }
  if (readsRight != (state.range(1) == 0)) state.SkipWithError("the guess did not answer what the text needs");
  state.SetLabel(std::string(form) + ", " + std::to_string(weighed) + " answers weighed");
}
BENCHMARK(BM_GuessRepair)
    ->ArgsProduct({{1 << 10, 1 << 20, std::int64_t{1} << 30}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The repair in parts over the sample of a text broken in parts: every line judged, then every stretch.
void BM_RepairInParts(benchmark::State& state) {
  const std::vector<CandidateTable> tables = ShippedTables();
  const std::string piece = ReadBytes(kSource / "tests/data/guess/broken/parts-koi8r-lines.txt");
  std::string input;
  while (input.size() < static_cast<std::size_t>(state.range(0))) input += piece;
  input.resize(static_cast<std::size_t>(state.range(0)));
  bool worthIt = false;
  for (auto _ : state) {
    const PartsRepair repair = RepairInParts(SampleOf(input), tables);
    worthIt = repair.worthIt;
    benchmark::DoNotOptimize(repair.text.data());
  }
  if (!worthIt) state.SkipWithError("the text broken in parts was not repaired in parts");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RepairInParts)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvisk
