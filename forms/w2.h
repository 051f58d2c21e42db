// The W-2 worksheet: one record per Form W-2 ("W010" plus a letter, screen W2, amounts in
// cents), each belonging to the taxpayer or the spouse, and the W-2 totals ("W012",
// screens W2T and W2X, whole dollars) with the excess social security and Medicare tax
// withheld.
//
// The worksheet posts per-person totals of ten W-2 items to the carry slots. While one
// W-2 is edited the other W-2s are not read: on loading, the handler keeps per-person
// accumulators in cents of everything but this W-2 (100 x the carry slot less this W-2's
// amount), and every compute posts accumulator plus this W-2 in dollars, so a changed
// amount or a changed person shows in the carry slots at once. The complete calculation
// rebuilds the accumulators exactly from every W-2 (events 11, 12, 13).
#pragma once

#include <array>

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "forms/taxpayer_record.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseW2Prompt[] = "ERASE THIS W-2";

// Slots (cents) and string positions (from 1) of a W-2 record; box numbers as printed on Form W-2.
namespace w2 {
inline constexpr int kSocialSecurityTax = 1;    // box 11, as withheld
inline constexpr int kSocialSecurityMax = 2;    // the most one employer withholds
inline constexpr int kMedicareTax = 3;          // box 15, as withheld
inline constexpr int kMedicareMax = 4;          // the most one employer withholds
inline constexpr int kSocialSecurityWages = 5;  // box 12
inline constexpr int kSocialSecurityTips = 6;   // box 13
inline constexpr int kAdvanceEic = 10;          // box 8
inline constexpr int kFederalWithheld = 11;     // box 9
inline constexpr int kWages = 12;               // box 10
inline constexpr int kChurchIncome = 13;
inline constexpr int kLimitedSocialSecurityTax = 14;  // box 11, limited
inline constexpr int kSocialSecurityTotal = 15;       // boxes 12 + 13
inline constexpr int kMedicareWages = 16;             // box 14
inline constexpr int kLimitedMedicareTax = 17;        // box 15, limited
inline constexpr int kStateWithheld = 18;             // box 24
inline constexpr int kLocalWithheld = 19;             // box 27

inline constexpr int kSelector = 1;
inline constexpr int kPerson = 2;  // 'T' or 'S'
inline constexpr int kSsn = 30, kSsnWidth = 11;
inline constexpr int kControlNumber = 52, kControlNumberWidth = 15;  // box 1
inline constexpr int kEmployerId = 201, kEmployerIdWidth = 11;       // box 2
inline constexpr int kEmployerName = 71, kEmployerNameWidth = 35;    // box 3
inline constexpr int kEmployerAddress = 106, kEmployerAddressWidth = 35;

// 1992 limits per employer, in cents: 6.2% of $55,500 and 1.45% of $130,200.
inline constexpr Amount kSocialSecurityLimit = 344100;
inline constexpr Amount kMedicareLimit = 188790;
}  // namespace w2

// One carried item: its W-2 slot and the taxpayer's carry slot (the spouse's follows).
struct W2Item {
  int slot;
  int carry;
};
inline constexpr std::array<W2Item, 10> kW2Items = {{
    {w2::kAdvanceEic, tslot::kAdvanceEic},
    {w2::kFederalWithheld, tslot::kFederalWithheld},
    {w2::kWages, tslot::kW2Wages},
    {w2::kChurchIncome, tslot::kChurchIncome},
    {w2::kLimitedSocialSecurityTax, tslot::kSocialSecurityTax},
    {w2::kSocialSecurityTotal, tslot::kSocialSecurityWages},
    {w2::kMedicareWages, tslot::kMedicareWages},
    {w2::kLimitedMedicareTax, tslot::kMedicareTax},
    {w2::kStateWithheld, tslot::kStateWithheld},
    {w2::kLocalWithheld, tslot::kLocalWithheld},
}};
static_assert(kW2Items.size() == W2Accumulators{}.size());

// Slots of the W-2 totals record, whole dollars: a taxpayer block from slot 30, a spouse
// block from slot 60 and a total block from slot 0, each with the same layout (a block's
// slot is its base plus the offset below; line numbers as on the W-2 worksheet).
namespace w2t {
inline constexpr int kTotalBase = 0;
inline constexpr int kTaxpayerBase = 30;
inline constexpr int kSpouseBase = 60;
inline constexpr int kFirst = 10, kLast = 39;  // the offsets a block spans

inline constexpr int kAdvanceEic = 10;       // line 8
inline constexpr int kFederalWithheld = 11;  // line 9
inline constexpr int kLine7Wages = 12;       // line 10d, to Form 1040 line 7
inline constexpr int kChurchIncome = 13;
inline constexpr int kSocialSecurityTax = 14;      // line 11
inline constexpr int kSocialSecurityWages = 15;    // lines 12, 13
inline constexpr int kMedicareWages = 16;          // line 14
inline constexpr int kMedicareTax = 17;            // line 15
inline constexpr int kStateWithheld = 18;          // line 24
inline constexpr int kLocalWithheld = 19;          // line 27
inline constexpr int kW2Wages = 20;                // line 10a
inline constexpr int kExcessReimbursements = 21;   // line 10b, Form 2106
inline constexpr int kTipIncome = 22;              // line 10c, Form 4137
inline constexpr int kTipsSocialSecurityTax = 27;  // Form 4137
inline constexpr int kFurtherSocialSecurity = 28;  // entered: other social security or RRTA tax
inline constexpr int kSocialSecurityPaid = 29;
inline constexpr int kSocialSecurityMax = 30;
inline constexpr int kExcessSocialSecurity = 31;
inline constexpr int kTipsMedicareTax = 33;  // Form 4137
inline constexpr int kFurtherMedicare = 34;  // entered: other Medicare tax
inline constexpr int kMedicarePaid = 35;
inline constexpr int kMedicareMax = 36;
inline constexpr int kExcessMedicare = 37;
inline constexpr int kExcess = 39;  // excess social security and Medicare tax

// The most a person owes in 1992, in dollars.
inline constexpr Amount kSocialSecurityMaxDollars = 3441;
inline constexpr Amount kMedicareMaxDollars = 1888;
}  // namespace w2t

// The W-2 screen's handler (letter instances).
Answer w2Handler(FormEnv& env, FormRecord& own, Event event);
// The W-2 totals screens' handler.
Answer w2TotalsHandler(FormEnv& env, FormRecord& own, Event event);

// The W-2 worksheet's module row: the lettered W-2s and their summary.
inline constexpr FormModule kW2Module = {
    .form = FormId::kW2,
    .recordCodes = {kW2Code, kW2TotalsCode},
    .screens = {{{HandlerId::kW2, &w2Handler, kEraseW2Prompt},
                 {HandlerId::kW2Summary, &w2TotalsHandler}}},
    .selectorKind = kLetterSelectors,
};

// The W-2's own computed slots (limits, limited taxes, social security wages and tips,
// the person's social security number) on f; 0 for the taxpayer's W-2, 1 for the
// spouse's.
int ComputeW2(FormEnv& env, FormRecord& f);
// The W-2 totals record on own; posts T[124].
void ComputeW2Totals(FormEnv& env, FormRecord& f);

}  // namespace corv
