// The print preparation of the pensions, social security and IRA worksheets, run as the
// print run runs its queue entries: each worksheet prints only when its record is stored,
// the answers and the "D" land where the layout shows them, the IRA printout adds the one
// worksheet that applies, and a filled return is compared with its golden printouts.
//
// CORV92_UPDATE_SNAPS=1 (that value only) rewrites tests/print/golden/pensions_worksheet.txt,
// social_security_worksheet.txt and ira_worksheet.txt instead of comparing them.
#include <gtest/gtest.h>

#include "tests/print/form_print_fixture.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_support.h"
#include "forms/ira.h"
#include "forms/pensions.h"
#include "forms/social_security.h"
#include "forms/taxpayer_record.h"
#include "print/print_forms.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

class RetirementWorksheetsPrintTest : public FormPrintTest {
 protected:
  RetirementWorksheetsPrintTest() {
    records.taxpayer.setText(tpos::kName, "OLD WALTER AND EDNA", tpos::kNameWidth);
    setStatus('2');
  }
  void setStatus(char digit) {
    records.taxpayer.at(tpos::kFilingStatus) = digit;
    RefreshFilingStatus(env);
  }
  // Stores the record of code as its screens leave it: entries and texts, then computed.
  void store(std::string_view code, void (*compute)(FormEnv&, FormRecord&), SlotValues entries,
             std::vector<std::pair<int, std::string>> texts = {}) {
    FormRecord r(130, 769, true);
    for (auto [n, x] : entries) r.slots[n] = x;
    for (auto& [p, text] : texts) r.setText(p, text, static_cast<int>(text.size()));
    compute(env, r);
    storeComputed(code, ' ', r);
  }
  static void socialSecurity(FormEnv& env, FormRecord& r) {
    ComputeSocialSecurity(env, r, IraDeduction::kIncluded);
  }

  // The retired couple: Walter's state pension with a cost and a fully taxable annuity,
  // benefits for both, and Edna's IRA while she still works and is covered by a plan.
  void storeRetiredCouple() {
    using namespace pen;
    store(kPensionsCode, &ComputePensions,
          {{columnSlot(0, kReceived), 14400},
           {columnSlot(0, kCost), 36000},
           {columnSlot(0, kAge), 62},
           {columnSlot(0, kPayments), 12},
           {columnSlot(0, kEarlierTaxFree), 3000},
           {columnSlot(1, kReceived), 2400},
           {columnSlot(1, kCost), 9000},
           {columnSlot(1, kAge), 58},
           {columnSlot(1, kPayments), 12},
           {columnSlot(1, kEarlierTaxFree), 8800},
           {kFirstFurtherReceived, 1200},
           {kFirstFurtherTaxable, 1200}},
          {{kPayer, "STATE RET"},
           {kPayer + kPayerWidth, "MUTUAL LIF"},
           {kBefore1987, "NN"},
           {kFurtherReceivedText, "ANNUITY FROM FORM 1099-R"},
           {kFurtherTaxableText, "ANNUITY FROM FORM 1099-R"}});
    env.T(tslot::kIncomeForSocialSecurity) = 41800;
    env.T(tslot::kTotalIncome) = 49000;
    env.T(tslot::kAgi) = 48800;
    env.T(tslot::kAdjustmentsBeforeIra) = 0;
    store(kSocialSecurityCode, &socialSecurity, {{0, 9600}, {1, 4800}},
          {{ssw::kPayer, "SSA-1099 WALTER"}, {ssw::kPayer + ssw::kPayerWidth, "SSA-1099 EDNA"}});
    env.T(tslot::kWages + kSpouse) = 28000;
    store(kIraCode, &ComputeIra,
          {{ira::kPaidIn1992 + ira::kSpouseColumn, 1500},
           {ira::kPaidIn1993 + ira::kSpouseColumn, 500}},
          {{ira::kActiveParticipant, "YN"}});
  }
};

TEST_F(RetirementWorksheetsPrintTest, NothingPrintsWithoutTheRecords) {
  for (int row : {print_row::kPensions, print_row::kSocialSecurity, print_row::kIra}) {
    print(row);
    EXPECT_TRUE(lines.empty()) << row;
  }
}

// The answers of the three columns, and the "D" of a separate return lived apart.
TEST_F(RetirementWorksheetsPrintTest, AnswersAndTheLivedApartMark) {
  store(kPensionsCode, &ComputePensions, {}, {{pen::kBefore1987, "Y N"}});
  print(print_row::kPensions);
  const std::string answers = lineWith("start before 1987");
  EXPECT_EQ(answers.substr(answers.size() - 26), "YES                     NO");

  setStatus('3');
  env.T(tslot::kIncomeForSocialSecurity) = 30000;
  store(kSocialSecurityCode, &socialSecurity, {{0, 8000}}, {{ssw::kLivedApart, "Y"}});
  print(print_row::kSocialSecurity);
  EXPECT_EQ(lineWith("line 21a ....").back(), 'D');
  EXPECT_NE(lineWith("line 21b ....").find("4,000."), std::string::npos);

  store(kSocialSecurityCode, &socialSecurity, {{0, 8000}}, {{ssw::kLivedApart, "N"}});
  print(print_row::kSocialSecurity);
  EXPECT_EQ(lineWith("line 21a ....").back(), '.');
  EXPECT_NE(lineWith(" 7 ").find(" 0."), std::string::npos);  // the base of -0- prints
}

// The IRA printout: the main worksheet, then worksheet 1 or 2 as the case says, or
// neither when nothing is deductible.
TEST_F(RetirementWorksheetsPrintTest, TheIraWorksheetThatApplies) {
  struct Case {
    Amount income;
    bool worksheet1, worksheet2;
  };
  for (const Case& c :
       {Case{30000, true, false}, Case{45000, false, true}, Case{60000, false, false}}) {
    env.T(tslot::kTotalIncome) = c.income;
    env.T(tslot::kWages) = 30000;
    store(kIraCode, &ComputeIra, {{ira::kPaidIn1992, 2000}}, {{ira::kActiveParticipant, "YNN"}});
    print(print_row::kIra);
    EXPECT_NE(lineWith("covered by a retirement plan").find("YES"), std::string::npos);
    EXPECT_NE(lineWith("spousal IRA?").find("NO"), std::string::npos);
    EXPECT_EQ(indexOf("WORKSHEET 1") >= 0, c.worksheet1) << c.income;
    EXPECT_EQ(indexOf("WORKSHEET 2") >= 0, c.worksheet2) << c.income;
  }
}

TEST_F(RetirementWorksheetsPrintTest, GoldenPrintouts) {
  storeRetiredCouple();
  print(print_row::kPensions);
  // Annuity 2: 9,000 / 260 = 34.62 a payment, 415 for twelve, but only 200 of the cost is
  // left after 1986.
  EXPECT_NE(lineWith("line 17b ....").find("12,600.      2,200."), std::string::npos);
  expectGolden("pensions_worksheet.txt", printed());

  print(print_row::kSocialSecurity);
  EXPECT_NE(lineWith("line 21b ....").find("7,200."), std::string::npos);
  expectGolden("social_security_worksheet.txt", printed());

  print(print_row::kIra);
  // 49,000 is 1,000 below 50,000: 20% is 200, the least limit.
  EXPECT_NE(lineWith("if less than $200, enter $200").find("200.        200."), std::string::npos);
  expectGolden("ira_worksheet.txt", printed());
}

}  // namespace
}  // namespace corv
