// The TAXSIM 35 batch calculator: households computed by hand from the 1992 forms and
// instructions, the rows it refuses, and the same households entered as returns through
// `load` giving the same Form 1040 lines.
#include "core/taxsim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/batch.h"
#include "forms/form1040.h"
#include "tests/core/program_fixture.h"

namespace corv {
namespace {

using Row = std::map<std::string, std::string>;

// The output as rows of named values, in order.
std::vector<Row> parse(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::vector<std::string> names;
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, ',')) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    if (names.empty()) {
      names = fields;
      continue;
    }
    Row r;
    for (size_t i = 0; i < names.size(); ++i) r[names[i]] = i < fields.size() ? fields[i] : "?";
    rows.push_back(r);
  }
  return rows;
}

struct Output {
  int status = 0;
  std::vector<Row> rows;
  std::string err;
};

Output run(const std::string& csv, TaxsimEdition edition = TaxsimEdition::kPreliminary) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  Output r;
  r.status = batchTaxsim(in, out, err, edition);
  r.rows = parse(out.str());
  r.err = err.str();
  return r;
}

constexpr char kHeader[] =
    "taxsimid,year,state,mstat,page,sage,depx,age1,age2,pwages,swages,psemp,dividends,intrec,"
    "stcg,ltcg,otherprop,nonprop,pensions,gssi,ui,proptax,otheritem,childcare,mortgage,idtl\n";

struct Golden {
  const char* row;  // the values after the header above
  int64_t fiitax, agi, taxable;
};

// Each household computed by hand. Taxable income below $100,000 is taxed from the 1992 tax
// table, that is at the midpoint of its $50 bracket (TI); above, by the rate schedules.
// Standard deductions 3,600 / 6,000 / 3,000 / 5,250 (single, joint, separate, head of
// household), 900 more for a single person of 65 and 700 for a married one; exemptions of
// 2,300, less 2% for each $2,500 ($1,250 separate) or part of it that AGI passes 105,250 /
// 157,900 / 78,950 / 131,550.
constexpr Golden kGolden[] = {
    // 1 Single: 30,500 - 3,600 - 2,300 = 24,600; TI 24,625: 3,217.50 + 28% of 3,175 = 4,106.50.
    {"1,1992,0,1,40,0,0,0,0,30000,0,0,0,500,0,0,0,0,0,0,0,0,0,0,0,2", 4107, 30500, 24600},
    // 2 Joint with two children: 66,200 - 6,000 - 9,200 = 51,000; TI 51,025: 5,370 + 28% of
    // 15,225 = 9,633.
    {"2,1992,0,2,40,38,2,6,9,65000,0,0,0,1200,0,0,0,0,0,0,0,0,0,0,0,2", 9633, 66200, 51000},
    // 3 Married filing separately with a dependent stays separate (not head of household):
    // 40,000 - 3,000 - 4,600 = 32,400; TI 32,425: 2,685 + 28% of 14,525 = 6,752. As head of
    // household it would be 40,000 - 5,250 - 4,600 = 30,150 and 4,711.
    {"3,1992,0,6,40,0,1,12,0,40000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 6752, 40000, 32400},
    // 4 Single of 70: 20,000 - 4,500 - 2,300 = 13,200; TI 13,225 x 15% = 1,983.75.
    {"4,1992,0,1,70,0,0,0,0,20000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 1984, 20000, 13200},
    // 5 Joint, both over 65, pensions and benefits: 33,000 + half of 12,000 = 39,000 is
    // 7,000 over 32,000; half of it, 3,500, is taxed. 36,500 - 7,400 - 4,600 = 24,500;
    // TI 24,525 x 15% = 3,678.75.
    {"5,1992,0,2,66,67,0,0,0,0,0,0,0,3000,0,0,0,0,30000,12000,0,0,0,0,0,2", 3679, 36500, 24500},
    // 6 Unmarried with a dependent: head of household. 35,000 - 5,250 - 4,600 = 25,150;
    // TI 25,175 x 15% = 3,776.25.
    {"6,1992,0,1,35,0,1,10,0,35000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 3776, 35000, 25150},
    // 7 A dependent with wages: the standard deduction is the earned income, 2,000; no
    // exemption. 2,300 - 2,000 = 300; TI 312.50 x 15% = 46.88.
    {"7,1992,0,8,17,0,0,0,0,2000,0,0,0,300,0,0,0,0,0,0,0,0,0,0,0,2", 47, 2300, 300},
    // 8 A dependent with interest only: the preliminary edition's minimum standard deduction
    // of 550 (the final forms: 600). 1,500 - 550 = 950; TI 962.50 x 15% = 144.38.
    {"8,1992,0,8,12,0,0,0,0,0,0,0,0,1500,0,0,0,0,0,0,0,0,0,0,0,2", 144, 1500, 950},
    // 9 The exemption phase-out in whole 2% steps: 130,000 is 24,750 over 105,250, 9.9 steps
    // counted as 10: 20% off, 1,840 (a continuous 19.8% would leave 1,844.60).
    // 130,000 - 3,600 - 1,840 = 124,560: 11,743.50 + 31% of 72,660 = 34,268.10.
    {"9,1992,0,1,45,0,0,0,0,130000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 34268, 130000, 124560},
    // 10 Joint, itemizing: 5,000 + 8,000 + 20,000 = 33,000 less 3% of the 100,000 over
    // 105,250 = 30,000. Exemptions 6,900: 47,350 over 157,900 is 18.94 steps, 19: 38% off,
    // 4,278. 205,250 - 30,000 - 4,278 = 170,972: 19,566 + 31% of 84,472 = 45,752.32.
    {"10,1992,0,2,45,45,1,15,0,205250,0,0,0,0,0,0,0,0,0,0,0,5000,8000,0,20000,2", 45752, 205250,
     170972},
    // 11 Long-term gain at the 28% maximum (Schedule D Part IV): exemptions 2,300 less 36%
    // (17.9 steps, 18) = 1,472; 150,000 - 3,600 - 1,472 = 144,928. Tax on 94,928 from the
    // table, TI 94,925: 11,743.50 + 31% of 43,025 = 25,081.25, plus 28% of 50,000 = 14,000:
    // 39,081 (the schedules alone: 40,582.18).
    {"11,1992,0,1,50,0,0,0,0,100000,0,0,0,0,0,50000,0,0,0,0,0,0,0,0,0,2", 39081, 150000, 144928},
    // 12 A capital loss of 10,000 deducts 3,000: 37,000 - 3,600 - 2,300 = 31,100; TI 31,125:
    // 3,217.50 + 28% of 9,675 = 5,926.50.
    {"12,1992,0,1,30,0,0,0,0,40000,0,0,0,0,-10000,0,0,0,0,0,0,0,0,0,0,2", 5927, 37000, 31100},
    // 13 Two earners, dividends and interest (Schedule B): 83,000 - 6,000 - 4,600 = 72,400;
    // TI 72,425: 5,370 + 28% of 36,625 = 15,625.
    {"13,1992,0,2,40,40,0,0,0,50000,30000,0,2000,1000,0,0,0,0,0,0,0,0,0,0,0,2", 15625, 83000,
     72400},
    // 14 Self-employment of 20,000 within wages of 50,000 (a W-2 of 30,000, a Schedule C of
    // 20,000): 18,470 of earnings, social security 12.4% = 2,290.28 and Medicare 2.9% =
    // 535.63, tax 2,826, half deducted: 48,587 - 3,600 - 2,300 = 42,687; TI 42,675: 3,217.50
    // + 28% of 21,225 = 9,160.50.
    {"14,1992,0,1,40,0,0,0,0,50000,0,20000,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 9161, 48587, 42687},
    // 15 Property income on Schedule E (5,000) and other income of -1,000: 29,000 - 5,900 =
    // 23,100; TI 23,125: 3,217.50 + 28% of 1,675 = 3,686.50.
    {"15,1992,0,1,40,0,0,0,0,25000,0,0,0,0,0,0,5000,-1000,0,0,0,0,0,0,0,2", 3687, 29000, 23100},
    // 16 Unemployment compensation is taxed whole: 25,000 - 10,600 = 14,400; TI 14,425 x 15%.
    {"16,1992,0,2,40,40,0,0,0,20000,0,0,0,0,0,0,0,0,0,0,5000,0,0,0,0,2", 2164, 25000, 14400},
    // 17 Child care for two children: 50,000 - 6,000 - 9,200 = 34,800; TI 34,825 x 15% =
    // 5,223.75; the credit is 20% of the 4,800 limit, 960: 4,264.
    {"17,1992,0,2,35,33,2,4,8,30000,20000,0,0,0,0,0,0,0,0,0,0,0,0,6000,0,2", 4264, 50000, 34800},
    // 18 The earned income credit for one child is refundable: 10,000 - 9,850 = 150; TI
    // 162.50 x 15% = 24. The preliminary edition's credit: 16.7% of 7,520 = 1,255.84 (the
    // final 17.6%: 1,324). 24 - 1,256.
    {"18,1992,0,1,30,0,1,5,0,10000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", -1232, 10000, 150},
    // 19 Mortgage interest of 3,000 is less than the standard deduction: 30,000 - 5,900 =
    // 24,100; TI 24,125: 3,217.50 + 28% of 2,675 = 3,966.50.
    {"19,1992,0,1,30,0,0,0,0,30000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3000,2", 3967, 30000, 24100},
    // 20 Joint above the table: 120,000 - 10,600 = 109,400: 19,566 + 31% of 22,900 = 26,665.
    {"20,1992,0,2,50,50,0,0,0,120000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 26665, 120000, 109400},
    // 21 Married filing separately, the phase-out in $1,250 steps: 11,050 over 78,950 is 8.84
    // steps, 9: 18% off, 1,886. 90,000 - 3,000 - 1,886 = 85,114; TI 85,125: 9,783 + 31% of
    // 41,875 = 22,764.25.
    {"21,1992,0,6,50,0,0,0,0,90000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 22764, 90000, 85114},
    // 22 Head of household, the phase-out of three exemptions: 8,450 over 131,550 is 3.38
    // steps, 4: 8% off 6,900 = 6,348. 140,000 - 5,250 - 6,348 = 128,402: 17,024.50 + 31% of
    // 54,252 = 33,842.62.
    {"22,1992,0,1,45,0,2,0,0,140000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 33843, 140000, 128402},
    // 23 A short-term gain of 500 against a long-term loss of 2,000: a net loss of 1,500,
    // deducted whole. 38,500 - 10,600 = 27,900; TI 27,925 x 15% = 4,188.75.
    {"23,1992,0,2,45,45,0,0,0,40000,0,0,0,0,500,-2000,0,0,0,0,0,0,0,0,0,2", 4189, 38500, 27900},
    // 24 A partnership's nonpassive loss on Schedule E: 26,000 - 5,900 = 20,100; TI 20,125
    // x 15% = 3,018.75.
    {"24,1992,0,1,45,0,0,0,0,30000,0,0,0,0,0,0,-4000,0,0,0,0,0,0,0,0,2", 3019, 26000, 20100},
    // 25 Benefits below the base: 10,000 + half of 20,000 is under 32,000, none taxed;
    // 10,000 - 7,400 - 4,600 leaves nothing to tax.
    {"25,1992,0,2,70,68,0,0,0,0,0,0,0,10000,0,0,0,0,0,20000,0,0,0,0,0,2", 0, 10000, 0},
    // 26 Dividends and interest over 400 each (Schedule B Parts I-III): 16,400 - 5,900 =
    // 10,500; TI 10,525 x 15% = 1,578.75.
    {"26,1992,0,1,25,0,0,0,0,15000,0,0,800,600,0,0,0,0,0,0,0,0,0,0,0,2", 1579, 16400, 10500},
    // 27 A long-term gain in the 15% bracket takes no maximum rate: 40,000 - 10,600 = 29,400;
    // TI 29,425 x 15% = 4,413.75.
    {"27,1992,0,2,45,45,0,0,0,30000,0,0,0,0,0,10000,0,0,0,0,0,0,0,0,0,2", 4414, 40000, 29400},
    // 28 Married filing separately, all of the wages self-employment: 18,470 of earnings at
    // 15.3% = 2,826, half deducted: 18,587 - 3,000 - 2,300 = 13,287; TI 13,275 x 15% =
    // 1,991.25.
    {"28,1992,0,6,45,0,0,0,0,20000,0,20000,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 1991, 18587, 13287},
};

TEST(TaxsimTest, HouseholdsComputedByHand) {
  std::string csv = kHeader;
  for (const Golden& g : kGolden) csv += std::string(g.row) + "\n";
  Output r = run(csv);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.rows.size(), std::size(kGolden));
  for (size_t i = 0; i < std::size(kGolden); ++i) {
    const Row& row = r.rows[i];
    SCOPED_TRACE("taxsimid " + row.at("taxsimid"));
    EXPECT_EQ(row.at("taxsimid"), std::to_string(i + 1));
    EXPECT_EQ(row.at("year"), "1992");
    EXPECT_EQ(std::stoll(row.at("fiitax")), kGolden[i].fiitax);
    EXPECT_EQ(std::stoll(row.at("v10")), kGolden[i].agi);
    EXPECT_EQ(std::stoll(row.at("v18")), kGolden[i].taxable);
    EXPECT_EQ(row.at("siitax"), "0");
    EXPECT_EQ(row.at("v30"), "0");  // no state
  }
  // The lines behind some of the totals.
  EXPECT_EQ(r.rows[4].at("v12"), "3500");       // taxable benefits
  EXPECT_EQ(r.rows[8].at("v15"), "460");        // 20% of one exemption
  EXPECT_EQ(r.rows[9].at("v16"), "3000");       // the itemized deduction limit
  EXPECT_EQ(r.rows[9].at("v17"), "30000");      // itemized deductions allowed
  EXPECT_EQ(r.rows[10].at("v19"), "40582");     // without the maximum rate
  EXPECT_EQ(r.rows[10].at("v28"), "39081");     // with it
  EXPECT_EQ(r.rows[13].at("fica"), "7416.00");  // 15.3% of 30,000 and the SE tax 2,826
  EXPECT_EQ(r.rows[13].at("tfica"), "5121.00");
  EXPECT_EQ(r.rows[15].at("v11"), "5000");
  EXPECT_EQ(r.rows[16].at("v24"), "960");
  EXPECT_EQ(r.rows[17].at("v25"), "1256");
  EXPECT_EQ(r.rows[17].at("credits"), "1256");
  EXPECT_EQ(r.rows[18].at("v17"), "0");         // takes the standard deduction
  EXPECT_EQ(r.rows[27].at("fica"), "2826.00");  // the self-employment tax alone
}

// The final edition's figures where they differ from the preliminary ones: the dependent's
// minimum standard deduction of 600 (household 8: 1,500 - 600 = 900, TI 912.50 x 15% =
// 136.88) and the credit rate of 17.6% (household 18: 17.6% of 7,520 = 1,323.52; 24 -
// 1,324).
TEST(TaxsimTest, TheFinalEditionsFigures) {
  std::string csv = kHeader;
  csv += std::string(kGolden[7].row) + "\n" + kGolden[17].row + "\n";
  Output r = run(csv, TaxsimEdition::kFinal);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].at("v18"), "900");
  EXPECT_EQ(std::stoll(r.rows[0].at("fiitax")), 137);
  EXPECT_EQ(r.rows[1].at("v25"), "1324");
  EXPECT_EQ(std::stoll(r.rows[1].at("fiitax")), -1300);
}

// Marginal rates: the difference a hundred dollars more of the mtr variable makes.
TEST(TaxsimTest, MarginalRates) {
  struct Case {
    const char* row;
    const char* frate;
    const char* ficar;
  };
  const Case cases[] = {
      // The default: the primary earner's wages, 28% and both shares of FICA.
      {"1,1992,1,30000,0,0,85", "28.00", "15.30"},
      // Joint, above the social security base: only Medicare's 2.9% is left.
      {"2,1992,2,60000,0,0,85", "28.00", "2.90"},
      // Long-term gains above the 28% bracket: the maximum rate, no FICA.
      {"3,1992,1,120000,30000,0,70", "28.00", "0.00"},
      // Interest of a single person in the 31% bracket.
      {"4,1992,1,120000,0,0,14", "31.00", "0.00"},
      // Not asked for.
      {"5,1992,1,30000,0,0,0", "0.00", "0.00"},
  };
  std::string csv = "taxsimid,year,mstat,pwages,ltcg,intrec,mtr\n";
  for (const Case& c : cases) csv += std::string(c.row) + "\n";
  Output r = run(csv);
  ASSERT_EQ(r.rows.size(), std::size(cases)) << r.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].row);
    EXPECT_EQ(r.rows[i].at("frate"), cases[i].frate);
    EXPECT_EQ(r.rows[i].at("ficar"), cases[i].ficar);
  }
}

// Each bad row is named with its column on the error stream, its output row keeps its id
// and year with every result empty, and the rows around it are computed.
TEST(TaxsimTest, BadRowsAreRefusedAndTheOthersComputed) {
  struct Case {
    const char* row;  // taxsimid,year,state,mstat,page,sage,depx,pwages,swages,intrec
    const char* message;
  };
  const Case cases[] = {
      {"11,1993,0,1,40,0,0,30000,0,0", "column year: only tax year 1992 is computed, not 1993"},
      {"12,1992,5,1,40,0,0,30000,0,0", "column state: state taxes are not computed"},
      {"13,1992,0,3,40,0,0,30000,0,0", "column mstat: is 1 (single), 2 (joint)"},
      {"14,1992,0,1,200,0,0,30000,0,0", "column page: beyond 130"},
      {"15,1992,0,1,40,0,0,-5,0,0", "column pwages: may not be negative"},
      {"16,1992,0,1,40,0,0,30000,0,abc", "column intrec: \"abc\" is not a number"},
      {"17,1992,0,1,40,0,0,5000000000,0,0", "column pwages: beyond 100,000,000 dollars"},
      {"18,1992,0,1,40,0,0,30000,0", "column intrec: missing"},
      {"19,1992,0,1,40,0,0,30000,0,0,7", "more values (11) than columns (10)"},
      {"20,1992,0,1,40,35,0,30000,0,0", "column sage: is for a spouse"},
      {"21,1992,0,1,40,0,1.5,30000,0,0", "column depx: 1.5 is not a whole number"},
      {"22,1992,0,1,40,0,0,1e5,0,0", "column pwages: \"1e5\" is not a number"},
      {"23,1992,0,1,40,0,0,,0,0", "column pwages: \"\" is not a number"},
  };
  std::string csv = "taxsimid,year,state,mstat,page,sage,depx,pwages,swages,intrec\n";
  csv += "1,1992,0,1,40,0,0,30000,0,500\n";
  for (const Case& c : cases) csv += std::string(c.row) + "\n";
  csv += "2,1992,0,1,40,0,0,30000.40,0,499.6\n";
  Output r = run(csv);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.rows.size(), std::size(cases) + 2);
  EXPECT_EQ(r.rows.front().at("fiitax"), "4107");
  EXPECT_EQ(r.rows.back().at("fiitax"), "4107");  // cents are rounded to dollars
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].row);
    std::string id = std::to_string(11 + i);
    std::string prefix = "TAXSIM: ERROR row " + std::to_string(i + 3) + " (taxsimid " + id + ")";
    EXPECT_NE(r.err.find(prefix), std::string::npos) << r.err;
    size_t at = r.err.find(prefix);
    std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_NE(line.find(cases[i].message), std::string::npos) << line;
    const Row& row = r.rows[i + 1];
    EXPECT_EQ(row.at("taxsimid"), id);
    EXPECT_EQ(row.at("fiitax"), "");
    EXPECT_EQ(row.at("tfica"), "");
  }
}

TEST(TaxsimTest, AHeaderThatCannotBeReadComputesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"taxsimid,year,mstat,pwage\n1,1992,1,3\n",
       "row 1, column \"pwage\": not a TAXSIM 35 input variable"},
      {"taxsimid,year,mstat,pwages,pwages\n1,1992,1,3,3\n", "row 1, column pwages: named twice"},
      {"taxsimid,mstat,pwages\n1,1,3\n", "row 1, column year: missing"},
      {"", "row 1: no header row"},
  };
  for (auto [csv, message] : cases) {
    SCOPED_TRACE(csv);
    Output r = run(csv);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

TEST(TaxsimTest, TheColumnsOfTheDetailAsked) {
  Output basic = run("taxsimid,year,mstat,pwages\n7,1992,2,40000\n");
  ASSERT_EQ(basic.rows.size(), 1u);
  EXPECT_EQ(basic.rows[0].size(), 10u);
  EXPECT_EQ(basic.rows[0].count("v10"), 0u);
  // idtl 12 on the last row marks the end of the file, as 2.
  Output full = run("taxsimid,year,mstat,pwages,idtl\n7,1992,2,40000,12\n8,1992,2,40000,0\n");
  ASSERT_EQ(full.rows.size(), 2u);
  EXPECT_EQ(full.rows[0].size(), 48u);
  EXPECT_EQ(full.rows[0].at("v10"), "40000");
  EXPECT_EQ(full.rows[0].at("staxbc"), "0");
  EXPECT_NE(full.err.find("row 3 (taxsimid 8), column idtl: must be the same on every row"),
            std::string::npos);
}

// Ages decide who counts for the credits once the file names them; without any age column
// every dependent counts as a qualifying child (TAXSIM's rule).
TEST(TaxsimTest, DependentsAgesForTheCredits) {
  // Head of household, 9,000 of wages, one dependent.
  Output noAges = run("taxsimid,year,mstat,depx,pwages\n1,1992,1,1,9000\n");
  Output child = run("taxsimid,year,mstat,depx,age1,pwages,idtl\n1,1992,1,1,8,9000,2\n");
  Output adult = run("taxsimid,year,mstat,depx,age1,pwages,idtl\n1,1992,1,1,30,9000,2\n");
  ASSERT_EQ(noAges.rows.size(), 1u);
  EXPECT_EQ(noAges.rows[0].at("fiitax"), child.rows[0].at("fiitax"));
  EXPECT_EQ(child.rows[0].at("v25"), "1256");
  EXPECT_EQ(adult.rows[0].at("v25"), "0");
  // An infant (coded 1) adds the extra credit for a child born in 1992, unless the child
  // care credit is taken for the child.
  Output infant =
      run("taxsimid,year,mstat,depx,age1,pwages,childcare,idtl\n1,1992,1,1,1,9000,0,2\n"
          "2,1992,1,1,1,9000,1000,2\n");
  ASSERT_EQ(infant.rows.size(), 2u) << infant.err;
  EXPECT_GT(std::stoll(infant.rows[0].at("v25")), 1256);
  EXPECT_EQ(infant.rows[1].at("v25"), "1256");
  EXPECT_GT(std::stoll(infant.rows[1].at("v24")), 0);
}

// The household as records in the format `load` reads.
std::string loadJson(const std::vector<TaxsimRecord>& records) {
  nlohmann::json all = nlohmann::json::object();
  for (const TaxsimRecord& r : records) {
    nlohmann::json slots = nlohmann::json::object();
    for (size_t i = 0; i < r.slots.size(); ++i) {
      if (r.slots[i] != 0) slots[std::to_string(i)] = r.slots[i];
    }
    std::string text = r.text;
    text.erase(text.find_last_not_of(' ') == std::string::npos ? 0
                                                               : text.find_last_not_of(' ') + 1);
    all[r.key] = {{"slots", slots}, {"text", text}};
  }
  return nlohmann::json{{"records", all}}.dump();
}

// A household through taxsim and the same household entered through `load` and calculated
// give the same Form 1040 lines.
TEST(TaxsimTest, RoundTripThroughLoad) {
  TempDir dir;
  TaxsimCalculator calculator;
  std::string csv = kHeader;
  for (const Golden& g : kGolden) csv += std::string(g.row) + "\n";
  std::istringstream in(csv);
  std::string header, line;
  std::getline(in, header);
  std::vector<std::string> names;
  {
    std::stringstream ss(header);
    std::string n;
    while (std::getline(ss, n, ',')) names.push_back(n);
  }
  int count = 0;
  while (std::getline(in, line)) {
    TaxsimHousehold h;
    h.agesInFile = true;
    h.at(TaxsimColumn::kMtr) = 8500;
    std::stringstream ss(line);
    std::string v;
    for (size_t i = 0; std::getline(ss, v, ','); ++i) {
      h.cents[taxsimColumnOf(names[i])] = std::stoll(v) * 100;
      h.given[taxsimColumnOf(names[i])] = true;
    }
    ASSERT_TRUE(checkTaxsimHousehold(h).empty());
    std::string name = "HOUSE" + std::to_string(++count);
    SCOPED_TRACE(name);
    std::string path = dir.path() + "/" + name + ".json";
    std::ofstream(path) << loadJson(taxsimRecords(h));
    std::ostringstream out, err;
    ASSERT_EQ(batchLoad(name, path, err, dir.path()), 0) << err.str();
    ASSERT_EQ(batchCalc({name}, out, err, dir.path(), CalcOutput::kJson), 0) << err.str();
    nlohmann::json lines = nlohmann::json::parse(out.str())["lines"];

    TaxsimResult r = calculator.compute(h, false, true);
    auto line1040 = [&](const std::vector<Amount>& page, int slot) {
      return slot < static_cast<int>(page.size()) ? page[slot] : 0;
    };
    const std::pair<const char*, Amount> expected[] = {
        {"7", line1040(r.frontPage, f1040a::kWages)},
        {"8a", line1040(r.frontPage, f1040a::kTaxableInterest)},
        {"13", line1040(r.frontPage, f1040a::kCapitalGain)},
        {"18", line1040(r.frontPage, f1040a::kScheduleE)},
        {"21b", line1040(r.frontPage, f1040a::kSocialSecurityTaxable)},
        {"22", line1040(r.frontPage, f1040a::kOtherIncome)},
        {"31", line1040(r.frontPage, f1040a::kAgi)},
        {"34", line1040(r.backPage, f1040b::kDeduction)},
        {"36", line1040(r.backPage, f1040b::kExemptionAmount)},
        {"37", line1040(r.backPage, f1040b::kTaxableIncome)},
        {"38", line1040(r.backPage, f1040b::kTax)},
        {"41", line1040(r.backPage, f1040b::kChildCareCredit)},
        {"47", line1040(r.backPage, f1040b::kSelfEmploymentTax)},
        {"53", line1040(r.backPage, f1040b::kTotalTax)},
        {"56", line1040(r.backPage, f1040b::kEarnedIncomeCredit)},
    };
    for (auto [number, amount] : expected) EXPECT_EQ(lines[number], amount) << "line " << number;
    EXPECT_EQ(lines["37"], kGolden[count - 1].taxable);
  }
}

TEST(CalcJsonTest, EachReturnsLinesAndWarningsAsOneObject) {
  TempDir dir;
  std::string path = dir.path() + "/in.json";
  std::ofstream(path) << R"({"records": {
      "0010  ": {"slots": {"10": 1}, "text": "        1"},
      "1040A ": {"slots": {}, "text": "Y"},
      "W010 A": {"slots": {"12": 3000000}, "text": "AT"}}})";
  std::ostringstream out, err;
  ASSERT_EQ(batchLoad("ONE", path, err, dir.path()), 0) << err.str();
  ASSERT_EQ(batchLoad("TWO", path, err, dir.path()), 0) << err.str();
  ASSERT_EQ(batchCalc({"ONE", "TWO"}, out, err, dir.path(), CalcOutput::kJson), 0) << err.str();
  std::istringstream lines(out.str());
  std::string first, second, rest;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_FALSE(std::getline(lines, rest));
  nlohmann::json one = nlohmann::json::parse(first);
  EXPECT_EQ(one["return"], "ONE");
  EXPECT_EQ(nlohmann::json::parse(second)["return"], "TWO");
  EXPECT_EQ(one["lines"]["7"], 30000);
  EXPECT_EQ(one["lines"]["37"], 24100);
  EXPECT_EQ(one["lines"]["38"], 3967);
  EXPECT_EQ(nlohmann::ordered_json::parse(first)["lines"].begin().key(), "6e");  // in line order
  EXPECT_TRUE(one["warnings"].is_array());
}

}  // namespace
}  // namespace corv
