// The batch commands over returns in a temporary working directory.
#include "core/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "storage/return_files.h"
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
  std::string read(const std::string& name) {
    std::ifstream in(dir.path() + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir.path() + "/" + name); }
  int load(const std::string& name, const std::string& json, LoadMode mode = LoadMode::kRecompute) {
    std::ostringstream err;
    int status = batchLoad(name, write("in.json", json), err, dir.path(), mode);
    lastErr = err.str();
    return status;
  }
  std::string dump(const std::string& name) {
    std::ostringstream out, err;
    EXPECT_EQ(batchDump(name, out, err, dir.path()), 0) << err.str();
    return out.str();
  }
  nlohmann::json records(const std::string& name) {
    return nlohmann::json::parse(dump(name))["records"];
  }
  std::string calc(const std::string& name, CalcOutput output = CalcOutput::kSummary) {
    std::ostringstream out, err;
    EXPECT_EQ(batchCalc({name}, out, err, dir.path(), output), 0) << err.str();
    return out.str();
  }
  std::string lastErr;
};

std::string goldenHousehold() {
  std::ifstream in(std::string(CORV_SOURCE_DIR) + "/tests/e2e/golden/household_dump.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(BatchLoadTest, LoadThenDumpGivesTheRecordsBack) {
  BatchFixture f;
  ASSERT_EQ(f.load("DEMO", R"({"records": {
      "1040A ": {"slots": {"4": 1500, "5": 24000}, "text": "Y  X"},
      "W010 A": {"slots": {"129": -7}, "text": ""}}})",
                   LoadMode::kAsIs),
            0)
      << f.lastErr;
  nlohmann::json r = f.records("DEMO");
  EXPECT_EQ(r["1040A "]["slots"]["4"], 1500);
  EXPECT_EQ(r["1040A "]["text"], "Y  X");
  EXPECT_EQ(r["W010 A"]["slots"]["129"], -7);
}

// A return entered on the screens (the household of the end-to-end script) comes back from
// its dump byte for byte, both as-is and recomputed: the recomputation of a consistent return
// changes nothing.
TEST(BatchLoadTest, DumpOfAReturnEnteredOnTheScreensRoundTrips) {
  BatchFixture f;
  const std::string golden = goldenHousehold();
  ASSERT_FALSE(golden.empty());
  for (LoadMode mode : {LoadMode::kAsIs, LoadMode::kRecompute}) {
    std::string name = mode == LoadMode::kAsIs ? "ASIS" : "AGAIN";
    ASSERT_EQ(f.load(name, golden, mode), 0) << f.lastErr;
    EXPECT_EQ(f.dump(name), golden) << name;
    // And loading the dump over the return it came from changes nothing either.
    ASSERT_EQ(f.load(name, f.dump(name), mode), 0) << f.lastErr;
    EXPECT_EQ(f.dump(name), golden) << name;
  }
}

// A form the complete calculation does not visit gets its results from load as if typed;
// --as-is leaves the record as given.
TEST(BatchLoadTest, RecomputesWhatItsScreenWould) {
  BatchFixture f;
  const char* json = R"({"records": {
      "0010  ": {"text": "        1"},
      "B010  ": {"slots": {"2": 300, "3": 450, "22": 50}}}})";
  ASSERT_EQ(f.load("AS", json, LoadMode::kAsIs), 0) << f.lastErr;
  EXPECT_FALSE(f.records("AS")["B010  "]["slots"].contains("17"));

  ASSERT_EQ(f.load("RE", json), 0) << f.lastErr;
  nlohmann::json r = f.records("RE");
  EXPECT_EQ(r["B010  "]["slots"]["17"], 750);  // line 1, the listed amounts
  EXPECT_EQ(r["B010  "]["slots"]["39"], -50);  // less the tax-exempt part
  EXPECT_EQ(r["B010  "]["slots"]["20"], 700);  // line 4, taxable
  EXPECT_EQ(r["0010  "]["slots"]["56"], 700);  // carried to Form 1040 line 8a
}

// Reloading rewrites records in place: the file does not grow with each load, and records
// the file does not name are kept.
TEST(BatchLoadTest, ReloadingKeepsTheFileSizeAndOtherRecords) {
  BatchFixture f;
  ASSERT_EQ(f.load("SIZE", R"({"records": {"W010 B": {"slots": {"5": 1}}}})"), 0);
  std::uintmax_t size = 0;
  for (int i = 0; i < 6; ++i) {
    std::string big = R"({"records": {"1040A ": {"slots": {)";
    for (int s = 0; s < 120; ++s) {
      big += (s ? "," : "") + ("\"" + std::to_string(s) + "\": ") + std::to_string(1000 + i + s);
    }
    big += "}}}}";
    ASSERT_EQ(f.load("SIZE", big, LoadMode::kAsIs), 0) << f.lastErr;
    if (i == 1) size = std::filesystem::file_size(f.dir.path() + "/SIZE.T92");
  }
  EXPECT_EQ(std::filesystem::file_size(f.dir.path() + "/SIZE.T92"), size);
  nlohmann::json r = f.records("SIZE");
  EXPECT_EQ(r["1040A "]["slots"]["7"], 1012);
  EXPECT_EQ(r["W010 B"]["slots"]["5"], 1);
}

// Data changed by a load that brings no taxpayer record of its own needs a calculation.
TEST(BatchLoadTest, ChangedDataMarksTheReturnForCalculation) {
  BatchFixture f;
  ASSERT_EQ(f.load("MARK", goldenHousehold()), 0) << f.lastErr;
  auto mark = [&f] {
    std::string text = f.records("MARK")["0010  "]["text"];
    return text.size() >= 413 ? text[412] : ' ';
  };
  ASSERT_EQ(mark(), ' ');
  ASSERT_EQ(f.load("MARK", R"({"records": {"W020  ": {"slots": {"1": 12345}}}})"), 0);
  EXPECT_EQ(mark(), 'C');
}

TEST(BatchLoadTest, RefusesWhatTheProgramWouldNotWrite) {
  struct Case {
    std::string record;  // the record's key and value
    std::string message;
  };
  const Case refused[] = {
      // Values: whole numbers of 32 bits only, however they are written.
      {R"("1040A ": {"slots": {"3": 18446744073709551615}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": 2147483648}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": -2147483649}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": 99999999999999999999999}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": 1e3}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": 1.5}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": "12"}})", R"("1040A ": slot 3:)"},
      {R"("1040A ": {"slots": {"3": null}})", R"("1040A ": slot 3:)"},
      // Slot numbers: canonical decimal within the record.
      {R"("1040A ": {"slots": {"+3": 1}})", R"(slot "+3" is not a slot number)"},
      {R"("1040A ": {"slots": {"03": 1}})", R"(slot "03" is not a slot number)"},
      {R"("1040A ": {"slots": {" 3": 1}})", R"(slot " 3" is not a slot number)"},
      {R"("1040A ": {"slots": {"3.0": 1}})", R"(slot "3.0" is not a slot number)"},
      {R"("1040A ": {"slots": {"-1": 1}})", R"(slot "-1" is not a slot number)"},
      {R"("1040A ": {"slots": {"": 1}})", R"(slot "" is not a slot number)"},
      {R"("1040A ": {"slots": {"130": 1}})", "slot 130 is outside the record"},
      {R"("0010  ": {"slots": {"310": 1}})", "slot 310 is outside the record"},
      // Record keys: a form's code with a selector its form allows.
      {R"("1040A": {})", "six characters"},
      {R"("XYZZY ": {})", R"("XYZZY ": not a record this program writes)"},
      {R"("1040AB": {})", R"("1040AB": not a record)"},
      {R"("W010  ": {})", R"("W010  ": not a record)"},
      {R"("W010 a": {})", R"("W010 a": not a record)"},
      {R"("S010 A": {})", R"("S010 A": not a record)"},
      {R"("0010 A": {})", R"("0010 A": not a record)"},
      {R"("CALC Z": {})", R"("CALC Z": not a record)"},
      {R"("xxxx  ": {})", R"("xxxx  ": not a record)"},
      {"\"W010\\tA\": {}", R"("W010\tA": not a record)"},
      // Record contents.
      {R"("1040A ": [])", "a record is an object"},
      {R"("1040A ": {"slot": {}})", R"(unknown member "slot")"},
      {R"("1040A ": {"slots": []})", "\"slots\" is not an object"},
      {R"("1040A ": {"text": 5})", "\"text\" is not a string"},
      {R"("1040A ": {"text": "a\u001fb"})", "not printable"},
      {R"("1040A ": {"text": ")" + std::string(769, 'x') + "\"}", "too long"},
  };
  BatchFixture f;
  // An existing return stays as it was, byte for byte; a new one is not created.
  ASSERT_EQ(f.load("KEEP", R"({"records": {"1040A ": {"slots": {"3": 7}}}})"), 0);
  const std::string before = f.read("KEEP.T92");
  for (const Case& c : refused) {
    std::string json = R"({"records": {"B010  ": {"slots": {"2": 5}}, )" + c.record + "}}";
    for (const char* name : {"KEEP", "NEW"}) {
      EXPECT_EQ(f.load(name, json), 1) << c.record;
      EXPECT_NE(f.lastErr.find(c.message), std::string::npos) << c.record << " -> " << f.lastErr;
    }
    EXPECT_EQ(f.read("KEEP.T92"), before) << c.record;
    EXPECT_FALSE(f.exists("NEW.T92")) << c.record;
  }

  const char* accepted[] = {
      R"("1040A ": {"slots": {"0": 2147483647, "129": -2147483648}})",
      R"("W010 Z": {"slots": {"1": 1}})",
      R"("C010 A": {"slots": {"1": 1}})",
      R"("S010 S": {"slots": {"1": 1}})",
      R"("2106AT": {"slots": {"1": 1}})",
      R"("0010  ": {"slots": {"309": 1}, "text": "x"})",
      R"("CALC  ": {"slots": {"0": 1}})",
      R"("O010  ": {"slots": {"1": 1}})",
  };
  for (const char* record : accepted) {
    EXPECT_EQ(f.load("GOOD", std::string(R"({"records": {)") + record + "}}", LoadMode::kAsIs), 0)
        << record << " -> " << f.lastErr;
  }
  nlohmann::json r = f.records("GOOD");
  EXPECT_EQ(r["1040A "]["slots"]["0"], 2147483647);
  EXPECT_EQ(r["1040A "]["slots"]["129"], -2147483648LL);

  for (const char* doc : {R"([1, 2])", R"({"records": [1]})", R"({"records": )"}) {
    EXPECT_EQ(f.load("NEW", doc), 1) << doc;
  }
  EXPECT_FALSE(f.exists("NEW.T92"));
}

TEST(BatchCalcTest, OneLineOfResultsThenTheWarnings) {
  BatchFixture f;
  ASSERT_EQ(f.load("SINGLE", R"({"records": {
      "0010  ": {"text": "        1"},
      "1040A ": {"slots": {"4": 1500, "5": 24000}}}})"),
            0);
  // Total income 25,500 less the standard deduction of 3,600, no exemption claimed: the tax
  // on 21,900 (table row 21,900-21,950) is 3,217.50 + 28% of 475 = 3,351, owed in full.
  const std::string expected =
      "SINGLE: adjusted gross income 25,500  taxable income 21,900  tax 3,351  amount owed "
      "3,351\n";
  std::string out = f.calc("SINGLE");
  ASSERT_EQ(out.substr(0, expected.size()), expected);
  std::string warnings = out.substr(expected.size());
  EXPECT_NE(warnings.find("Neither line 6a or line 33b checked"), std::string::npos);
  EXPECT_EQ(f.calc("SINGLE", CalcOutput::kWarningsOnly), warnings);

  // A W-2 of $10,000 with $2,500 withheld (in cents): the tax on 6,400 (row 6,400-6,450)
  // is 15% of 6,425 = 964, and 1,536 comes back.
  ASSERT_EQ(f.load("REFUND", R"({"records": {
      "0010  ": {"text": "        1"},
      "W010 A": {"slots": {"11": 250000, "12": 1000000}, "text": "AT"}}})"),
            0);
  const std::string refund =
      "REFUND: adjusted gross income 10,000  taxable income 6,400  tax 964  refund 1,536\n";
  EXPECT_EQ(f.calc("REFUND").substr(0, refund.size()), refund);
}

// A repeat calculation finds every record as it left it and writes nothing; the results
// stay those of the first one.
TEST(BatchCalcTest, RepeatCalculationWritesNothing) {
  BatchFixture f;
  ASSERT_EQ(f.load("REPEAT", goldenHousehold()), 0);
  ASSERT_EQ(f.load("REPEAT", R"({"records": {"1040A ": {"slots": {"2": 999}}}})"), 0);
  std::string first = f.calc("REPEAT");
  const std::string bytes = f.read("REPEAT.T92");
  const std::string records = f.dump("REPEAT");
  EXPECT_EQ(f.calc("REPEAT"), first);
  EXPECT_EQ(f.read("REPEAT.T92"), bytes);
  EXPECT_EQ(f.dump("REPEAT"), records);
}

TEST(BatchNamesTest, EveryCommandRefusesWhatIsNotAReturnName) {
  BatchFixture f;
  std::string json = f.write("ok.json", R"({"records": {"1040A ": {"slots": {"3": 7}}}})");
  for (std::string bad : std::initializer_list<const char*>{
           "", "123456789", "A\tB", "A\nB", "A\x7f", "A.B", "A B", "../X", "A:B", "A\\B"}) {
    std::ostringstream out, err;
    EXPECT_EQ(batchCalc({bad}, out, err, f.dir.path()), 1) << bad;
    EXPECT_EQ(batchDump(bad, out, err, f.dir.path()), 1) << bad;
    EXPECT_EQ(batchLoad(bad, json, err, f.dir.path()), 1) << bad;
    EXPECT_NE(err.str().find("DO NOT INCLUDE PATH, EXTENSION OR SPACES"), std::string::npos) << bad;
    EXPECT_EQ(err.str().find('\t'), std::string::npos);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), 1);
  // A file name from the shell names its return.
  std::ostringstream err;
  EXPECT_EQ(batchLoad("SMITH.T92", json, err, f.dir.path()), 0) << err.str();
  EXPECT_TRUE(f.exists("SMITH.T92"));
}

TEST(BatchOpenTest, MissingDamagedInUseAndRefusedReturnsAreReported) {
  BatchFixture f;
  std::ostringstream out, err;
  EXPECT_EQ(batchCalc({"MISSING"}, out, err, f.dir.path()), 1);
  EXPECT_NE(err.str().find("no tax return \"MISSING\""), std::string::npos);
  EXPECT_EQ(batchDump("MISSING", out, err, f.dir.path()), 1);
  EXPECT_FALSE(f.exists("MISSING.T92"));

  f.write("DAMAGED.T92", std::string(256, 'x'));
  std::ostringstream damaged;
  EXPECT_EQ(batchCalc({"DAMAGED"}, out, damaged, f.dir.path()), 1);
  EXPECT_NE(damaged.str().find("File I/O error"), std::string::npos) << damaged.str();

  ASSERT_EQ(f.load("BUSY", R"({"records": {"1040A ": {"slots": {"3": 7}}}})"), 0);
  {
    BlockFile holder(f.dir.path());
    ASSERT_EQ(holder.openReturnFile("BUSY", [](const std::string&) { return false; }),
              OpenStatus::kOpened);
    const std::string bytes = f.read("BUSY.T92");
    std::ostringstream busy;
    EXPECT_EQ(batchCalc({"BUSY"}, out, busy, f.dir.path()), 1);
    EXPECT_EQ(f.load("BUSY", R"({"records": {"1040A ": {"slots": {"3": 8}}}})"), 1);
    EXPECT_NE(busy.str().find("return BUSY is in use by another program"), std::string::npos)
        << busy.str();
    EXPECT_NE(f.lastErr.find("in use"), std::string::npos);
    EXPECT_EQ(f.read("BUSY.T92"), bytes);
  }
}

// A return name that exists but is no file (a directory) cannot be opened, whoever runs.
TEST(BatchOpenTest, AReturnThatIsNoFileIsReportedAsSuch) {
  BatchFixture f;
  std::filesystem::create_directory(f.dir.path() + "/ODD.T92");
  for (int (*command)(const std::string&, std::ostream&, std::ostream&, const std::string&) :
       {&batchCheck, &batchRepair}) {
    std::ostringstream out, err;
    EXPECT_EQ(command("ODD", out, err, f.dir.path()), 1);
    EXPECT_NE(err.str().find("ODD.T92: Is a directory"), std::string::npos) << err.str();
  }
  std::ostringstream out, err;
  EXPECT_EQ(batchDump("ODD", out, err, f.dir.path()), 1);
  EXPECT_NE(err.str().find("ODD.T92: Is a directory"), std::string::npos) << err.str();
  EXPECT_TRUE(std::filesystem::is_directory(f.dir.path() + "/ODD.T92"));
}

TEST(BatchOpenTest, AReturnTheSystemRefusesIsReportedAsSuch) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  BatchFixture f;
  std::ostringstream out;
  ASSERT_EQ(f.load("BUSY", R"({"records": {"1040A ": {"slots": {"3": 7}}}})"), 0);
  std::filesystem::permissions(f.dir.path() + "/BUSY.T92", std::filesystem::perms::none);
  std::ostringstream denied;
  EXPECT_EQ(batchDump("BUSY", out, denied, f.dir.path()), 1);
  EXPECT_NE(denied.str().find("BUSY.T92: Permission denied"), std::string::npos) << denied.str();
  // A dump only reads: a return the user may read but not write can be dumped.
  std::filesystem::permissions(f.dir.path() + "/BUSY.T92", std::filesystem::perms::owner_read);
  EXPECT_NE(f.dump("BUSY").find("\"1040A \""), std::string::npos);
}

}  // namespace
}  // namespace corv
