// Form 4137, social security and Medicare tax on unreported tip income: one record per
// person ("4137A" plus 'T' or 'S', screens 4137 and 4137B). The tips received less those
// reported to the employer are income for Form 1040 line 7 (through the W-2 worksheet's
// line 10c); less the months under $20, they are taxed at 6.2% up to the $55,500 wage base
// left after the person's W-2 social security wages and tips, and at 1.45% up to the
// $130,200 left after the Medicare wages. The handler posts line 3 (T[158]), the tips
// subject to each tax (T[160], T[164], to Schedule SE lines 8b and 12b) and the two taxes
// (T[162], T[166], to Form 1040 line 50 and the W-2 totals); the spouse's follow each.
//
// It reads the W-2 wages as the W-2 worksheet last posted them, so the complete calculation
// visits it after the W-2 totals are final. Every entry is the user's: tips reported beyond
// those received leave no unreported tips, a negative entry never adds to the tips or takes
// from the wages, and no line can leave the 32 bits of its slot.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "4137A"; line numbers as printed.
namespace f4137 {
inline constexpr int kTipsReceived = 1;            // 1
inline constexpr int kTipsReported = 2;            // 2
inline constexpr int kUnreportedTips = 3;          // 3, to Form 1040 line 7
inline constexpr int kSmallMonths = 4;             // 4, months under $20 not reported
inline constexpr int kTaxableTips = 5;             // 5
inline constexpr int kSocialSecurityBase = 6;      // 6
inline constexpr int kSocialSecurityWages = 7;     // 7, total
inline constexpr int kPrintedSocialSecurity = 8;   // line 7 as printed: slot 8 + line 7
inline constexpr int kSocialSecurityLeft = 11;     // 8
inline constexpr int kTipsForSocialSecurity = 12;  // 9, to Schedule SE line 8b
inline constexpr int kTax = 15;                    // 16, to Form 1040 line 50
inline constexpr int kW2SocialSecurityWages = 20;  // 7, from the W-2s
inline constexpr int kRailroad = 21;               // 7, tier 1 compensation
inline constexpr int kW2MedicareWages = 22;        // 12, from the W-2s
inline constexpr int kMedicareRailroad = 23;       // 12, tier 1 compensation
inline constexpr int kSocialSecurityTax = 32;      // 10
inline constexpr int kMedicareBase = 33;           // 11
inline constexpr int kMedicareWages = 34;          // 12, total
inline constexpr int kMedicareLeft = 35;           // 13
inline constexpr int kTipsForMedicare = 36;        // 14, to Schedule SE line 12b
inline constexpr int kMedicareTax = 37;            // 15

inline constexpr int kSelector = 1;  // 'T' or 'S'
inline constexpr int kOccupation = 71, kOccupationWidth = 25;
// The three employers to whom the tips were not reported, one under the other.
inline constexpr int kEmployer = 101, kEmployerStep = 50, kEmployerWidth = 50;
inline constexpr int kEmployerCount = 3;

// 1992 figures.
inline constexpr Amount kSocialSecurityWageBase = 55500;
inline constexpr Amount kMedicareWageBase = 130200;
}  // namespace f4137

// The screens' handler (4137 and 4137B; taxpayer/spouse instances).
Answer form4137Handler(FormEnv& env, FormRecord& own, Event event);

// Form 4137's module row: one instance each for the taxpayer and the spouse; its screens
// ask the general erase question.
inline constexpr FormModule kForm4137Module = {
    .form = FormId::kForm4137,
    .recordCodes = {kForm4137Code},
    .screens = {{{HandlerId::kForm4137, &form4137Handler}}},
    .selectorKind = kPersonSelectors,
};

// The compute alone, on f, with its carry slots.
void ComputeForm4137(FormEnv& env, FormRecord& f);

}  // namespace corv
