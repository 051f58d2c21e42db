// The complete calculation of a filled return, over records in memory and over a return
// file (in the page cache once the first iteration has read it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/form2106.h"
#include "forms/form2119.h"
#include "forms/form2441.h"
#include "forms/form6251.h"
#include "forms/invoice.h"
#include "forms/ira.h"
#include "forms/pensions.h"
#include "forms/social_security.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "platform/headless_backend.h"
#include "storage/block_file.h"
#include "storage/record_store.h"
#include "storage/return_file_store.h"

namespace corv {

namespace {

using FileStore = ReturnFileStore;

struct Return {
  explicit Return(RecordStore& store) : store(store) { env.store = &store; }

  void put(std::string_view code, std::initializer_list<std::pair<int, Amount>> slots,
           std::string_view text = "", FormRecord* buffer = nullptr) {
    FormRecord& r = buffer ? *buffer : records.screen;
    store.getRec(r, code);
    for (auto [slot, value] : slots) r.slots[slot] = value;
    r.setText(1, text, static_cast<int>(text.size()));
    store.putRec(r, 1);
  }

  // A joint return with wages, interest, business income, dependents, itemized
  // deductions, credits, other taxes and payments, and records of the other forms: rental
  // properties and a partnership, the spouse's farm, the credit for the elderly, child care
  // and the alternative minimum tax.
  void fill() {
    FormRecord& t = records.taxpayer;
    store.getRec(t, kTaxpayerRecordCode);
    t.at(tpos::kFilingStatus) = '2';
    t.setText(tpos::kName, "SAMPLE JOHN AND JANE", tpos::kNameWidth);
    t.setText(tpos::kSsn, "123-45-6789", tpos::kSsnWidth);
    const std::pair<int, Amount> carries[] = {
        {tslot::kWages, 52000},
        {tslot::kWages + kSpouse, 31000},
        {tslot::kFederalWithheld, 7400},
        {tslot::kFederalWithheld + kSpouse, 4100},
        {tslot::kTaxableInterest, 1850},
        {tslot::kDividends, 920},
        {tslot::kScheduleCNet, 8700},
        {tslot::kSelfEmploymentTax, 1229},
        {tslot::kItemizedDeductions, 14200},
        {tslot::kIraDeduction, 2000},
        {tslot::kScheduleETotal, -1300},
    };
    for (auto [slot, value] : carries) t.slots[slot] = value;
    store.putRec(t, 1);
    put(kFrontPageCode, {{f1040a::kChildrenAtHome, 2}, {f1040a::kAlimonyPaid, 2400}}, "YY",
        &records.work2);
    put(kBackPageCode, {{f1040b::kEstimatedPayments, 1600}, {f1040b::kForm4972, 120}}, "",
        &records.work2);
    put("W010 A", {{1, 5200000}, {3, 740000}}, "A");
    put("W010 B", {{1, 3100000}, {3, 410000}}, "B");
    put("C010 A", {{1, 21000}, {30, 8700}}, "A");
    put("A010", {{1, 2500}, {5, 3100}, {10, 7200}});
    put("B010", {{1, 1850}});
    put("S010 T", {{1, 8700}}, "T");
    put("E010 A", {{1, 7200}, {7, 500}, {10, 2100}, {22, 1800}}, "A");
    put("E010 B", {{1, 4800}, {10, 3000}, {14, 700}, {22, 2400}}, "B");
    put("E030", {{13, -2000}}, "P");
    put("F010 A", {{2, 24000}, {25, 6000}, {23, 3000}}, "AS");
    put("S010 S", {}, "S");
    put("R010", {}, "YNNN");
    put("3903A", {{5, 3850}, {10, 420}, {20, 600}, {40, 2100}});
    put("2106AT",
        {{f2106::kTotalMiles, 12000}, {f2106::kBusinessMiles, 8000}, {f2106::kTravel, 900}}, "T");
    put("2106AS", {{f2106::kMeals, 600}, {f2106::kOtherReimbursed, 250}}, "S");
    put(kForm6251Code, {{f6251::kStockOptions, 15000}, {f6251::kPrivateActivityBonds, 6000}});
    put(kPensionsCode, {{pen::columnSlot(0, pen::kReceived), 14400},
                        {pen::columnSlot(0, pen::kCost), 36000},
                        {pen::columnSlot(0, pen::kAge), 62},
                        {pen::columnSlot(0, pen::kPayments), 12}});
    put(kSocialSecurityCode, {{ssw::kFirstBenefits, 9600}});
    put(kIraCode, {{ira::kPaidIn1992, 2000}}, "Y");
    put(kForm2119Code, {{f2119::kSellingPrice, 180000}, {f2119::kBasis, 90000}}, "NNN");
    put(kInvoiceCode, {{inv::kFee, 150}});
    put(kForm2441Code, {{f2441::kProviderPaid[0], 5200},
                        {f2441::kQualifyingPersons, 2},
                        {f2441::kExpensesPaid, 4200},
                        {f2441::kBenefits, 1000}});
    LoadTaxpayer(env);
  }

  RecordStore& store;
  ScreenModel model;
  HeadlessBackend backend{{}, "/dev/null"};
  Console con{model, backend};
  ScreenContext ctx;
  RecordBuffers records;
  FormEnv env{ctx, records};
};

void BM_CompleteCalculationInMemory(benchmark::State& state) {
  MemoryRecordStore store;
  Return r(store);
  r.fill();
  for (auto _ : state) {
    r.records.taxpayer.at(tpos::kCalcMark) = kCalcNeeded;
    benchmark::DoNotOptimize(CompleteCalculation(r.env));
  }
}
BENCHMARK(BM_CompleteCalculationInMemory);

void BM_CompleteCalculationOfAReturnFile(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "corv_calc_bench_XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  {
    BlockFile file(dir);
    file.openReturnFile("BENCH.T92", [](const std::string&) { return true; });
    FileStore store(file);
    Return r(store);
    r.fill();
    for (auto _ : state) {
      r.records.taxpayer.at(tpos::kCalcMark) = kCalcNeeded;
      benchmark::DoNotOptimize(CompleteCalculation(r.env));
    }
    file.closeReturnFile();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CompleteCalculationOfAReturnFile);

}  // namespace
}  // namespace corv
