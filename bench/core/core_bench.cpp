// Throughput of decoding, wrapping, splitting, capitalising and the charset format, on Russian-like
// text, and of the converter's whole stream from one file to another.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "cli/convert.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"
#include "text/capitalize.h"
#include "text/line_split.h"

namespace tarvisk {
namespace {

const CellWriter kNoGrid = [](int, std::string_view) {};

// Windows-1251 words of Cyrillic letters, with spaces, full stops and CR LF line ends.
std::string RussianLikeText(std::size_t size) {
  std::mt19937 generator(42);
  std::string text;
  text.reserve(size + 16);
  while (text.size() < size) {
    const unsigned word = 2 + generator() % 9;
    for (unsigned i = 0; i < word; ++i) text += static_cast<char>(0xE0 + generator() % 32);
    const unsigned gap = generator() % 16;
    text += gap == 0 ? ".\r\n" : gap == 1 ? ". " : " ";
  }
  text.resize(size);
  return text;
}

const std::string& Text() {
  static const std::string text = RussianLikeText(16 << 20);
  return text;
}

SubstitutionTable PlainTable() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, kNoGrid);
  return table;
}

// Every entry one byte: the mirror image of the code page, so that each byte really changes.
SubstitutionTable OneByteTable() {
  SubstitutionTable table;
  for (int code = 0; code < kTableSize; ++code) table.entries[code] = std::string(1, static_cast<char>(255 - code));
  return table;
}

// Every entry its UTF-8 form: two bytes for the Cyrillic letters.
SubstitutionTable Utf8Table() {
  SubstitutionTable table = PlainTable();
  for (int code = 1; code < kTableSize; ++code) table.entries[code] = Cp1251ToUtf8(std::string(1, static_cast<char>(code)));
  return table;
}

constexpr std::size_t kChunk = 1 << 20;

// `text` through a stage made by `make` (anything with Feed, and maybe Finish) in 1 MB chunks.
template <typename MakeStage>
void StreamInChunks(benchmark::State& state, const std::string& text, MakeStage make) {
  std::string out;
  for (auto _ : state) {
    auto stage = make();
    for (std::size_t at = 0; at < text.size(); at += kChunk) {
      out.clear();
      stage.Feed(std::string_view(text).substr(at, kChunk), out);
      benchmark::DoNotOptimize(out.data());
    }
    if constexpr (requires { stage.Finish(out); }) stage.Finish(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void DecodeInChunks(benchmark::State& state, const SubstitutionTable& table, int width,
                    ByteLookup::Form form = ByteLookup::Form::Best) {
  StreamInChunks(state, Text(), [&] { return StreamDecoder(table, width, form); });
}

void BM_DecodeOneByteEntries(benchmark::State& state) { DecodeInChunks(state, OneByteTable(), 0); }
void BM_DecodeTwoByteEntries(benchmark::State& state) { DecodeInChunks(state, Utf8Table(), 0); }
void BM_DecodeOneByteEntriesWrap80(benchmark::State& state) { DecodeInChunks(state, OneByteTable(), 80); }
void BM_DecodeTwoByteEntriesWrap80(benchmark::State& state) { DecodeInChunks(state, Utf8Table(), 80); }
// The same one-byte table without the vector lookup.
void BM_DecodeOneByteEntriesPlain(benchmark::State& state) {
  DecodeInChunks(state, OneByteTable(), 0, ByteLookup::Form::Plain);
}

// A two-byte table with one entry of 40 bytes that the text never uses: no slower than without it.
SubstitutionTable Utf8TableWithLongEntry() {
  SubstitutionTable table = Utf8Table();
  table.entries[1] = std::string(40, 'x');
  return table;
}
void BM_DecodeTwoByteEntriesOneLong(benchmark::State& state) { DecodeInChunks(state, Utf8TableWithLongEntry(), 0); }

BENCHMARK(BM_DecodeOneByteEntries);
BENCHMARK(BM_DecodeOneByteEntriesPlain);
BENCHMARK(BM_DecodeTwoByteEntriesOneLong);
BENCHMARK(BM_DecodeTwoByteEntries);
BENCHMARK(BM_DecodeOneByteEntriesWrap80);
BENCHMARK(BM_DecodeTwoByteEntriesWrap80);

template <typename Stage>
void FeedInChunks(benchmark::State& state, Stage make) {
  StreamInChunks(state, Text(), make);
}

void BM_SplitInto32(benchmark::State& state) { FeedInChunks(state, [] { return LineSplitter(32); }); }
void BM_CapitalizeAfterPeriod(benchmark::State& state) { FeedInChunks(state, [] { return PeriodCapitalizer(); }); }
void BM_CapitalizeAfterSpace(benchmark::State& state) { FeedInChunks(state, [] { return SpaceCapitalizer(); }); }
BENCHMARK(BM_SplitInto32);
BENCHMARK(BM_CapitalizeAfterPeriod);
BENCHMARK(BM_CapitalizeAfterSpace);

void BM_Cp1251ToUtf8(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += kChunk) {
      benchmark::DoNotOptimize(Cp1251ToUtf8(std::string_view(text).substr(at, kChunk)));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp1251ToUtf8);

// Reading UTF-8 into Windows-1251, as the converter's UTF-8 input does.
void BM_ReadUtf8IntoCp1251(benchmark::State& state) {
  static const std::string utf8 = Cp1251ToUtf8(Text());
  StreamInChunks(state, utf8, [] { return Utf8ToCp1251Reader(); });
}
BENCHMARK(BM_ReadUtf8IntoCp1251);

void BM_CharsetWriteAndRead(benchmark::State& state) {
  const SubstitutionTable table = Utf8Table();
  for (auto _ : state) {
    SubstitutionTable loaded;
    LoadCharsetFile(WriteCharsetFile(table), loaded, kNoGrid);
    benchmark::DoNotOptimize(loaded.entries[255].data());
  }
}
BENCHMARK(BM_CharsetWriteAndRead);

// Reading table files that are big or strange, with a grid that counts its updates (at most one a
// cell): 40,000 lines of 065=A, 1 MB of byte 0, and 4 MiB of random bytes, of line feeds and of one line.
void BM_CharsetReadBigFile(benchmark::State& state) {
  std::string bytes;
  switch (state.range(0)) {
    case 0:
      for (int line = 0; line < 40000; ++line) bytes += "065=A\r\n";
      break;
    case 1:
      bytes.assign(1 << 20, '\0');
      break;
    case 2: {
      std::mt19937 generator(19);
      bytes.resize(4 << 20);
      for (char& byte : bytes) byte = static_cast<char>(generator());
      break;
    }
    case 3:
      bytes.assign(4 << 20, '\n');
      break;
    default:
      bytes = "065=" + std::string((4 << 20) - 4, 'x');
  }
  int updates = 0;
  const CellWriter grid = [&](int, std::string_view) { ++updates; };
  for (auto _ : state) {
    SubstitutionTable loaded = PlainTable();
    LoadCharsetFile(bytes, loaded, grid);
    benchmark::DoNotOptimize(loaded.entries[65].data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["cell_updates"] = benchmark::Counter(updates, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CharsetReadBigFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The converter's stream from a temporary file to another, as tarvisk-cli runs it.
void ConvertFile(benchmark::State& state, const SubstitutionTable& table) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  if (in == nullptr || out == nullptr) {
    state.SkipWithError("no temporary file");
    return;
  }
  std::fwrite(Text().data(), 1, Text().size(), in);
  cli::ConversionPlan plan;
  plan.table = table;
  for (auto _ : state) {
    std::rewind(in);
    std::rewind(out);
    cli::StreamConverter converter(plan);
    if (converter.Run(in, out) != cli::StreamError::None) state.SkipWithError("conversion failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
  std::fclose(in);
  std::fclose(out);
}

void BM_ConvertFileOneByteEntries(benchmark::State& state) { ConvertFile(state, OneByteTable()); }
void BM_ConvertFileTwoByteEntries(benchmark::State& state) { ConvertFile(state, Utf8Table()); }
BENCHMARK(BM_ConvertFileOneByteEntries);
BENCHMARK(BM_ConvertFileTwoByteEntries);

}  // namespace
}  // namespace tarvisk
