// Time of the whole guess on an input of 1 KB, 1 MB and 100 MB: the sample taken from it, its
// readings, and every reading through every shipped table. The input is a UTF-8 file holding
// KOI8-R text shown as Windows-1251, so both readings are judged.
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
#include "strings/cp1251.h"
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
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "charsets")) files.push_back(entry.path());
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

// The corpus's texts in KOI8-R as Windows-1251 shows them, saved as UTF-8, repeated to `size` bytes.
std::string BrokenUtf8File(std::size_t size) {
  const std::string piece = ReadBytes(kSource / "tests/data/guess/broken/utf8-file-koi8r-shown-as-cp1251.txt");
  std::string input;
  input.reserve(size + piece.size());
  while (input.size() < size) input += piece;
  input.resize(size);
  return input;
}

void BM_GuessRepair(benchmark::State& state) {
  const std::vector<CandidateTable> tables = ShippedTables();
  const std::string input = BrokenUtf8File(static_cast<std::size_t>(state.range(0)));
  bool readsRight = true;
  for (auto _ : state) {
    const std::vector<TextReading> readings = StandardReadings(SampleOf(input), true);
    const Guess guess = GuessRepair(readings, tables);
    readsRight = guess.readsRight;
    benchmark::DoNotOptimize(guess.candidates.data());
  }
  if (readsRight) state.SkipWithError("the broken input was not repaired");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GuessRepair)->Arg(1 << 10)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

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
