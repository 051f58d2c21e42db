// The batch commands over returns in a temporary working directory.
#include "core/batch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/core/program_fixture.h"

namespace corv {
namespace {

struct BatchFixture {
  TempDir dir;
  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir.path() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
};

TEST(BatchTest, LoadThenDumpGivesTheRecordsBack) {
  BatchFixture f;
  std::string in = f.write("in.json", R"({"records": {
      "1040A ": {"slots": {"4": 1500, "5": 24000}, "text": "Y  X"},
      "W010 A": {"slots": {"129": -7}, "text": ""}}})");
  std::ostringstream out, err;
  ASSERT_EQ(batchLoad("DEMO", in, err, f.dir.path()), 0) << err.str();
  ASSERT_EQ(batchDump("DEMO", out, err, f.dir.path()), 0) << err.str();
  std::string d = out.str();
  EXPECT_NE(d.find("\"1040A \""), std::string::npos);
  EXPECT_NE(d.find("\"4\": 1500"), std::string::npos);
  EXPECT_NE(d.find("\"text\": \"Y  X\""), std::string::npos);
  EXPECT_NE(d.find("\"129\": -7"), std::string::npos);
}

TEST(BatchTest, CalcComputesAndReportsWarnings) {
  BatchFixture f;
  std::string in = f.write("in.json", R"({"records": {
      "0010  ": {"text": "        1"},
      "1040A ": {"slots": {"4": 1500, "5": 24000}}}})");
  std::ostringstream out, err;
  ASSERT_EQ(batchLoad("SINGLE", in, err, f.dir.path()), 0) << err.str();
  ASSERT_EQ(batchCalc({"SINGLE"}, out, err, f.dir.path()), 0) << err.str();
  EXPECT_NE(out.str().find("Neither line 6a or line 33b checked"), std::string::npos);
  std::ostringstream dumped;
  batchDump("SINGLE", dumped, err, f.dir.path());
  // Total income 25,500 less the standard deduction of 3,600: tax on 21,900 is 3,351.
  EXPECT_NE(dumped.str().find("\"39\": 21900"), std::string::npos);
  EXPECT_NE(dumped.str().find("\"40\": 3351"), std::string::npos);
}

TEST(BatchTest, ErrorsAreReportedWithNonZeroStatus) {
  BatchFixture f;
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"records": {"1040A": {}}})", "six characters"},
      {R"({"records": {"1040A ": {"slots": {"130": 1}}}})", "outside the record"},
      {R"({"records": {"1040A ": {"slots": {"3": 1.5}}}})", "32-bit whole number"},
      {R"({"records": {"1040A ": {"slots": {"3": 4294967296}}}})", "32-bit whole number"},
      {R"({"records": {"1040A ": {"text": "a\u001fb"}}})", "not printable"},
      {R"([1, 2])", "expected"},
      {R"({"records": )", "parse"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_NE(batchLoad("BAD", f.write("bad.json", c.json), err, f.dir.path()), 0) << c.json;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.json << " -> " << err.str();
  }
  std::ostringstream out, err;
  EXPECT_NE(batchCalc({"MISSING"}, out, err, f.dir.path()), 0);
  EXPECT_NE(err.str().find("no tax return \"MISSING\""), std::string::npos);
  EXPECT_NE(batchDump("A.B", out, err, f.dir.path()), 0);
  // A damaged file ends with its numbered error.
  f.write("DAMAGED.T92", std::string(256, 'x'));
  std::ostringstream err2;
  EXPECT_NE(batchCalc({"DAMAGED"}, out, err2, f.dir.path()), 0);
  EXPECT_NE(err2.str().find("File I/O error"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace corv
