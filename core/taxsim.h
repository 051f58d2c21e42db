// The batch calculator in the TAXSIM 35 format: households read as CSV (a header row naming
// the columns, one household a row), each built as a 1992 return in memory with the program's
// own forms (a W-2 for each person's wages, Schedules A, B, C, D and E as the amounts need,
// the pension, social security, child care and earned income credit worksheets), the
// complete calculation run on it, and the federal results written as CSV in the TAXSIM 35
// output columns. Rows are read and written one at a time: memory does not grow with the
// number of rows. A row that cannot be computed is named on the error stream with its column,
// and its output row carries the household's id and year with every result left empty.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_record.h"

namespace corv {

// The figures a calculation uses. kFinal is accepted and passed to the calculator; until the
// final edition's figures are in the forms it computes with the preliminary ones (and says
// so once on the error stream).
enum class TaxsimEdition { kPreliminary, kFinal };

// The input columns of TAXSIM 35 (every documented name, and the two control columns idtl
// and mtr). A column absent from the header takes its documented default.
enum class TaxsimColumn : uint8_t {
  kTaxsimid,
  kYear,
  kState,
  kMstat,
  kPage,
  kSage,
  kDepx,
  kDep6,
  kDep13,
  kDep17,
  kDep18,
  kDep19,
  kAge1,
  kAge2,
  kAge3,
  kPwages,
  kSwages,
  kPsemp,
  kSsemp,
  kDividends,
  kIntrec,
  kStcg,
  kLtcg,
  kOtherprop,
  kNonprop,
  kPensions,
  kGssi,
  kUi,
  kPui,
  kSui,
  kTransfers,
  kRentpaid,
  kProptax,
  kOtheritem,
  kChildcare,
  kMortgage,
  kScorp,
  kPbusinc,
  kPprofinc,
  kSbusinc,
  kSprofinc,
  kOpt1,
  kOpt1v,
  kOpt2,
  kOpt2v,
  kIdtl,
  kMtr,
  kCount
};
inline constexpr int kTaxsimColumns = static_cast<int>(TaxsimColumn::kCount);

// The column's name in the header, and the column a header name stands for (-1: unknown).
std::string_view taxsimColumnName(TaxsimColumn c);
int taxsimColumnOf(std::string_view name);

// One household: each column's value in cents (counts, ages and codes as whole numbers times
// 100), and whether the row gave it.
struct TaxsimHousehold {
  std::array<int64_t, kTaxsimColumns> cents{};
  std::array<bool, kTaxsimColumns> given{};
  // Whether the file's header names any of the dependents' age columns (age1-age3).
  bool agesInFile = false;
  int64_t operator[](TaxsimColumn c) const { return cents[static_cast<int>(c)]; }
  int64_t dollars(TaxsimColumn c) const;  // rounded to whole dollars
  int64_t& at(TaxsimColumn c) { return cents[static_cast<int>(c)]; }
};

// The federal results of one household, in whole dollars; fica and tfica in cents, frate and
// ficar in hundredths of a percent. detail: credits, then v10 to v45 in the order TAXSIM 35 writes
// them (the state columns 0).
struct TaxsimResult {
  int64_t fiitax = 0;
  int64_t fica = 0;
  int64_t tfica = 0;
  int64_t frate = 0;
  int64_t ficar = 0;
  int64_t credits = 0;
  std::array<int64_t, 36> v{};  // v[0] is v10, v[35] is v45
  // The Form 1040 lines as the calculation left them: the front page's and the back page's
  // slots, for the round trip against a return entered through `load`.
  std::vector<Amount> frontPage;
  std::vector<Amount> backPage;
};

// The records a household is entered as: six-character key, slots and string area (from
// position 1, as `load` takes them).
struct TaxsimRecord {
  std::string key;
  std::vector<Amount> slots;
  std::string text;
};

// Why the household cannot be computed ("" when it can): the column it names and the reason.
struct TaxsimRefusal {
  std::string column;
  std::string why;
  bool empty() const { return why.empty(); }
};
TaxsimRefusal checkTaxsimHousehold(const TaxsimHousehold& h);

// The records of the household's return before any calculation.
// REQUIRES: checkTaxsimHousehold(h) is empty.
std::vector<TaxsimRecord> taxsimRecords(const TaxsimHousehold& h);

// Computes households one after another over one return in memory.
class TaxsimCalculator {
 public:
  explicit TaxsimCalculator(TaxsimEdition edition = TaxsimEdition::kPreliminary);
  ~TaxsimCalculator();
  TaxsimCalculator(const TaxsimCalculator&) = delete;
  TaxsimCalculator& operator=(const TaxsimCalculator&) = delete;
  // REQUIRES: checkTaxsimHousehold(h) is empty. withRate: also the marginal rates (a
  // second calculation); keepPages: fill frontPage and backPage.
  TaxsimResult compute(const TaxsimHousehold& h, bool withRate = true, bool keepPages = false);

 private:
  struct Impl;
  Impl* impl_;
};

// `corv92 taxsim`: CSV on in, results on out, one message a refused row on err. 0 when every
// row was computed, 1 when a row was refused or the header cannot be read.
int batchTaxsim(std::istream& in, std::ostream& out, std::ostream& err,
                TaxsimEdition edition = TaxsimEdition::kPreliminary);

}  // namespace corv
