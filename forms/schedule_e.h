// Schedule E, supplemental income and loss: one record per rental real estate or royalty
// property ("E010" plus a letter, screen ER), and one record each for the Part I totals
// ("E020", ET), partnerships and S corporations ("E030", EP), estates and trusts ("E040",
// EE) and the REMICs with the summary ("E050", ES). The whole schedule carries its total
// to Form 1040 line 18 (T[75]).
//
// Schedule E is not visited by the complete calculation: its screens keep its totals. Each
// property keeps its result in a taxpayer slot of its own (T[244] for 'A' to T[269] for
// 'Z'), and Part I's income and losses are re-summed from those slots whenever one
// property is computed, so the other properties are never read. An erased property leaves
// its slot and its flag at once. The flag word T[69] tells which records are present: the
// print run reads it to decide what page 2 holds.
//
// The three properties of one printed sheet ('A'-'C', 'D'-'F', ...) share the five
// descriptions of line 18: the property screen shows those typed on another property of
// its sheet without input, and blanks them again before the record is written, so each is
// stored only where it was typed.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kErasePropertyPrompt[] = "ERASE THIS PROPERTY OF SCHEDULE E";
inline constexpr char kMustBePOrS[] = "MUST BE \"P\", \"S\" or BLANK";

// Slots and string positions (from 1) of the Schedule E records; line numbers as printed.
namespace sche {
// A property "E010" + letter, Part I: slot n holds line n + 2 up to line 22.
inline constexpr int kRents = 1;                               // 3
inline constexpr int kRoyalties = 2;                           // 4
inline constexpr int kFirstExpense = 3;                        // 5 advertising
inline constexpr int kAutoAndTravel = 4;                       // 6
inline constexpr int kCleaning = 5;                            // 7
inline constexpr int kCommissions = 6;                         // 8
inline constexpr int kInsurance = 7;                           // 9
inline constexpr int kProfessionalFees = 8;                    // 10
inline constexpr int kManagementFees = 9;                      // 11
inline constexpr int kMortgageInterest = 10;                   // 12
inline constexpr int kOtherInterest = 11;                      // 13
inline constexpr int kRepairs = 12;                            // 14
inline constexpr int kSupplies = 13;                           // 15
inline constexpr int kTaxes = 14;                              // 16
inline constexpr int kUtilities = 15;                          // 17
inline constexpr int kFirstOther = 16, kLastOther = 20;        // 18
inline constexpr int kExpenses = 21;                           // 19
inline constexpr int kDepreciation = 22;                       // 20
inline constexpr int kTotalExpenses = 23;                      // 21
inline constexpr int kIncomeOrLoss = 24;                       // 22
inline constexpr int kLossNotAllowed = 25;                     // magnitude (Form 8582)
inline constexpr int kDeductibleLoss = 26;                     // 23
inline constexpr int kResult = 30;                             // carried to T[244 + k]
inline constexpr int kSelector = 1;                            // the property's letter
inline constexpr int kPersonalUse = 2;                         // 2 (Y/N)
inline constexpr int kKindAndLocation = 201, kKindWidth = 40;  // 1, the description
inline constexpr int kKindAndLocation2 = 241;                  // 1, continued
inline constexpr int kOtherDescription = 45;                   // 18, + step x row
inline constexpr int kOtherDescriptionStep = 22, kOtherDescriptionWidth = 22;
inline constexpr int kOtherRows = 5;
// The notify code of the line 18 descriptions a sheet's properties share.
inline constexpr int kNotifyShared = 9;
// Properties per printed sheet, and the letters a property can have.
inline constexpr int kSheetProperties = 3;
inline constexpr int kProperties = 26;  // 'A'-'Z'

// The totals "E020".
inline constexpr int kIncome = 1;      // 24
inline constexpr int kLosses = 2;      // 25
inline constexpr int kPartITotal = 5;  // 26

// Partnerships and S corporations "E030", line 27 rows A-E (slot + row).
inline constexpr int kPartnershipRows = 5;
inline constexpr int kPassiveLoss = 1;             // (g)
inline constexpr int kPassiveLossTotal = 6;        // 28 (g)
inline constexpr int kPassiveIncome = 7;           // (h)
inline constexpr int kPassiveIncomeTotal = 12;     // 28 (h)
inline constexpr int kNonpassiveLoss = 13;         // (i)
inline constexpr int kNonpassiveLossTotal = 18;    // 28 (i)
inline constexpr int kSection179 = 19;             // (j)
inline constexpr int kSection179Total = 24;        // 28 (j)
inline constexpr int kNonpassiveIncome = 25;       // (k)
inline constexpr int kNonpassiveIncomeTotal = 30;  // 28 (k)
inline constexpr int kPartnershipIncome = 31;      // 29
inline constexpr int kPartnershipLosses = 32;      // 30
inline constexpr int kPartnershipTotal = 33;       // 31
inline constexpr int kEntityCode = 1;              // (b) 'P' or 'S', + 4 x row
inline constexpr int kForeign = 2;                 // (c) Y/N, + 4 x row
inline constexpr int kAllAtRisk = 3;               // (e) Y/N, + 4 x row
inline constexpr int kSomeNotAtRisk = 4;           // (f) Y/N, + 4 x row
inline constexpr int kAnswerStep = 4;
inline constexpr int kPartnershipName = 21, kPartnershipNameWidth = 32;  // (a), + 46 x row
inline constexpr int kPartnershipId = 55, kIdWidth = 11;                 // (d), + 46 x row
inline constexpr int kPartnershipStep = 46;
inline constexpr int kNotifyEntityCode = 1;
inline constexpr char kPartnership = 'P';
inline constexpr char kSCorporation = 'S';

// Estates and trusts "E040", line 32 rows A-C (slot + row).
inline constexpr int kEstateRows = 3;
inline constexpr int kEstatePassiveLoss = 1;                   // (c)
inline constexpr int kEstatePassiveLossTotal = 6;              // 33 (c)
inline constexpr int kEstatePassiveIncome = 7;                 // (d)
inline constexpr int kEstatePassiveIncomeTotal = 12;           // 33 (d)
inline constexpr int kEstateLoss = 13;                         // (e)
inline constexpr int kEstateLossTotal = 18;                    // 33 (e)
inline constexpr int kEstateOtherIncome = 19;                  // (f)
inline constexpr int kEstateOtherIncomeTotal = 24;             // 33 (f)
inline constexpr int kEstateIncome = 25;                       // 34
inline constexpr int kEstateLosses = 26;                       // 35
inline constexpr int kEstateTotal = 27;                        // 36
inline constexpr int kEstateName = 21, kEstateNameWidth = 50;  // (a), + 70 x row
inline constexpr int kEstateId = 71;                           // (b), + 70 x row
inline constexpr int kEstateStep = 70;

// REMICs and the summary "E050".
inline constexpr int kExcessInclusion = 1;                  // 37 (c)
inline constexpr int kRemicTaxable = 2;                     // 37 (d)
inline constexpr int kRemicIncome = 3;                      // 37 (e)
inline constexpr int kRemicTotal = 4;                       // 38
inline constexpr int kFarmRental = 5;                       // 39
inline constexpr int kScheduleTotal = 15;                   // 40
inline constexpr int kFarmingIncome = 16;                   // 41
inline constexpr int kRemicName = 1, kRemicNameWidth = 40;  // 37 (a)
inline constexpr int kRemicId = 41;                         // 37 (b)
}  // namespace sche

// Bits of the Schedule E flags T[69]: bit k for the property 'A' + k.
namespace sche_bit {
inline constexpr unsigned kTotals = 1u << 27;
inline constexpr unsigned kPartnerships = 1u << 28;
inline constexpr unsigned kEstates = 1u << 29;
inline constexpr unsigned kSummary = 1u << 30;
inline constexpr unsigned kPage2 = kPartnerships | kEstates | kSummary;
constexpr unsigned property(int k) {
  return 1u << k;
}
}  // namespace sche_bit

Answer scheduleERentsHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleETotalsHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleEPartnershipsHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleEEstatesHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleESummaryHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule E's module row: the lettered properties and the four single records.
inline constexpr FormModule kScheduleEModule = {
    .form = FormId::kScheduleE,
    .recordCodes = {kScheduleECode, kScheduleETotalsCode, kScheduleEPartnershipsCode,
                    kScheduleEEstatesCode, kScheduleESummaryCode},
    .screens = {{{HandlerId::kScheduleERents, &scheduleERentsHandler, kErasePropertyPrompt},
                 {HandlerId::kScheduleETotals, &scheduleETotalsHandler},
                 {HandlerId::kScheduleEPartnerships, &scheduleEPartnershipsHandler},
                 {HandlerId::kScheduleEEstates, &scheduleEEstatesHandler},
                 {HandlerId::kScheduleESummary, &scheduleESummaryHandler}}},
    .selectorKind = kLetterSelectors,
};

// The property index of a selector letter, 0 for 'A' to 25 for 'Z'; -1 for anything else.
int PropertyIndex(char letter);

// The property's own computed slots of f (lines 19-23 and its result), without touching
// the carry slots.
void ComputeProperty(FormRecord& f);

// T[75] = the sum of the parts' totals; then the flag bits of the record own, set when it
// exists or was modified and cleared otherwise.
void ScheduleETotal(FormEnv& env, const FormRecord& own, unsigned bits);

}  // namespace corv
