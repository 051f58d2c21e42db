#include "forms/form1040.h"

#include "forms/arithmetic.h"
#include "forms/form_support.h"
#include "forms/tax_table.h"
#include "forms/taxpayer_record.h"
#include "forms/warnings.h"

namespace corv {

namespace {

// The write-in adjustment of Form 2106 performing artists is described by this prefix.
constexpr std::string_view kPerformingArtistsMark = "QPA";
constexpr std::string_view kAmtMark = "AMT";

bool isYes(const FormRecord& r, int position) {
  return r.at(position) == kYes;
}

int countYes(const FormRecord& r, int first, int last) {
  int n = 0;
  for (int p = first; p <= last; ++p) n += isYes(r, p) ? 1 : 0;
  return n;
}

// The write-in on line 30: the performing artists' amount claims the description "QPA"
// unless the user wrote another description there.
void describeWriteIn(FormEnv& env, FormRecord& f) {
  using namespace f1040a;
  std::string_view text = f.text(kWriteInDescription, kWriteInDescriptionWidth);
  bool marked = text.starts_with(kPerformingArtistsMark);
  bool blankStart = text.substr(0, kPerformingArtistsMark.size()).find_first_not_of(' ') ==
                    std::string_view::npos;
  if (f.slots[kPerformingArtists] != 0) {
    if (marked || blankStart) {
      f.setText(kWriteInDescription, kPerformingArtistsMark, kWriteInDescriptionWidth);
    } else {
      Warn(env, warning::kNoRoomForm2106);
    }
  } else if (marked) {
    f.setText(kWriteInDescription, "", kWriteInDescriptionWidth);
  }
}

void computeExemptions(FormEnv& env, FormRecord& f) {
  using namespace f1040a;
  FormRecord& t = env.taxpayer();
  f.slots[kBoxes6ab] = countYes(f, kBox6a, kBox6b);
  t.at(tpos::kBox6a) = f.at(kBox6a);
  t.at(tpos::kBox6b) = f.at(kBox6b);
  f.slots[kExemptions] = SumSlots(f, kBoxes6ab, kOtherDependents);
  env.T(tslot::kExemptions) = f.slots[kExemptions];
}

void computeIncome(FormEnv& env, FormRecord& f) {
  using namespace f1040a;
  FormRecord& t = env.taxpayer();
  f.slots[kW2Wages] = pairSum(env, tslot::kWages);
  f.slots[kDependentCareBenefits] = env.T(tslot::kDependentCareBenefits);
  f.slots[kWages] = Sum(f.slots[kW2Wages], f.slots[kDependentCareBenefits]);
  env.T(tslot::kLine7) = f.slots[kWages];

  f.slots[kTaxableInterest] = env.T(tslot::kTaxableInterest);
  f.slots[kTaxExemptInterest] = env.T(tslot::kTaxExemptInterest);
  f.slots[kDividends] = env.T(tslot::kDividends);
  f.slots[kBusinessIncome] = pairSum(env, tslot::kScheduleCNet);
  f.slots[kCapitalGain] = env.T(tslot::kCapitalGain);
  // Distributions go through Schedule D when it has a short-term or long-term page.
  bool scheduleD = hasBits(env.T(tslot::kFormsPresent),
                           present::kScheduleDShortTerm | present::kScheduleDLongTerm);
  f.slots[kCapitalGainDistributions] = scheduleD ? 0 : env.T(tslot::kCapitalGainDistributions);

  f.slots[kIraTotal] = pairSum(env, tslot::kIraDistributions);
  f.slots[kIraTaxable] = pairSum(env, tslot::kIraTaxable);
  f.slots[kPensionsTotal] = env.T(tslot::kPensionsTotal);
  f.slots[kPensionsTaxable] = env.T(tslot::kPensionsTaxable);
  f.slots[kScheduleE] = env.T(tslot::kScheduleETotal);
  f.slots[kFarmIncome] = pairSum(env, tslot::kScheduleFNet);

  Amount taxableBenefits = env.T(tslot::kSocialSecurityTaxable);
  f.slots[kSocialSecurityTotal] = taxableBenefits != 0 ? env.T(tslot::kSocialSecurityTotal) : 0;
  f.slots[kSocialSecurityTaxable] = taxableBenefits;
  f.at(kLine21aMark) = t.at(tpos::kLivedApart);

  f.setText(kLine22Description, t.text(tpos::kLine22Description, tpos::kLine22DescriptionWidth),
            kLine22DescriptionWidth);
  f.slots[kOtherIncome] = env.T(tslot::kOtherIncome);

  Amount beforeBenefits = Sum(SumSlots(f, kWages, kUnemployment), f.slots[kIraTaxable],
                              f.slots[kOtherIncome], f.slots[kCapitalGainDistributions]);
  f.slots[kTotalIncome] = Sum(f.slots[kSocialSecurityTaxable], beforeBenefits);
  env.T(tslot::kIncomeForSocialSecurity) = Sum(f.slots[kTaxExemptInterest], beforeBenefits);
  env.T(tslot::kTotalIncome) = f.slots[kTotalIncome];
}

void computeAdjustments(FormEnv& env, FormRecord& f) {
  using namespace f1040a;
  f.slots[kIraYou] = env.T(tslot::kIraDeduction);
  f.slots[kIraSpouse] = env.T(tslot::kIraDeduction + kSpouse);
  f.slots[kPerformingArtists] = pairSum(env, tslot::kPerformingArtists);
  f.slots[kHalfSeTax] = PermilleOf(500, pairSum(env, tslot::kSelfEmploymentTax));

  env.T(tslot::kKeogh) = f.slots[kKeoghYou];
  env.T(tslot::kKeogh + kSpouse) = f.slots[kKeoghSpouse];
  f.slots[kKeogh] = Sum(f.slots[kKeoghYou], f.slots[kKeoghSpouse]);
  env.T(tslot::kEarlyWithdrawal) = f.slots[kEarlyWithdrawal];

  describeWriteIn(env, f);
  f.slots[kWriteIn] = Sum(f.slots[kPerformingArtists], f.slots[kOtherWriteIn]);
  PutAmountRight(f, kWriteInDescription, kWriteInDescriptionWidth, f.slots[kWriteIn]);

  f.slots[kTotalAdjustments] = Sum(SumSlots(f, kIraYou, kWriteIn), f.slots[kHalfSeTax]);
  f.slots[kAgi] = Diff(f.slots[kTotalIncome], f.slots[kTotalAdjustments]);
  env.T(tslot::kAdjustmentsBeforeIra) =
      Sum(SumSlots(f, kHealthInsurance, kWriteIn), f.slots[kHalfSeTax]);
  env.T(tslot::kAgi) = f.slots[kAgi];
}

// Lines 32-37: the deduction, the exemption amount and taxable income.
void computeDeduction(FormEnv& env, FormRecord& f) {
  using namespace f1040b;
  FormRecord& t = env.taxpayer();
  const FilingStatus& filing = env.state.filing;
  bool dependent = isYes(f, kDependent);

  f.slots[kAgi] = env.T(tslot::kAgi);
  // Spouses' boxes count on returns with a spouse.
  int status = filing.status();
  bool alone = status == status::kSingle || status == status::kHeadOfHousehold;
  f.slots[kBoxes33a] = countYes(f, kYou65, alone ? kYouBlind : kSpouseBlind);

  bool exemptedSelf = t.at(tpos::kBox6a) == kYes;
  if (dependent && exemptedSelf) Warn(env, warning::kSelfExemptedDependent);
  if (!dependent && !exemptedSelf) Warn(env, warning::kNeitherExemptionBox);

  f.slots[kItemized] = env.T(tslot::kItemizedDeductions);
  f.slots[kStandard] = 0;
  f.slots[kDependentEarned] = 0;
  f.slots[kDependentSpare] = 0;
  f.slots[kDependentTotal] = 0;
  StandardDeductionCase c;
  c.statusIndex = filing.index;
  c.boxes = f.slots[kBoxes33a];
  c.noStandard = isYes(f, kNoStandard);
  c.dependent = dependent;
  c.edition = env.edition;
  if (!c.noStandard && dependent) {
    // A dependent's standard deduction is limited to earned income.
    Amount halfSeTax = PermilleOf(500, pairSum(env, tslot::kSelfEmploymentTax));
    f.slots[kDependentEarned] =
        Sum(Diff(env.T(tslot::kScheduleCNet), halfSeTax), env.T(tslot::kScheduleFNet),
            env.T(tslot::kLine7), env.T(tslot::kScheduleFNet + kSpouse),
            env.T(tslot::kScheduleCNet + kSpouse));
    f.slots[kDependentTotal] = Sum(f.slots[kDependentAdded], f.slots[kDependentEarned]);
    c.dependentEarned = f.slots[kDependentTotal];
  }
  f.slots[kStandard] = StandardDeduction(c);

  Amount itemized = f.slots[kItemized];
  bool itemize = (itemized > 0 && itemized > f.slots[kStandard]) || isYes(f, kItemizeAnyway);
  t.at(tpos::kItemizes) = itemize ? kYes : kNo;
  f.slots[kDeduction] = itemize ? itemized : f.slots[kStandard];
  f.at(kItemizesShown) = t.at(tpos::kItemizes);
  env.T(tslot::kStandardDeduction) = f.slots[kStandard];

  f.slots[kLine35] = Diff(f.slots[kAgi], f.slots[kDeduction]);
  env.T(tslot::kLine35) = f.slots[kLine35];
  f.slots[kExemptionAmount] = ExemptionAmount(env);
  Amount taxable = Diff(f.slots[kLine35], f.slots[kExemptionAmount]);
  f.slots[kTaxableIncome] = NonNegative(taxable);
  env.T(tslot::kLine35LessLine36) = taxable;
}

// Lines 38-46: the tax, by Form 8615, Schedule D or the table and schedules, then credits.
void computeTaxAndCredits(FormEnv& env, FormRecord& f) {
  using namespace f1040b;
  FormRecord& t = env.taxpayer();
  f.slots[kTax] = 0;
  f.slots[kForm8615Tax] = env.T(tslot::kForm8615Tax);
  for (int p = kTaxTableBox; p <= kForm8615Box; ++p) f.at(p) = ' ';
  if (env.T(tslot::kForm8615Tax) != 0) {
    f.slots[kTax] = env.T(tslot::kForm8615Tax);
    f.at(kForm8615Box) = kYes;
  } else if (env.T(tslot::kScheduleDTax) != 0) {
    f.slots[kTax] = env.T(tslot::kScheduleDTax);
    f.at(kScheduleDBox) = kYes;
  } else {
    f.slots[kTax] = TaxFromTable(f.slots[kTaxableIncome], env.state.filing.status());
    f.at(f.slots[kTaxableIncome] < kTaxTableLimit ? kTaxTableBox : kRateScheduleBox) = kYes;
  }
  env.T(tslot::kTaxWith8814) = Sum(f.slots[kTax], f.slots[kForm8814]);
  f.slots[kAdditionalTaxes] = Sum(f.slots[kForm4970], f.slots[kForm4972]);
  f.slots[kLine40] = Sum(f.slots[kAdditionalTaxes], f.slots[kTax], f.slots[kForm8814]);
  env.T(tslot::kLine40) = f.slots[kLine40];

  bool childCareLimited = t.at(tpos::kChildCareLimited) == kYes;
  f.setText(kChildCareAmt, childCareLimited ? kAmtMark : "", kAmtMarkWidth);
  f.slots[kChildCareCredit] = env.T(tslot::kChildCareCredit);
  bool elderlyLimited = t.at(tpos::kElderlyLimited) == kYes;
  f.setText(kElderlyAmt, elderlyLimited ? kAmtMark : "", kAmtMarkWidth);
  f.slots[kElderlyCredit] = env.T(tslot::kElderlyCredit);
  env.T(tslot::kForeignTaxCredit) = f.slots[kForeignTaxCredit];

  f.slots[kOtherCredits] = SumSlots(f, kFirstOtherCredit, kLastOtherCredit);
  f.slots[kTotalCredits] = SumSlots(f, kChildCareCredit, kOtherCredits);
  f.slots[kTaxAfterCredits] = NonNegative(Diff(f.slots[kLine40], f.slots[kTotalCredits]));
  env.T(tslot::kTaxAfterCredits) = f.slots[kTaxAfterCredits];
}

// Lines 47-53: other taxes and the total tax.
void computeOtherTaxes(FormEnv& env, FormRecord& f) {
  using namespace f1040b;
  f.slots[kSelfEmploymentTax] = pairSum(env, tslot::kSelfEmploymentTax);
  f.slots[kAlternativeMinimumTax] = env.T(tslot::kAlternativeMinimumTax);
  f.slots[kRecapture] = SumSlots(f, kFirstRecapture, kLastRecapture);
  env.T(tslot::kRecaptureTaxes) = f.slots[kRecapture];

  f.slots[kUnreportedTipsTax] =
      Sum(pairSum(env, tslot::kTipsMedicareTax), pairSum(env, tslot::kTipsSocialSecurityTax));
  f.slots[kTipsTax] = Sum(f.slots[kUnreportedTipsTax], f.slots[kFurtherTipsTax]);
  f.slots[kAdvanceEic] = pairSum(env, tslot::kAdvanceEic);

  PutAmountRight(f, kWriteInTaxDescription, kWriteInTaxDescriptionWidth, f.slots[kWriteInTax]);
  f.slots[kTotalTax] =
      Sum(SumSlots(f, kTaxAfterCredits, kIraTax), f.slots[kAdvanceEic], f.slots[kWriteInTax]);
  env.T(tslot::kTotalTax) = f.slots[kTotalTax];
}

// Lines 54-65: payments, then the refund, the amount applied to 1993 or the amount owed.
void computePayments(FormEnv& env, FormRecord& f) {
  using namespace f1040b;
  f.slots[kW2Withheld] =
      Sum(env.T(tslot::kFederalWithheld + kSpouse), env.T(tslot::kFederalWithheld));
  env.T(tslot::kWithheld1099) = f.slots[k1099Withheld];
  f.slots[kWithheld] = Sum(f.slots[kW2Withheld], f.slots[k1099Withheld]);
  f.slots[kEarnedIncomeCredit] = env.T(tslot::kEarnedIncomeCredit);
  f.slots[kExcessSocialSecurity] = env.T(tslot::kExcessSocialSecurity);
  f.slots[kOtherPayments] = Sum(f.slots[kForm2439], f.slots[kForm4136]);
  env.T(tslot::kForm4136Credit) = f.slots[kForm4136];
  f.slots[kTotalPayments] = SumSlots(f, kWithheld, kOtherPayments);
  env.T(tslot::kTotalPayments) = f.slots[kTotalPayments];

  ClearSlots(f, kOverpaid, kOwed);
  f.slots[kPenalty] = NonNegative(env.T(tslot::kEstimatedTaxPenalty));
  Balance b = SplitBalance(f.slots[kTotalTax], f.slots[kTotalPayments], f.slots[kPenalty],
                           f.slots[kWantApplied]);
  f.slots[kOverpaid] = b.overpaid;
  f.slots[kRefund] = b.refund;
  f.slots[kApplied] = b.applied;
  f.slots[kOwed] = b.owed;
  env.T(tslot::kAppliedTo1993) = b.applied;
  env.T(tslot::kOwedLessRefund) = Diff(b.owed, b.refund);
}

}  // namespace

void ComputeFrontPage(FormEnv& env, FormRecord& f) {
  computeExemptions(env, f);
  computeIncome(env, f);
  computeAdjustments(env, f);
}

void ComputeBackPage(FormEnv& env, FormRecord& f) {
  computeDeduction(env, f);
  computeTaxAndCredits(env, f);
  computeOtherTaxes(env, f);
  computePayments(env, f);
}

Answer form1040Page1Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeFrontPage};
  return FormScreenEvent(env, own, event, kParts);
}

Answer form1040Page2Handler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {.compute = &ComputeBackPage};
  return FormScreenEvent(env, own, event, kParts);
}

}  // namespace corv
