// Printing: the full return of a filled return printed to a file, the whole print run
// (queue building, every preparation routine, the layouts, the encoding, the file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "forms/complete_calculation.h"
#include "platform/headless_backend.h"
#include "print/print_run.h"
#include "storage/options_file.h"
#include "tests/print/filled_return.h"

namespace corv {
namespace {

struct Fixture {
  Fixture() : backend({}, "/dev/null"), con(model, backend) {
    con.input.initInput();
    env.store = &store;
    LoadTaxpayer(env);
    testing::fillJointReturn(env, store);
    // A few more forms of a filled return, and the exception report.
    put("A010", {{1, 4200}, {5, 2600}, {17, 3100}});
    put("B010", {{0, 800}, {1, 450}});
    put("W010 A", {{1, 42000}, {2, 7200}});
    put("W010 B", {{1, 31500}, {2, 4800}});
    put("C010 A", {{1, 18000}, {20, 4000}});
    put(kCalcRecordCode, {{0, 3}, {1, 7}});
    path = (std::filesystem::temp_directory_path() /
            ("corv_print_bench_" + std::to_string(::getpid()) + ".txt"))
               .string();
    pe.today = "12/20/92";
    pe.askCaution = [] { return true; };
    pe.showMessage = [](std::string_view) {};
    pe.openOutput = [this](PrintOutput& out) { return out.openFile(path, false); };
  }
  ~Fixture() { std::filesystem::remove(path); }

  void put(std::string_view code, std::vector<std::pair<int, Amount>> slots) {
    FormRecord r(130, 769, false);
    store.getRec(r, code);
    for (auto [slot, value] : slots) r.slots[slot] = value;
    store.putRec(r, 1);
  }

  ScreenModel model;
  HeadlessBackend backend;
  Console con;
  ScreenContext ctx;
  RecordBuffers records;
  MemoryRecordStore store;
  FormEnv env{ctx, records};
  Options options = defaultOptions();
  FormRecord preparer{4, 176, false};
  PrintEnv pe{env, con, options, preparer};
  std::string path;
};

void BM_PrintFullReturnToFile(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    PrintOutcome outcome =
        printList(f.pe, PrintList::kFullReturn, listRows(PrintList::kFullReturn));
    if (outcome != PrintOutcome::kPrinted) state.SkipWithError("the run printed nothing");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}
BENCHMARK(BM_PrintFullReturnToFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
