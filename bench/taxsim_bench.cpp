// The TAXSIM 35 batch calculator over a stream of generated households: wage-and-interest
// households, and households with Schedules A, C and D; each with the marginal rate (a second
// calculation, TAXSIM's default) and without it (mtr 0). The counter is households a second,
// on one core; the stream is read and written a row at a time, so memory stays flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "core/taxsim.h"

namespace corv {

namespace {

constexpr int kRows = 20000;

// A small linear congruential generator: the same households on every run.
struct Numbers {
  uint64_t state = 12345;
  int64_t next(int64_t below) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(below));
  }
};

std::string households(bool schedules, int mtr) {
  Numbers n;
  std::ostringstream csv;
  csv << "taxsimid,year,mstat,page,sage,depx,pwages,swages,intrec,psemp,stcg,ltcg,mortgage,"
         "proptax,otheritem,mtr\n";
  for (int i = 0; i < kRows; ++i) {
    bool joint = n.next(2) == 1;
    int64_t pwages = n.next(150000), swages = joint ? n.next(80000) : 0;
    csv << i << ",1992," << (joint ? 2 : 1) << "," << 20 + n.next(60) << ","
        << (joint ? 20 + n.next(60) : 0) << "," << n.next(4) << "," << pwages << "," << swages
        << "," << n.next(5000);
    if (schedules) {
      csv << "," << n.next(pwages / 4 + 1) << "," << n.next(20000) - 10000 << "," << n.next(30000)
          << "," << n.next(15000) << "," << n.next(4000) << "," << n.next(6000);
    } else {
      csv << ",0,0,0,0,0,0";
    }
    csv << "," << mtr << "\n";
  }
  return csv.str();
}

void run(benchmark::State& state, bool schedules, int mtr) {
  const std::string csv = households(schedules, mtr);
  for (auto _ : state) {
    std::istringstream in(csv);
    std::ostringstream out, err;
    int status = batchTaxsim(in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["households/s"] = benchmark::Counter(
      static_cast<double>(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_TaxsimWagesAndInterest(benchmark::State& state) {
  run(state, false, 85);
}
BENCHMARK(BM_TaxsimWagesAndInterest)->Unit(benchmark::kMillisecond);

void BM_TaxsimWagesAndInterestWithoutRates(benchmark::State& state) {
  run(state, false, 0);
}
BENCHMARK(BM_TaxsimWagesAndInterestWithoutRates)->Unit(benchmark::kMillisecond);

void BM_TaxsimSchedulesACD(benchmark::State& state) {
  run(state, true, 85);
}
BENCHMARK(BM_TaxsimSchedulesACD)->Unit(benchmark::kMillisecond);

void BM_TaxsimSchedulesACDWithoutRates(benchmark::State& state) {
  run(state, true, 0);
}
BENCHMARK(BM_TaxsimSchedulesACDWithoutRates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corv
