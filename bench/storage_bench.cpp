// Record load and store on a return file in a temporary directory: a full record (the
// longest stream the buffers can hold), a return of 30 and of 200 records opened and loaded, and a
// two-block record rewritten (into free blocks, then switched: no growth, so no fsync), and
// beside it the cost of one fsync of a return, the barrier a rewrite does not pay.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "storage/records.h"

namespace corv {
namespace {

const CreateAsker kYes = [](const std::string&) { return true; };

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every slot non-zero and a string area without blanks: 2124 bytes, nine blocks.
void fillFull(FormRecord& r) {
  for (int j = 0; j < r.slotCount(); ++j) r.slots[j] = 100000 + j;
  for (size_t i = 0; i + 1 < r.strings.size(); ++i) r.strings[i] = char('A' + i % 26);
}

// A typical screen record: a dozen amounts and some text, about 300 bytes (two blocks).
void fillTwoBlocks(FormRecord& r, int seed) {
  for (int j = 0; j < 12; ++j) r.slots[j * 7] = seed * 100 + j;
  r.setText(2, "PAYER NAME AND ADDRESS " + std::to_string(seed), 40);
  r.setText(71, std::string(200, char('a' + seed % 26)), 200);
}

void BM_GetRecFullRecord(benchmark::State& state) {
  BenchDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("BENCH", kYes);
  RecordBuffers buffers;
  GetRec(file, buffers.taxpayer, "0010");
  fillFull(buffers.taxpayer);
  PutRec(file, buffers.taxpayer, true);
  for (auto _ : state) benchmark::DoNotOptimize(GetRec(file, buffers.taxpayer, "0010"));
}
BENCHMARK(BM_GetRecFullRecord);

void BM_PutRecFullRecord(benchmark::State& state) {
  BenchDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("BENCH", kYes);
  RecordBuffers buffers;
  GetRec(file, buffers.taxpayer, "0010");
  fillFull(buffers.taxpayer);
  PutRec(file, buffers.taxpayer, true);
  for (auto _ : state) {
    buffers.taxpayer.slots[5] ^= 1;
    PutRec(file, buffers.taxpayer, true);
  }
}
BENCHMARK(BM_PutRecFullRecord);

// Opening a return of N records under its lock, reading it whole, and loading each record.
void BM_OpenAndLoadRecords(benchmark::State& state) {
  const int records = int(state.range(0));
  BenchDir dir;
  {
    BlockFile file{dir.path()};
    file.openReturnFile("BENCH", kYes);
    FormRecord r(130, 769, true);
    for (int i = 0; i < records; ++i) {
      GetRec(file, r, "F" + std::to_string(1000 + i));
      fillTwoBlocks(r, i);
      PutRec(file, r, true);
    }
  }
  BlockFile file{dir.path()};
  FormRecord r(130, 769, true);
  for (auto _ : state) {
    file.openReturnFile("BENCH", kYes);
    for (int i = 0; i < records; ++i)
      benchmark::DoNotOptimize(GetRec(file, r, "F" + std::to_string(1000 + i)));
    file.closeReturnFile();
  }
}
BENCHMARK(BM_OpenAndLoadRecords)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RewriteTwoBlockRecordInPlace(benchmark::State& state) {
  BenchDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("BENCH", kYes);
  FormRecord r(130, 769, true);
  for (int i = 0; i < 200; ++i) {
    GetRec(file, r, "F" + std::to_string(1000 + i));
    fillTwoBlocks(r, i);
    PutRec(file, r, true);
  }
  GetRec(file, r, "F1100");
  // The first rewrite may need room for the new chain beside the old; after it the two
  // chains take turns in the same blocks.
  PutRec(file, r, true);
  const int commits = file.commits();
  for (auto _ : state) {
    r.slots[7] ^= 1;
    PutRec(file, r, true);
  }
  if (file.commits() != commits) state.SkipWithError("the rewrite grew the file");
}
BENCHMARK(BM_RewriteTwoBlockRecordInPlace);

void BM_FsyncOfAReturn(benchmark::State& state) {
  BenchDir dir;
  BlockFile file{dir.path()};
  file.openReturnFile("BENCH", kYes);
  FormRecord r(130, 769, true);
  GetRec(file, r, "F1000");
  fillTwoBlocks(r, 1);
  PutRec(file, r, true);
  for (auto _ : state) {
    r.slots[7] ^= 1;
    PutRec(file, r, true);
    benchmark::DoNotOptimize(file.file().sync());
  }
}
BENCHMARK(BM_FsyncOfAReturn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
