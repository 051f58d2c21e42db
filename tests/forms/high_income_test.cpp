// Whole returns above 100,000 of taxable income through the complete calculation: the tax
// from the rate schedules rather than the table, the exemption phase-out, the limit on
// itemized deductions and the 28% maximum rate on a long-term capital gain. Every figure
// below is worked out by hand from the 1992 forms and instructions; none comes from the
// code under test.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms/form1040.h"
#include "forms/schedule_a.h"
#include "forms/schedule_d.h"
#include "forms/w2.h"
#include "forms_fixture.h"

namespace corv {
namespace {

struct W2Entry {
  char person;  // 'T' or 'S'
  Amount wagesCents, federalCents, stateCents, socialSecurityCents, medicareCents;
};

struct HighIncomeReturn {
  const char* what;
  struct Entered {
    char status;
    bool spouseBox;  // line 6b as well as 6a
    Amount childrenAtHome;
    std::vector<W2Entry> w2s;
    Amount realEstateTaxes, mortgageInterest;
    Amount longTermSales, longTermBasis;
  } in;
  struct Expected {
    Amount agi, itemizedBeforeLimit, itemizedReduction, itemized, exemptions, taxableIncome;
    Amount tax;
    const char* taxBoxes;  // line 38: Tax Table, Tax Rate Schedules, Schedule D, Form 8615
    Amount payments, owed;
    int warning = 0;  // the one warning the calculation raises, 0 for none
  } out;
};

const HighIncomeReturn kReturns[] = {
    // Married filing jointly, four exemptions, a long-term gain of 40,000.
    //   Wages 150,000 + 90,000 = 240,000; line 13: 60,000 - 20,000 = 40,000; AGI 280,000.
    //   Schedule A: state tax withheld 9,000 + 5,000 and real estate taxes 6,000 = 20,000,
    //   mortgage interest 18,000: 38,000 before the limit, all of it reducible.
    //     3% of (280,000 - 105,250) = 3% of 174,750 = 5,242.50, rounded 5,243;
    //     80% of 38,000 = 30,400; the smaller, 5,243, comes off: 32,757.
    //   Line 35: 280,000 - 32,757 = 247,243.
    //   Exemptions: 4 x 2,300 = 9,200; AGI is 122,100 over 157,900, which is 48.84 steps
    //   of 2,500, so 49 started steps x 2% = 98%: 9,200 - 9,016 = 184.
    //   Taxable income 247,243 - 184 = 247,059.
    //   Schedule D Part IV (taxable income above 86,500): the net capital gain 40,000 is
    //   taken out, 207,059 stays (more than line 24's 35,800);
    //     tax on 207,059 from the joint schedule: 19,566 + 31% of 120,559 = 56,939.29,
    //     so 56,939; plus 28% of 40,000 = 11,200: 68,139 (the schedule alone would give
    //     19,566 + 31% of 160,559 = 69,339).
    //   Payments: withheld 30,000 + 15,000 = 45,000; owed 68,139 - 45,000 = 23,139.
    //   Form 2210: line 11 is 23,139, and the withholding falls short of 90% of 68,139
    //   (61,325) with no 1991 tax given: a penalty may be owed (warning 11).
    {"joint, 28% on the gain",
     {'2',
      true,
      2,
      {{'T', 15000000, 3000000, 900000, 344100, 188790},
       {'S', 9000000, 1500000, 500000, 344100, 130500}},
      6000,
      18000,
      60000,
      20000},
     {280000, 38000, 5243, 32757, 184, 247059, 68139, "  Y ", 45000, 23139,
      warning::kMayOwePenalty}},
    // Single, one exemption, wages only.
    //   AGI 130,000. Schedule A: state tax withheld 5,000 + real estate taxes 2,000 =
    //   7,000, mortgage interest 9,000: 16,000.
    //     3% of (130,000 - 105,250) = 3% of 24,750 = 742.50, rounded 743; 80% of 16,000
    //     is 12,800; 743 comes off: 15,257. Line 35: 130,000 - 15,257 = 114,743.
    //   Exemption: 24,750 over 105,250 is 9.9 steps, 10 started: 20% of 2,300 = 460 off,
    //   1,840. Taxable income 114,743 - 1,840 = 112,903.
    //   Tax Rate Schedule X: 11,743.50 + 31% of (112,903 - 51,900) = 11,743.50 +
    //   18,910.93 = 30,654.43, so 30,654. Withheld 28,000: owed 2,654. The withholding
    //   is more than 90% of the tax (27,589): no penalty.
    {"single, rate schedule",
     {'1', false, 0, {{'T', 13000000, 2800000, 500000, 344100, 188500}}, 2000, 9000, 0, 0},
     {130000, 16000, 743, 15257, 1840, 112903, 30654, " Y  ", 28000, 2654}},
};

class HighIncomeTest : public ::testing::TestWithParam<HighIncomeReturn>, public FormsFixture {
 protected:
  void enter(const HighIncomeReturn::Entered& r) {
    FormRecord& t = records.taxpayer;
    t.at(tpos::kFilingStatus) = r.status;
    t.setText(tpos::kName, "HIGH EARNER", tpos::kNameWidth);
    taxpayerHandler(env, *env.ctx.record, ev::kRecompute);

    std::string front(f1040a::kBox6b, ' ');
    front[f1040a::kBox6a - 1] = kYes;
    if (r.spouseBox) front[f1040a::kBox6b - 1] = kYes;
    put(kFrontPageCode, {{f1040a::kChildrenAtHome, r.childrenAtHome}}, front);

    char letter = 'A';
    for (const W2Entry& w : r.w2s) {
      std::string key = recordKeyText(kW2Code);
      key[5] = letter;
      put(key,
          {{w2::kWages, w.wagesCents},
           {w2::kFederalWithheld, w.federalCents},
           {w2::kStateWithheld, w.stateCents},
           {w2::kSocialSecurityTax, w.socialSecurityCents},
           {w2::kMedicareTax, w.medicareCents}},
          std::string{letter, w.person});
      ++letter;
    }
    put(kScheduleACode,
        {{scha::kRealEstateTaxes, r.realEstateTaxes}, {scha::kMortgage1098, r.mortgageInterest}},
        "");
    if (r.longTermSales != 0) {
      put(kScheduleDLongTermCode,
          {{schd::kSalesPrice, r.longTermSales}, {schd::kBasis, r.longTermBasis}}, "");
    }
  }

  void put(std::string_view code, std::vector<std::pair<int, Amount>> amounts,
           std::string strings) {
    std::vector<Amount> slots(130, 0);
    for (auto [slot, value] : amounts) slots[slot] = value;
    store.records[recordKeyText(code)] = {slots, strings};
  }
};

TEST_P(HighIncomeTest, WholeReturn) {
  const HighIncomeReturn::Expected& r = GetParam().out;
  enter(GetParam().in);
  EXPECT_EQ(CompleteCalculation(env), r.warning == 0 ? 0 : 1);
  const MemoryRecordStore::Stored* calc = stored("CALC");
  if (r.warning == 0) {
    EXPECT_EQ(calc, nullptr) << "warnings were raised";
  } else {
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->slots[0], r.warning);
  }

  const MemoryRecordStore::Stored* a = stored(kFrontPageCode);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->slots[f1040a::kAgi], r.agi);
  const MemoryRecordStore::Stored* sa = stored(kScheduleACode);
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(sa->slots[scha::kBeforeLimit], r.itemizedBeforeLimit);
  EXPECT_EQ(sa->slots[scha::kTotal], r.itemized);
  EXPECT_EQ(env.T(tslot::kItemizedReduction), r.itemizedReduction);

  const MemoryRecordStore::Stored* b = stored(kBackPageCode);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->slots[f1040b::kDeduction], r.itemized);
  EXPECT_EQ(b->slots[f1040b::kExemptionAmount], r.exemptions);
  EXPECT_EQ(b->slots[f1040b::kTaxableIncome], r.taxableIncome);
  EXPECT_EQ(b->slots[f1040b::kTax], r.tax);
  // The stored string area ends at its last non-blank character.
  std::string boxes = b->strings.substr(f1040b::kTaxTableBox - 1, 4);
  boxes.resize(4, ' ');
  EXPECT_EQ(boxes, r.taxBoxes);
  EXPECT_EQ(b->slots[f1040b::kTotalTax], r.tax);
  EXPECT_EQ(b->slots[f1040b::kTotalPayments], r.payments);
  EXPECT_EQ(b->slots[f1040b::kOwed], r.owed);
  EXPECT_EQ(b->slots[f1040b::kRefund], 0);
}

INSTANTIATE_TEST_SUITE_P(Returns, HighIncomeTest, ::testing::ValuesIn(kReturns),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
}  // namespace corv
