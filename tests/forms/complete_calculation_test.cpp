#include "forms/complete_calculation.h"

#include <gtest/gtest.h>

#include "forms/form1040.h"
#include "forms/w2.h"
#include "forms/warnings.h"
#include "forms_fixture.h"

namespace corv {
namespace {

// Records what a calculation reports, in order.
struct RecordingSink : WarningSink {
  void raised(const WarningList&, int n, bool kept) override { heard.emplace_back(n, kept); }
  std::vector<std::pair<int, bool>> heard;
};

std::vector<std::string> storedKeys(MemoryRecordStore& store) {
  return store.keys("");
}

class CompleteCalculationTest : public ::testing::Test, public FormsFixture {};

TEST_F(CompleteCalculationTest, EmptyReturn) {
  FormRecord* const bound = ctx.record;
  EXPECT_EQ(CompleteCalculation(env), 1);
  // The front page stays empty and is not stored; the back page carries the standard
  // deduction; the report holds warning 27.
  EXPECT_EQ(storedKeys(store), (std::vector<std::string>{"0010  ", "1040B ", "CALC  "}));
  EXPECT_EQ(stored("CALC")->slots[0], warning::kNeitherExemptionBox);
  EXPECT_EQ(stored("CALC")->slots[1], 0);
  const FormRecord& t = records.taxpayer;
  EXPECT_EQ(t.text(tpos::kCalcMark, 4), " 111");  // computed as single
  EXPECT_EQ(stored("0010")->strings.substr(tpos::kCalcMark - 1, 4), " 111");
  EXPECT_EQ(env.T(tslot::kFilingStatus), 0);  // no status entered: none stored
  EXPECT_EQ(stored("1040B")->slots[f1040b::kStandard], 3600);
  EXPECT_FALSE(env.state.calculating);
  EXPECT_EQ(ctx.record, bound);  // the forms were handed their records; the screen's stays
  EXPECT_FALSE(TaxpayerChanged(env));
}

TEST_F(CompleteCalculationTest, ReportsEachWarningToItsSinkAsRaised) {
  RecordingSink sink;
  EXPECT_EQ(CompleteCalculation(env, sink), 1);
  EXPECT_EQ(sink.heard, (std::vector<std::pair<int, bool>>{{warning::kNeitherExemptionBox, true}}));
  EXPECT_EQ(env.state.warningSink, nullptr);
}

// A joint return whose other forms posted wages, interest and withholding.
TEST_F(CompleteCalculationTest, FilledReturn) {
  FormRecord& t = records.taxpayer;
  t.at(tpos::kFilingStatus) = '2';
  t.setText(tpos::kName, "DOE JOHN AND JANE", tpos::kNameWidth);
  taxpayerHandler(env, *env.ctx.record, ev::kRecompute);
  // A W-2 each (in cents); the calculation sums them into the wage carry slots.
  std::vector<Amount> w2Slots(130, 0);
  w2Slots[w2::kWages] = 4000000;
  w2Slots[w2::kFederalWithheld] = 600000;
  store.records[recordKeyText("W010 A")] = {w2Slots, "AT"};
  w2Slots[w2::kWages] = 2500000;
  w2Slots[w2::kFederalWithheld] = 300000;
  store.records[recordKeyText("W010 B")] = {w2Slots, "BS"};
  env.T(tslot::kTaxableInterest) = 1200;
  std::string front(f1040a::kBox6b, ' ');
  front[f1040a::kBox6a - 1] = 'Y';
  front[f1040a::kBox6b - 1] = 'Y';
  std::vector<Amount> frontSlots(130, 0);
  frontSlots[f1040a::kChildrenAtHome] = 1;
  frontSlots[f1040a::kAlimonyPaid] = 1200;
  store.records[recordKeyText(kFrontPageCode)] = {frontSlots, front};
  std::vector<Amount> backSlots(130, 0);
  backSlots[f1040b::kEstimatedPayments] = 1000;
  backSlots[f1040b::kWantApplied] = 100;
  store.records[recordKeyText(kBackPageCode)] = {backSlots, ""};
  store.records[recordKeyText("CALC")] = {{23, 27}, ""};  // the previous report

  EXPECT_EQ(CompleteCalculation(env), 0);

  const MemoryRecordStore::Stored* a = stored(kFrontPageCode);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->slots[f1040a::kWages], 65000);
  EXPECT_EQ(a->slots[f1040a::kTotalIncome], 66200);
  EXPECT_EQ(a->slots[f1040a::kAgi], 65000);
  EXPECT_EQ(a->slots[f1040a::kExemptions], 3);
  const MemoryRecordStore::Stored* b = stored(kBackPageCode);
  ASSERT_NE(b, nullptr);
  // 65,000 - 6,000 standard - 6,900 exemptions = 52,100 taxable: 5,370 + 28% of 16,325.
  EXPECT_EQ(b->slots[f1040b::kTaxableIncome], 52100);
  EXPECT_EQ(b->slots[f1040b::kTax], 9941);
  EXPECT_EQ(b->slots[f1040b::kTotalPayments], 10000);
  EXPECT_EQ(b->slots[f1040b::kOverpaid], 59);
  EXPECT_EQ(b->slots[f1040b::kRefund], 0);
  EXPECT_EQ(b->slots[f1040b::kApplied], 59);
  EXPECT_EQ(b->strings.substr(f1040b::kItemizesShown - 1, 3), "N Y");  // standard, table
  // No warnings: the previous report is removed.
  EXPECT_EQ(stored("CALC"), nullptr);
  const MemoryRecordStore::Stored* tp = stored("0010");
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(tp->slots[tslot::kAgi], 65000);
  EXPECT_EQ(tp->slots[tslot::kFilingStatus], 2);
  EXPECT_EQ(tp->slots[tslot::kAppliedTo1993], 59);
  EXPECT_EQ(tp->strings.substr(tpos::kCalcMark - 1, 4), " 221");
  EXPECT_EQ(tp->strings.substr(tpos::kItemizes - 1, 1), "N");
}

TEST_F(CompleteCalculationTest, StatusPositionsFollowTheCalculations) {
  setStatus('2');
  CompleteCalculation(env);
  EXPECT_EQ(records.taxpayer.text(tpos::kStatusAtCalc, 2), "22");
  setStatus('4');
  records.taxpayer.at(tpos::kCalcMark) = 'C';
  CompleteCalculation(env);
  EXPECT_EQ(records.taxpayer.text(tpos::kCalcMark, 4), " 441");
}

// The spouse's amounts of Schedules C and F and Form 2106 on a return that is not joint
// are rebuilt from the stored forms by the calculation itself: their warnings are tested
// with a stored spouse's form (schedule_c_test.cpp, schedule_f_test.cpp, form2106_test.cpp).

TEST(WarnTest, CollectsOnlyDuringACalculationAndOnce) {
  FormsFixture f;
  Warn(f.env, 7);
  EXPECT_EQ(f.env.state.warnings.count, 0);
  CalculatingScope calc(f.env);
  for (int n : {7, 3, 7, 3, 9}) Warn(f.env, n);
  const WarningList& w = f.env.state.warnings;
  ASSERT_EQ(w.count, 3);
  EXPECT_EQ(w.numbers[0], 7);
  EXPECT_EQ(w.numbers[1], 3);
  EXPECT_EQ(w.numbers[2], 9);
}

TEST(WarnTest, WarningsBeyondTheReportAreCountedNotWrittenOverIt) {
  FormsFixture f;
  CalculatingScope calc(f.env);
  RecordingSink sink;
  f.env.state.warningSink = &sink;
  std::vector<int> raised;
  for (int n = 1; n <= warning::kLast; ++n) {
    if (!WarningText(n).empty()) raised.push_back(n);  // 25 different warnings
  }
  for (int n : raised) Warn(f.env, n);
  Warn(f.env, raised.back());  // a repeat of one not kept counts once
  const WarningList& w = f.env.state.warnings;
  EXPECT_EQ(w.count, kMaxWarnings);
  EXPECT_EQ(w.notKept, 5);
  // The sink hears each different warning once, the kept ones as kept.
  ASSERT_EQ(sink.heard.size(), raised.size());
  for (size_t k = 0; k < raised.size(); ++k) {
    EXPECT_EQ(sink.heard[k], std::make_pair(raised[k], k < kMaxWarnings)) << k;
  }
  std::vector<std::string> lines = WarningLines(w);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[19], WarningText(raised[19]));
  EXPECT_EQ(lines[20], WarningsNotKeptText(5));
  EXPECT_EQ(WarningsNotKeptText(1), "1 more warning was found than the report keeps (20).");
}

TEST(WarnTest, TheReportStoresTheKeptWarnings) {
  FormsFixture f;
  f.store.records[recordKeyText("CALC")] = {std::vector<Amount>(30, 99), ""};
  // Exempting yourself on 6a although you are a dependent (33b) raises warning 23.
  f.store.records[recordKeyText(kFrontPageCode)] = {{}, "Y"};
  f.store.records[recordKeyText(kBackPageCode)] = {{}, "    Y"};
  EXPECT_EQ(CompleteCalculation(f.env), 1);
  const MemoryRecordStore::Stored* calc = f.stored("CALC");
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->slots[0], warning::kSelfExemptedDependent);
  for (size_t k = 1; k < calc->slots.size(); ++k) EXPECT_EQ(calc->slots[k], 0) << k;
}

// A form handler recording the events it receives and, for the computing events, the
// record it was given; it changes slot 5 of that record.
struct Recorder {
  static inline std::vector<std::string> seen;
  static Answer handler(FormEnv&, FormRecord& own, Event event) {
    std::string line = std::to_string(static_cast<int>(event));
    if (event == ev::kRecompute || event == ev::kCalcInstance) {
      line += ":" + std::string(own.key.data(), 6) + ":" + own.at(1);
      own.slots[5] += 1;
    }
    seen.push_back(line);
    return Answer::kYes;
  }
};

class CalcVisitTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override { Recorder::seen.clear(); }
};

TEST_F(CalcVisitTest, AllInstancesInKeyOrderAreNotWrittenBack) {
  store.records[recordKeyText("C010 C")] = {{0, 0, 0, 0, 0, 7}, "C"};
  store.records[recordKeyText("C010 A")] = {{0, 0, 0, 0, 0, 7}, "A"};
  store.records[recordKeyText("C011 B")] = {{0, 0, 0, 0, 0, 7}, "B"};
  CalcAll(env, "C010", &Recorder::handler);
  EXPECT_EQ(Recorder::seen, (std::vector<std::string>{"11", "12:C010 A:A", "12:C010 C:C", "13"}));
  EXPECT_EQ(stored("C010 A")->slots[5], 7);
  EXPECT_EQ(stored("C010 C")->slots[5], 7);
}

TEST_F(CalcVisitTest, OneFormIsWrittenWhenItChangedOrIsForced) {
  store.records[recordKeyText("W040")] = {{0, 0, 0, 0, 0, 7}, "X"};
  CalcOne(env, "W040", &Recorder::handler, 0);
  EXPECT_EQ(stored("W040")->slots[5], 8);  // changed: written
  CalcOne(env, "W050", &Recorder::handler, 0);
  EXPECT_EQ(stored("W050"), nullptr);  // new and not marked modified: not stored
  CalcOne(env, "W050", &Recorder::handler, 1);
  EXPECT_EQ(stored("W050")->slots[5], 1);
}

TEST_F(CalcVisitTest, PersonFormsGetTheirSelectorInPositionOne) {
  CalcSpouse(env, "S010", 0, &Recorder::handler, 0);
  CalcSpouse(env, "S010", 1, &Recorder::handler, 1);
  EXPECT_EQ(Recorder::seen, (std::vector<std::string>{"3:S010 T:T", "3:S010 S:S"}));
  EXPECT_EQ(stored("S010 T"), nullptr);
  ASSERT_NE(stored("S010 S"), nullptr);
  EXPECT_EQ(stored("S010 S")->strings, "S");
}

}  // namespace
}  // namespace corv
