// Form 8606, nondeductible IRAs: one record per person ("8606A" plus 'T' or 'S', screen
// 8606). Line 2 takes the person's nondeductible contributions for 1992 from the IRA
// worksheet (T[116], T[117]); with prior years' basis (line 3) it makes the basis that the
// year's distributions share in the ratio of line 10: the part of the distributions that
// line 11 finds nontaxable, the basis left at the end of 1992 (line 14), and the taxable
// rest, which reaches Form 1040 line 16b (T[122], T[123]) beside the total of line 16a
// (T[120], T[121]).
//
// A person with nondeductible contributions whose form is not stored yet gets it marked
// modified, so the return keeps the form its contributions need. The complete calculation
// notes in the record that it made the form itself: until the person has the form on the
// screen, the IRA worksheet still asks for it (Form8606Completed).
//
// Bit 28 of T[55] tells that a Form 8606 is present: either person's, so the spouse's
// empty instance, computed after the taxpayer's, does not clear what the taxpayer's set.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm8606Prompt[] = "ERASE ALL OF FORM 8606";
// The amounts of the form are values, contributions and distributions: none is negative.
inline constexpr char kNegativeAmountMessage[] = "AMOUNT MAY NOT BE NEGATIVE";

// Slots and string positions (from 1) of "8606A"; line numbers as printed.
namespace f8606 {
inline constexpr int kIraValue = 10;                // 1, all IRAs at 12/31/92
inline constexpr int kNondeductible = 11;           // 2, from the IRA worksheet
inline constexpr int kPriorBasis = 12;              // 3, 1991 and earlier years
inline constexpr int kTotalBasis = 13;              // 4
inline constexpr int kPaidIn1993 = 14;              // 5, made 1/1/93-4/15/93
inline constexpr int kBasisBefore1993 = 15;         // 6
inline constexpr int kIraValueCopy = 20;            // 7, line 1
inline constexpr int kOutstandingRollovers = 21;    // 7
inline constexpr int kValueAndRollovers = 22;       // 7
inline constexpr int kDistributions = 23;           // 8, received less rolled over
inline constexpr int kValuePlusDistributions = 24;  // 9
inline constexpr int kNontaxableShare = 25;         // 10, hundredths, at most 1.00
inline constexpr int kNontaxable = 16;              // 11
inline constexpr int kBasisAt1992End = 17;          // 12
inline constexpr int kPaidIn1993Copy = 18;          // 13, line 5
inline constexpr int kBasisCarried = 19;            // 14, total basis for 1992 and earlier years
inline constexpr int kTaxable = 30;                 // to Form 1040 line 16b
inline constexpr int kReceived = 40;                // distributions received in 1992
inline constexpr int kRolledOver = 41;              // of them, rolled over
inline constexpr int kReceivedCopy = 42;            // to Form 1040 line 16a

inline constexpr int kSelector = 1;  // 'T' or 'S'
inline constexpr int kMadeBy = 2;    // kMadeByCalculation or blank
inline constexpr char kMadeByCalculation = 'C';

inline constexpr Amount kWhole = 100;  // line 10's 1.00
// Notify code of the amounts the user types.
inline constexpr int kNotifyAmount = 1;
}  // namespace f8606

// The screen's handler (taxpayer/spouse instances).
Answer form8606Handler(FormEnv& env, FormRecord& own, Event event);

// Form 8606's module row: one instance each for the taxpayer and the spouse.
inline constexpr FormModule kForm8606Module = {
    .form = FormId::kForm8606,
    .recordCodes = {kForm8606Code},
    .screens = {{{HandlerId::kForm8606, &form8606Handler, kEraseForm8606Prompt}}},
    .selectorKind = kPersonSelectors,
};

// The compute alone, on f, with its carry slots: line 2 from the IRA worksheet.
void ComputeForm8606(FormEnv& env, FormRecord& f);
// The same with line 2 given: the complete calculation first taxes the distributions as
// if all of the year's contributions were nondeductible, as the income limit of the IRA
// deduction counts them.
void ComputeForm8606(FormEnv& env, FormRecord& f, Amount nondeductible);

// Whether person's (0 taxpayer, 1 spouse) Form 8606 is stored and has been on its screen,
// not only made by the complete calculation.
bool Form8606Completed(FormEnv& env, int person);

}  // namespace corv
