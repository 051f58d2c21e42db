// Form 2119, sale of your home (record "2119A", screens 2119, 2119B and 2119C): the gain on
// the sale of the main home, the one-time exclusion for people aged 55 or older, the gain
// postponed into a new home and that home's adjusted basis. The gain left taxable goes to
// Schedule D through the taxpayer record: T[92] for line 2 (short-term) or T[93] for line
// 10 (long-term); an installment sale goes to Form 6252 instead and posts nothing.
//
// Every compute recomputes the whole form from its entries and the filing status, and
// clears both carry slots first, so an erased form leaves Schedule D at once. The filing
// status is the only figure from outside the form that it reads (the exclusion limit), so
// the complete calculation visits the form only when the status changed since its last run,
// or when the form was last computed under another status than the return's (the status
// was changed, the form's screens visited, and the status changed back).
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseForm2119Prompt[] = "ERASE ALL OF FORM 2119";

// Slots and string positions (from 1) of "2119A"; line numbers as printed.
namespace f2119 {
inline constexpr int kMortgageNote = 1;         // 1b
inline constexpr int kSellingPrice = 8;         // 4
inline constexpr int kExpenseOfSale = 9;        // 5
inline constexpr int kAmountRealized = 10;      // 6
inline constexpr int kBasis = 11;               // 7
inline constexpr int kGain = 12;                // 8a
inline constexpr int kExclusion = 13;           // 9f
inline constexpr int kGainAfterExclusion = 14;  // 10
inline constexpr int kFixingUp = 15;            // 11
inline constexpr int kAdjustedSalesPrice = 16;  // 12
inline constexpr int kNewHomeCost = 17;         // 13b
inline constexpr int kExclusionAndCost = 18;    // 14a
inline constexpr int kGainOverCost = 19;        // 14b
inline constexpr int kTaxableGain = 20;         // 14c
inline constexpr int kPostponedGain = 21;       // 15
inline constexpr int kNewHomeBasis = 22;        // 16

// Y/N answers.
inline constexpr int kNewHome = 1;                                       // 2
inline constexpr int kRentedOrBusiness = 2;                              // 3
inline constexpr int kPlanToReplace = 3;                                 // 8b
inline constexpr int kYouAged = 4, kSpouseAged = 5, kBothAged = 6;       // 9a, Y in one
inline constexpr int kOwnedAndUsed = 7;                                  // 9b
inline constexpr int kElectExclusion = 8;                                // 9c
inline constexpr int kYouOwned = 9, kSpouseOwned = 10, kBothOwned = 11;  // 9d, Y in one
inline constexpr int kInstallmentSale = 14;  // reported on Form 6252 instead
inline constexpr int kShortTerm = 15;        // owned one year or less
// The filing status digit ('1'-'5') the last compute used: the complete calculation
// recomputes a form computed under another status than the return's.
inline constexpr int kComputedStatus = 16;

inline constexpr int kDateSold = 21, kDateWidth = 8;                     // 1a
inline constexpr int kDateMoved = 29;                                    // 13a
inline constexpr int kSpouseSsnAtSale = 37, kSpouseSsnAtSaleWidth = 11;  // 9e

// The largest exclusion of line 9f, and on a married-filing-separately return.
inline constexpr Amount kExclusionLimit = 125000;
inline constexpr Amount kSeparateExclusionLimit = 62500;
}  // namespace f2119

// The screens' handler (pages 2119, 2119B and 2119C).
Answer form2119Handler(FormEnv& env, FormRecord& own, Event event);

// Form 2119's module row.
inline constexpr FormModule kForm2119Module = {
    .form = FormId::kForm2119,
    .recordCodes = {kForm2119Code},
    .screens = {{{HandlerId::kForm2119, &form2119Handler, kEraseForm2119Prompt}}},
};

// The compute alone, on f: every computed line and the carry slots T[92] and T[93].
void ComputeForm2119(FormEnv& env, FormRecord& f);

}  // namespace corv
