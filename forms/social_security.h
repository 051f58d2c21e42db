// The social security benefits worksheet (record "W050", screen WS): the taxable part of
// the benefits for Form 1040 lines 21a and 21b (T[112], T[113]). One half of the benefits
// and the other income are compared with the base amount of the filing status; one half
// of the excess is taxable, never more than one half of the benefits. A married person
// filing separately who lived apart from the spouse all year has the base of a single
// person, and the return says so with a "D" beside line 21a (taxpayer position 428).
//
// The IRA deduction both depends on the taxable benefits (through total income) and
// lowers them (through the adjustments). The complete calculation first works the
// benefits without the IRA deduction, for the IRA worksheet's modified adjusted gross
// income, and works them again once the deduction is known; a screen compute is always
// the second kind.
#pragma once

#include <cstdint>

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "W050"; line numbers as on the worksheet.
namespace ssw {
inline constexpr int kFirstBenefits = 0, kLastBenefits = 3;  // 1, four lines
inline constexpr int kBenefits = 10;                         // 1
inline constexpr int kHalfBenefits = 11;                     // 2
inline constexpr int kOtherIncome = 12;                      // 3
inline constexpr int kIncomeAndHalf = 13;                    // 4
inline constexpr int kAdjustments = 14;                      // 5
inline constexpr int kIncomeLessAdjustments = 15;            // 6
inline constexpr int kBaseAmount = 16;                       // 7
inline constexpr int kExcess = 17;                           // 8
inline constexpr int kHalfExcess = 18;                       // 9
inline constexpr int kTaxableBenefits = 19;                  // 10

inline constexpr int kLivedApart = 1;      // separate return, apart from the spouse all year
inline constexpr int kLivedApartMark = 2;  // 'D' or blank, as at taxpayer position 428
// Benefit line k's payer (Form SSA-1099 or RRB-1099), from kPayer + k * kPayerWidth.
inline constexpr int kPayer = 3, kPayerWidth = 25;
}  // namespace ssw

// The mark beside line 21a of a separate return whose filer lived apart all year.
inline constexpr char kLivedApartAllYear = 'D';

// Which adjustments line 5 takes.
enum class IraDeduction : uint8_t {
  kLeftOut,   // lines 25-30 only: the benefits the IRA worksheet's income counts
  kIncluded,  // every adjustment, the IRA deductions of lines 24a and 24b included
};

// Computes the worksheet on f and posts T[112], T[113] and taxpayer position 428.
void ComputeSocialSecurity(FormEnv& env, FormRecord& f, IraDeduction ira);

// The screen's handler; its compute includes the IRA deduction.
Answer socialSecurityHandler(FormEnv& env, FormRecord& own, Event event);

// The social security worksheet's module row.
inline constexpr FormModule kSocialSecurityModule = {
    .form = FormId::kSocialSecurity,
    .recordCodes = {kSocialSecurityCode},
    .screens = {{{HandlerId::kSocialSecurity, &socialSecurityHandler}}},
};

}  // namespace corv
