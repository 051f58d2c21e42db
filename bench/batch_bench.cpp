// The batch commands over return files in a temporary working directory: load of the
// fullest return the program can hold, the first calculation after a load beside a repeat
// one, and a repeat calculation over a thousand stored returns in one command.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/batch.h"
#include "model/catalogue_table.h"

namespace corv {

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "corv-batch-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : ".";
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string testFile(const char* path) {
  std::ifstream in(fs::path(__FILE__).parent_path() / "../tests/e2e" / path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The household return entered on the screens by the end-to-end script.
std::string householdJson() {
  return testFile("golden/household_dump.json");
}

// A joint return that holds every form of the program.
std::string everyFormJson() {
  return testFile("every_form.json");
}

// Every record key the program writes, each with a few amounts and a line of text: 247
// records, the most a return can hold (26 instances of each letter form).
std::string fullReturnJson() {
  nlohmann::json records = nlohmann::json::object();
  for (const CatalogueRow& row : kCatalogueRows) {
    if (row.recordCode.empty() || (row.kind != 'S' && row.kind != 'C' && row.kind != 'O')) {
      continue;
    }
    std::string code(row.recordCode);
    code.resize(5, ' ');
    std::string selectors = row.group == 'A' || row.group == ' ' ? " "
                            : row.group == 'T'                   ? "TS"
                                                                 : "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char s : selectors) {
      std::string key = code + s;
      if (!isSystemRecordKey(key)) continue;
      nlohmann::json slots = nlohmann::json::object();
      for (int n = 2; n < 40; n += 3) slots[std::to_string(n)] = 100 * n + s;
      std::string text = std::string(1, s) + "T  SAMPLE ENTRY FOR " + key;
      records[key] = {{"slots", slots}, {"text", text}};
    }
  }
  return nlohmann::json{{"records", records}}.dump();
}

std::string writeFile(const BenchDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.file(name)) << text;
  return dir.file(name);
}

void loadOrFail(benchmark::State& state, const BenchDir& dir, const std::string& name,
                const std::string& json, LoadMode mode) {
  std::ostringstream err;
  if (batchLoad(name, json, err, dir.path(), mode) != 0) state.SkipWithError(err.str().c_str());
}

void calcOrFail(benchmark::State& state, const BenchDir& dir,
                const std::vector<std::string>& names) {
  std::ostringstream out, err;
  if (batchCalc(names, out, err, dir.path(), CalcOutput::kWarningsOnly) != 0) {
    state.SkipWithError(err.str().c_str());
  }
}

// arg 0: recomputed as the screens would, 1: as-is.
void BM_LoadFullReturn(benchmark::State& state) {
  BenchDir dir;
  std::string json = writeFile(dir, "full.json", fullReturnJson());
  LoadMode mode = state.range(0) == 0 ? LoadMode::kRecompute : LoadMode::kAsIs;
  int n = 0;
  for (auto _ : state) {
    loadOrFail(state, dir, "R" + std::to_string(n++ % 1000), json, mode);
  }
  state.counters["records"] = 247;
}
BENCHMARK(BM_LoadFullReturn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first calculation after a load writes the calculated records; a repeat one finds
// them as it left them and writes nothing.
void BM_FirstCalcAfterLoad(benchmark::State& state) {
  BenchDir dir;
  // The household with a raise on its first W-2 but the calculated records of before: each
  // load brings them back, so each calculation has the same records to store.
  nlohmann::json raised = nlohmann::json::parse(householdJson());
  raised["records"]["W010 A"]["slots"]["12"] =
      raised["records"]["W010 A"]["slots"]["12"].get<int>() + 100000;
  std::string json = writeFile(dir, "raised.json", raised.dump());
  for (auto _ : state) {
    state.PauseTiming();
    loadOrFail(state, dir, "HOUSE", json, LoadMode::kAsIs);
    state.ResumeTiming();
    calcOrFail(state, dir, {"HOUSE"});
  }
}
BENCHMARK(BM_FirstCalcAfterLoad)->Unit(benchmark::kMicrosecond);

void BM_RepeatCalc(benchmark::State& state) {
  BenchDir dir;
  loadOrFail(state, dir, "HOUSE", writeFile(dir, "household.json", householdJson()),
             LoadMode::kRecompute);
  calcOrFail(state, dir, {"HOUSE"});
  for (auto _ : state) calcOrFail(state, dir, {"HOUSE"});
}
BENCHMARK(BM_RepeatCalc)->Unit(benchmark::kMicrosecond);

// One calc command over 1,000 calculated returns (arg 0: the household, 1: a return with
// every form); the rate is per return.
void BM_RepeatCalcOfAThousandReturns(benchmark::State& state) {
  BenchDir dir;
  std::string json = state.range(0) == 0 ? householdJson() : everyFormJson();
  loadOrFail(state, dir, "HOUSE", writeFile(dir, "return.json", json), LoadMode::kRecompute);
  calcOrFail(state, dir, {"HOUSE"});
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    names.push_back("H" + std::to_string(i));
    fs::copy_file(dir.file("HOUSE.T92"), dir.file(names.back() + ".T92"));
  }
  for (auto _ : state) calcOrFail(state, dir, names);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_RepeatCalcOfAThousandReturns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corv
