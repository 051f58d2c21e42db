// The record codes: the first characters of each record's key in a return file (a form
// with instances adds its selector after a blank, "W010 A"), owned here once. The
// catalogue rows name the record their screens edit by these constants, and each form's
// header names its own records by them; the return files store them, so they never change.
#pragma once

#include <string_view>

namespace corv {

// The taxpayer record, the exchange area between forms (forms/taxpayer_record.h).
inline constexpr char kTaxpayerRecordCode[] = "0010";

// The forms written so far, by the names their headers use.
inline constexpr char kW2Code[] = "W010";
inline constexpr char kW2TotalsCode[] = "W012";
inline constexpr char kOtherIncomeCode[] = "W020";
inline constexpr char kEicCode[] = "W030";
inline constexpr char kPensionsCode[] = "W040";
inline constexpr char kSocialSecurityCode[] = "W050";
inline constexpr char kIraCode[] = "W060";
inline constexpr char kFrontPageCode[] = "1040A";  // Form 1040 page 1
inline constexpr char kBackPageCode[] = "1040B";   // Form 1040 page 2
inline constexpr char kScheduleACode[] = "A010";
inline constexpr char kScheduleBInterestCode[] = "B010";
inline constexpr char kScheduleBDividendsCode[] = "B020";
inline constexpr char kScheduleBPartIIICode[] = "B030";
inline constexpr char kScheduleCCode[] = "C010";
inline constexpr char kScheduleDShortTermCode[] = "D010";
inline constexpr char kScheduleDLongTermCode[] = "D020";
inline constexpr char kScheduleDSummaryCode[] = "D030";
inline constexpr char kScheduleFCode[] = "F010";
inline constexpr char kScheduleRCode[] = "R010";
inline constexpr char kScheduleECode[] = "E010";  // rents and royalties, one per property
inline constexpr char kScheduleETotalsCode[] = "E020";
inline constexpr char kScheduleEPartnershipsCode[] = "E030";
inline constexpr char kScheduleEEstatesCode[] = "E040";
inline constexpr char kScheduleESummaryCode[] = "E050";
inline constexpr char kScheduleSECode[] = "S010";
inline constexpr char kForm3903Code[] = "3903A";
// The supplemental statements, one per letter.
inline constexpr char kSupplementalCode[] = "W090";
inline constexpr char kForm2106Code[] = "2106A";     // one per person
inline constexpr char kEstimatedTaxCode[] = "W070";  // the 1993 estimated tax worksheet
inline constexpr char kInvoiceCode[] = "W080";       // the client invoice
inline constexpr char kForm8615Code[] = "8615A";
inline constexpr char kForm2119Code[] = "2119A";
inline constexpr char kForm6251Code[] = "6251A";
inline constexpr char kForm4137Code[] = "4137A";          // one per person
inline constexpr char kForm4562Code[] = "4562A";          // page 1, one per activity
inline constexpr char kForm4562ListedCode[] = "4562B";    // Part V section A
inline constexpr char kForm4562VehiclesCode[] = "4562C";  // Part V sections B, C; Part VI
inline constexpr char kForm8606Code[] = "8606A";          // one per person
inline constexpr char kForm2210Code[] = "2210A";
inline constexpr char kForm2441Code[] = "2441A";
// The exception report of the last complete calculation.
inline constexpr char kCalcRecordCode[] = "CALC";
// The order blank's one record, kept in its own file rather than in a return.
inline constexpr std::string_view kOrderBlankCode = "O010";

// The codes the catalogue rows of the screens without a form record carry: the
// information screens, the exit screen and the printer setup.
namespace screen_code {
inline constexpr char kSignOn[] = "H010";
inline constexpr char kDisclaimer[] = "H012";
inline constexpr char kLicence[] = "H040";
inline constexpr char kExit[] = "H090";
inline constexpr char kPrinterSetup[] = "xxxx";
}  // namespace screen_code

}  // namespace corv
