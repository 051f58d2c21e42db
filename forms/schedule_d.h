// Schedule D, capital gains and losses: the short-term page ("D010", screens DS and DS2),
// the long-term page ("D020", DL and DL2) and page 2 ("D030", DSUM, DT, DC and DR), one
// instance each. The transaction pages carry their net results in T[65] and T[66]; page 2
// limits a net loss, carries the gain or allowed loss to Form 1040 line 13 (T[67]),
// computes the tax with the maximum capital gains rate (T[68]) and the carryovers to 1993.
//
// Form 2119 gains and capital gain distributions reach a page whose record does not exist
// yet by marking it modified, so the complete calculation stores it; distributions stay on
// Form 1040 line 14 while no long-term page exists and nothing else creates one.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr char kEraseShortTermPrompt[] = "ERASE SHORT-TERM PART OF SCHEDULE D";
inline constexpr char kEraseLongTermPrompt[] = "ERASE LONG-TERM PART OF SCHEDULE D";
inline constexpr char kEraseSummaryPrompt[] = "ERASE BACK PAGE OF SCHEDULE D";

// Slots and string positions (from 1) of the transaction pages "D010" and "D020" (short-term line /
// long-term line).
namespace schd {
inline constexpr int kRows = 8;                                   // 1a / 9a
inline constexpr int kSalesPrice = 1;                             // + row
inline constexpr int kSchedD1Sales = 9;                           // 1b / 9b
inline constexpr int kBasis = 11;                                 // + row
inline constexpr int kLoss = 21;                                  // + row
inline constexpr int kSchedD1Loss = 29;                           // 1b / 9b
inline constexpr int kGain = 31;                                  // + row
inline constexpr int kSchedD1Gain = 39;                           // 1b / 9b
inline constexpr int kOtherRows = 3;                              // 1d / 9d
inline constexpr int kOtherSalesPrice = 40;                       // + row
inline constexpr int kOtherBasis = 45;                            // + row
inline constexpr int kOtherLoss = 50;                             // + row
inline constexpr int kOtherGain = 70;                             // + row
inline constexpr int kForm2119Gain = 55;                          // 2 / 10
inline constexpr int kInstallmentGain = 56;                       // 3 / 11
inline constexpr int kPartnershipGain = 57;                       // 5 / 13
inline constexpr int kDistributions = 58;                         // 14 (long-term only)
inline constexpr int kForm4797Gain = 59;                          // 15 (long-term only)
inline constexpr int kCarryover = 60;                             // 6 / 16 (loss)
inline constexpr int kTotalLosses = 62;                           // 7 / 17
inline constexpr int kTotalGains = 63;                            // 7 / 17
inline constexpr int kNet = 64;                                   // 8 / 18
inline constexpr int kPartnershipLoss = 65;                       // 5 / 13
inline constexpr int kTotalSales = 68;                            // 1c / 9c
inline constexpr int kExchangeLoss = 75;                          // 4 / 12
inline constexpr int kExchangeGain = 76;                          // 4 / 12
inline constexpr int kDescription = 21, kDescriptionWidth = 12;   // + 28 x row
inline constexpr int kAcquired = 33, kSold = 41, kDateWidth = 8;  // + 28 x row
inline constexpr int kRowStep = 28;
inline constexpr int kOtherDescription = 281;  // + 28 x row, dates as above

// Page 2 "D030".
inline constexpr int kNetGainOrLoss = 1;     // 19
inline constexpr int kAllowedLoss = 2;       // 20
inline constexpr int kCarryLimitFirst = 20;  // 30
inline constexpr int kCarryLine30 = 20;      // 30
inline constexpr int kCarryLine31 = 21;      // 31
inline constexpr int kCarryLine32 = 23;      // 32
inline constexpr int kCarryLine33 = 24;      // 33
inline constexpr int kShortLoss = 25;        // 34
inline constexpr int kShortLongGain = 26;    // 35
inline constexpr int kShortLimit = 27;       // 36
inline constexpr int kShortSum = 28;         // 37
inline constexpr int kShortCarryover = 29;   // 38
inline constexpr int kLongLoss = 30;         // 39
inline constexpr int kLongShortGain = 31;    // 40
inline constexpr int kLongLimit = 32;        // 41
inline constexpr int kLongShortLoss = 33;    // 42
inline constexpr int kLongRemaining = 34;    // 43
inline constexpr int kLongSum = 35;          // 44
inline constexpr int kLongCarryover = 36;    // 45
inline constexpr int kCarryLimitLast = 36;
inline constexpr int kBarterFirst = 40, kBarterLast = 42;  // 49-51
inline constexpr int kBarterTotal = 49;                    // 52
inline constexpr int kFaceAmount = 51;                     // 47
inline constexpr int kValuationPercent = 52;               // 48, two decimals
inline constexpr int kTaxableIncome = 60;                  // 21
inline constexpr int kNetCapitalGain = 61;                 // 22
inline constexpr int kOrdinaryIncome = 62;                 // 23
inline constexpr int kLine24Amount = 63;                   // 24
inline constexpr int kGreaterOf = 64;                      // 25
inline constexpr int kMaxRateIncome = 65;                  // 26
inline constexpr int kTaxOnGreater = 66;                   // 27
inline constexpr int kTaxAtMaxRate = 67;                   // 28
inline constexpr int kPartIVTax = 68;                      // 29
inline constexpr int kPartIVThreshold = 69;
inline constexpr int kElection = 1;  // 46 (Y/N)
inline constexpr int kBarterDescription1 = 21, kBarterDescription2 = 121;
inline constexpr int kBarterDescriptionWidth = 50;
}  // namespace schd

// The pages' handlers.
Answer scheduleDShortTermHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleDLongTermHandler(FormEnv& env, FormRecord& own, Event event);
Answer scheduleDSummaryHandler(FormEnv& env, FormRecord& own, Event event);

// Schedule D's module row: the short-term and long-term parts and the summary.
inline constexpr FormModule kScheduleDModule = {
    .form = FormId::kScheduleD,
    .recordCodes = {kScheduleDShortTermCode, kScheduleDLongTermCode, kScheduleDSummaryCode},
    .screens = {{{HandlerId::kScheduleDShortTerm, &scheduleDShortTermHandler,
                  kEraseShortTermPrompt},
                 {HandlerId::kScheduleDLongTerm, &scheduleDLongTermHandler, kEraseLongTermPrompt},
                 {HandlerId::kScheduleDSummary, &scheduleDSummaryHandler, kEraseSummaryPrompt}}},
};

// The tax on income for filing status 1-5 with the net capital gain taxed at no more than
// the 28% maximum rate, figured as Part IV figures it: the regular tax when the gain
// (the smaller of the long-term gain and the net of both) is not positive or the income
// is not above Part IV's threshold of the status; otherwise the tax on the greater of the
// income less that gain and line 24's amount of the status, plus 28% of the rest. From
// line 24's amount up to the threshold the regular rate is 28% and above it more, so the
// result is never more than the regular tax but for the few dollars the tax table's
// brackets round by. gainUsed receives the gain taxed at 28% (line 22), 0 when the
// regular tax applies. A status outside 1-5 gives 0.
Amount CapitalGainTax(Amount income, int status, Amount shortTermNet, Amount longTermNet,
                      Amount& gainUsed);

// Lines 1-8 (kind 0, short-term) or 9-18 (kind 1, long-term) of f: the
// row results, the column totals and the net gain or loss in slot kNet.
void SumTransactions(FormEnv& env, FormRecord& f, int kind);

}  // namespace corv
