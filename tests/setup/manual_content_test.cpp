// The shipped manual explains the whole program: every screen is in its index, every
// warning of the complete calculation is quoted, and the viewer pages it to its last line.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/warnings.h"
#include "model/catalogue_table.h"
#include "setup/manual_file.h"

namespace corv {
namespace {

std::vector<std::string> manualLines() {
  std::istringstream in(manualFileText());
  std::string line;
  std::getline(in, line);  // the count line
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Runs of blanks and line ends as one blank, so a quotation may be filled across lines.
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

TEST(ManualContentTest, TheIndexNamesEveryScreenOnce) {
  std::vector<std::string> lines = manualLines();
  size_t k = 0;
  while (k < lines.size() && lines[k] != "SCREEN INDEX") ++k;
  ASSERT_LT(k, lines.size()) << "no screen index";
  std::vector<std::string> indexed;
  for (++k; k < lines.size(); ++k) {
    if (!lines[k].starts_with("  ")) continue;
    std::istringstream words(lines[k]);
    std::string name, section;
    words >> name;
    std::getline(words, section);
    EXPECT_FALSE(squeezed(section).empty()) << name << " has no section";
    indexed.push_back(name);
  }
  ASSERT_EQ(indexed.size(), kCatalogueRows.size());
  for (size_t i = 0; i < kCatalogueRows.size(); ++i) {
    EXPECT_EQ(indexed[i], kCatalogueRows[i].name) << "index line " << i;
  }
}

TEST(ManualContentTest, EveryScreenIsNamedWhereItIsExplained) {
  std::set<std::string> named;
  for (const std::string& line : manualLines()) {
    std::string_view rest = line;
    if (rest.starts_with("Screens: "))
      rest.remove_prefix(9);
    else if (rest.starts_with("         ") && !named.empty())
      rest.remove_prefix(9);
    else
      continue;
    std::istringstream words{std::string(rest)};
    for (std::string w; words >> w;) {
      if (w.back() == ',') w.pop_back();
      named.insert(w);
    }
  }
  for (const auto& row : kCatalogueRows) {
    EXPECT_TRUE(named.contains(std::string(row.name))) << row.name << " is explained nowhere";
  }
}

TEST(ManualContentTest, EveryWarningIsQuoted) {
  std::string text = squeezed(manualFileText());
  for (int n = 0; n <= warning::kLast; ++n) {
    std::string_view w = WarningText(n);
    if (w.empty()) continue;
    EXPECT_NE(text.find("\"" + squeezed(std::string(w)) + "\""), std::string::npos)
        << "warning " << n << " is not in the manual: " << w;
  }
}

TEST(ManualContentTest, TheMenuItemsAndPrinterTypesAreNamed) {
  std::string text = squeezed(manualFileText());
  for (const char* name : {"View Manual on Screen",
                           "Access Return",
                           "Save Return As",
                           "Delete Return",
                           "Taxpayer Name/address",
                           "Payments, Refund/Amt Due",
                           "Sch SE - Self-Employment Tax",
                           "Another Instance of Form",
                           "Erase Current Record",
                           "Screen Color Setup",
                           "Order Blank",
                           "Current Form Only",
                           "Full Tax Return",
                           "Graphic Form 1040",
                           "IRS Form 1040",
                           "Proof Form 1040",
                           "Print Manual",
                           "Complete Calculation",
                           "Epson LQ Series",
                           "HP InkJet/DeskJet",
                           "IBM ProPrinter",
                           "Star Micronix"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace corv
