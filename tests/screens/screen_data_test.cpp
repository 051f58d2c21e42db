// The stored screens against their sources, the screen compiler's checks, and the packed
// text format against the program's decoder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/catalogue_table.h"
#include "screens/screen_source.h"
#include "screens/screen_text.h"
#include "screens/stored_screens.h"

namespace corv {
namespace {

std::string readSource(std::string_view name) {
  std::ifstream in(std::string(CORV_SOURCE_DIR) + "/data/screens/" + std::string(name) + ".scr");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The picture as unpackScreenText gives it: 24 rows of 80 characters, each ended by "\n".
std::string pageOf(const ScreenPicture& picture) {
  std::string page;
  for (const std::string& row : picture) page += row + "\n";
  return page;
}

struct TextRun {
  int row;
  int column;
  std::string text;
};

ScreenPicture pictureOf(const std::vector<TextRun>& runs) {
  ScreenPicture p;
  for (auto& r : p) r = std::string(80, ' ');
  for (const TextRun& r : runs) p[r.row].replace(r.column, r.text.size(), r.text);
  return p;
}

std::string unpack(const std::vector<uint8_t>& packed) {
  return unpackScreenText(packed.data(), packed.size());
}

TEST(StoredScreens, EveryRowDecodesToItsSource) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    const CatalogueRow& row = kCatalogueRows[i];
    SCOPED_TRACE(std::string(row.name));
    Diagnostics faults;
    std::string file = std::string(row.name) + ".scr";
    ScreenSource source = readScreenSource(file, readSource(row.name), faults);
    checkScreenSource(source, row, faults);
    ASSERT_TRUE(faults.empty()) << faults.front();

    const StoredScreen& stored = storedScreen(i);
    ASSERT_GT(stored.definitionSize, 8u);
    const uint8_t* d = stored.definition;
    EXPECT_EQ(d[0], row.fieldCount);
    std::string code(row.recordCode);
    code.resize(6, ' ');
    EXPECT_EQ(std::string(d + 1, d + 7), code);
    EXPECT_EQ(d[7], 0);
    EXPECT_EQ(unpackScreenText(d + 8, stored.definitionSize - 8), pageOf(source.picture));
    EXPECT_EQ(stored.fixedFields, source.fixedFields);

    ASSERT_EQ(source.fields.size(), row.fieldCount);
    if (row.fieldCount > 0) {
      ASSERT_NE(stored.fieldTable, nullptr);
    }
    for (int k = 0; k < row.fieldCount; ++k) {
      const SourceField& want = source.fields[k];
      CurrentField got = decodeDescriptor(stored.fieldTable + 5 * k, k + 1);
      SCOPED_TRACE("field " + std::to_string(k + 1));
      EXPECT_EQ(got.column, want.column);
      EXPECT_EQ(got.row, want.row);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.type, want.type);
      EXPECT_EQ(got.slot, want.slot);
      EXPECT_EQ(got.notify, want.notify);
      EXPECT_EQ(got.input, want.input);
      EXPECT_EQ(got.upper, want.upper || (want.type >= 7 && want.type <= 9));
    }
  }
}

// A row of each kind the checks distinguish: a plain form, a form of a selector group, and
// the taxpayer record with its larger capacities.
constexpr CatalogueRow kPlainRow = {"TEST",           'S',     'A',   "T010", 3, 2,
                                    HandlerId::kNone, nullptr, "test"};
constexpr CatalogueRow kSelectorRow = {"TEST",           'S',     'C',   "T010", 2, 1,
                                       HandlerId::kNone, nullptr, "test"};
constexpr CatalogueRow kTaxpayerRow = {"TEST",           'S',     'A',   "0010", 3, 2,
                                       HandlerId::kNone, nullptr, "test"};

constexpr const char* kHeader = "screen: TEST\nrecord: T010\n";  // lines 1 and 2

// Marker runs: n columns of an input or a display field.
std::string in(int n) {
  return std::string(n, '_');
}
std::string out(int n) {
  return std::string(n, '#');
}

// Fields 1 and 2 (input) on row 3, field 3 (display) on row 4: the body of a sound source,
// lines 3-7.
const std::string kSound = "03|Line 1 " + in(10) + "           Line 2 " + in(10) + "\n" +
                           "04|Line 3 " + out(10) + "\n" +
                           "field 1 slot 1 type 10 width 9 input\n"
                           "field 2 slot 2 type 10 width 9 input\n"
                           "field 3 slot 3 type 10 width 9\n";

// Rows 3 and 4 of kSound, for sources that change only the field table (lines 3 and 4).
const std::string kSoundPicture = kSound.substr(0, kSound.find("field"));

Diagnostics compile(const std::string& text, const CatalogueRow& row) {
  Diagnostics faults;
  compileScreenSource("test.scr", text, row, faults);
  return faults;
}

// Every screen is its form's own: none is a stand-in of numbered "Line n" rows, the
// picture a screen had before its form was authored.
TEST(StoredScreens, NoneIsAStandInForItsForm) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    const CatalogueRow& row = kCatalogueRows[i];
    SCOPED_TRACE(std::string(row.name));
    Diagnostics faults;
    ScreenSource source =
        readScreenSource(std::string(row.name) + ".scr", readSource(row.name), faults);
    int numberedLines = 0;
    for (const std::string& r : source.picture) {
      for (size_t at = r.find("Line "); at != std::string::npos; at = r.find("Line ", at + 1)) {
        size_t dots = r.find_first_not_of("0123456789", at + 5);
        if (dots != std::string::npos && dots > at + 5 && r.compare(dots, 3, " ..") == 0) {
          ++numberedLines;
        }
      }
    }
    EXPECT_LT(numberedLines, 3);
  }
}

TEST(ScreenCompiler, AcceptsSoundSources) {
  EXPECT_TRUE(compile(kHeader + kSound, kPlainRow).empty());
  // Slot 200 and position 500 fit the taxpayer record, not a screen record.
  std::string taxpayer = "screen: TEST\nrecord: 0010\n03|Name " + in(11) + " Slot " + in(10) +
                         "\n04|Line 3 " + out(10) +
                         "\n"
                         "field 1 pos 500 type 0 width 11 input\n"
                         "field 2 slot 200 type 10 width 9 input\n"
                         "field 3 slot 3 type 10 width 9\n";
  EXPECT_TRUE(compile(taxpayer, kTaxpayerRow).empty());
  EXPECT_FALSE(
      compile("screen: TEST\nrecord: T010\n" + taxpayer.substr(taxpayer.find("03|")), kPlainRow)
          .empty());
}

struct BadSource {
  const char* what;
  const CatalogueRow* row;
  std::string text;
  int line;             // where the fault must be reported
  const char* message;  // part of the message
};

TEST(ScreenCompiler, RejectsFaultsWithFileAndLine) {
  const std::string h = kHeader;
  const std::string two = "03|Line 1 " + in(10) + "  Line 2 " + in(10) + "\n";
  const std::string fields12 =
      "field 1 slot 1 type 10 width 9 input\n"
      "field 2 slot 2 type 10 width 9 input\n";
  const std::string field3 = "field 3 slot 3 type 10 width 9\n";
  const std::string nameAndLine2 =
      "03|Name " + in(3) + "  Line 2 " + in(10) + "\n04|Line 3 " + out(10) + "\n";
  const std::string rest = "field 2 slot 2 type 10 width 9 input\n" + field3;
  const BadSource cases[] = {
      {"field count", &kPlainRow, h + two + fields12, 5, "2 fields, but catalogue row TEST has 3"},
      {"input count", &kPlainRow,
       h + "03|Line 1 " + in(10) + "  Line 2 " + in(10) + "  Line 3 " + in(10) + "\n" + fields12 +
           "field 3 slot 3 type 10 width 9 input\n",
       6, "3 input fields, but catalogue row TEST has 2"},
      {"marked below row 22", &kPlainRow,
       h + two + "23|       " + out(10) + "\n" + fields12 + field3, 4,
       "field 3 on row 23 lies outside rows 3-22"},
      {"placed on row 2", &kPlainRow,
       h + two + fields12 + "field 3 slot 3 type 10 width 9 at 10,2\n", 6,
       "field 3 on row 2 lies outside rows 3-22"},
      {"sign column past column 79", &kPlainRow,
       h + two + "04|" + std::string(71, ' ') + out(10) + "\n" + fields12 + field3, 4,
       "field 3 at column 71 runs past column 79 (to column 80)"},
      {"overlapping fields", &kPlainRow,
       h + kSoundPicture.substr(0, kSoundPicture.find("04|")) + fields12 +
           "field 3 slot 3 type 10 width 9 at 12,3\n",
       6, "field 3 overlaps field 1 on row 3"},
      {"field over text", &kPlainRow,
       h + two + fields12 + "field 3 slot 3 type 10 width 9 at 0,3\n", 6,
       "field 3 covers text of row 3 at column 0"},
      {"text past column 79", &kPlainRow, h + kSound + "22|" + std::string(81, 'x') + "\n", 8,
       "text runs past column 79"},
      {"record code", &kPlainRow, "screen: TEST\nrecord: T011\n" + kSound, 2,
       "record code \"T011\", but catalogue row TEST has \"T010\""},
      {"slot outside the record", &kPlainRow,
       h + kSoundPicture + "field 1 slot 1 type 10 width 9 input\n" +
           "field 2 slot 130 type 10 width 9 input\n" + field3,
       6, "slot 130 is outside the 130 slots"},
      {"string position 0", &kPlainRow,
       h + nameAndLine2 + "field 1 pos 0 type 0 width 3 input\n" + rest, 5,
       "string positions start at 1"},
      {"text past the string area", &kPlainRow,
       h + nameAndLine2 + "field 1 pos 767 type 0 width 3 input\n" + rest, 5,
       "positions 767-769 run past the string area"},
      {"text past the taxpayer string area", &kTaxpayerRow,
       "screen: TEST\nrecord: 0010\n" + nameAndLine2 + "field 1 pos 511 type 0 width 3 input\n" +
           rest,
       5, "(positions 1-512)"},
      {"numeric width beyond the picture", &kPlainRow,
       h + "03|Line 1 " + in(13) + "  Line 2 " + in(10) + "\n04|Line 3 " + out(10) + "\n" +
           "field 1 slot 1 type 10 width 12 input\n" + rest,
       5, "width 12 is wider than the picture of type 10 (at most 11)"},
      {"notify code beyond its bits", &kPlainRow,
       h + kSoundPicture + "field 1 slot 1 type 10 width 9 input notify 16\n" + rest, 5,
       "notify code 16 does not fit the descriptor"},
      {"fixed fields beyond the field count", &kPlainRow, h + "fixed: 4\n" + kSound, 3,
       "fixed: 4 is more than the screen's 3 fields"},
      {"picture rows out of order", &kPlainRow,
       h + "05|Line 1 " + in(10) + "\n04|Line 3 " + out(10) + "\n" +
           "field 1 slot 1 type 10 width 9 input\n"
           "field 2 slot 2 type 10 width 9 input at 40,3\n" +
           field3,
       4, "row 4 follows row 5"},
      {"input fields against reading order", &kPlainRow,
       h + "05|Line 1 " + in(10) + "\n06|Line 3 " + out(10) + "\n" +
           "field 1 slot 1 type 10 width 9 input\n"
           "field 2 slot 2 type 10 width 9 input at 40,3\n" +
           field3,
       6, "field 2 comes before field 1 on the screen"},
      {"selector group without the selector", &kSelectorRow,
       h + "03|Line 1 " + in(10) + "  Line 2 " + out(10) + "\n" +
           "field 1 slot 1 type 10 width 9 input\n"
           "field 2 slot 2 type 10 width 9\n",
       4, "field 1 of a screen of selector group C shows the selector"},
      {"text over the selector position", &kSelectorRow,
       h + "03|Selector #\n04|Name " + in(14) + "\n" +
           "field 1 pos 1 type 0 width 1\n"
           "field 2 pos 1 type 0 width 14 input\n",
       6, "field 2 covers string position 1"},
      {"marker shorter than the field", &kPlainRow,
       h + "03|Line 1 " + in(9) + "   Line 2 " + in(10) + "\n04|Line 3 " + out(10) + "\n" +
           fields12 + field3,
       5, "is 9 columns, but a numeric field of width 9 takes 10"},
      {"display marker for an input field", &kPlainRow,
       h + "03|Line 1 " + out(10) + "  Line 2 " + in(10) + "\n04|Line 3 " + out(10) + "\n" +
           fields12 + field3,
       5, "field 1 is marked as a display field"},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.what);
    Diagnostics faults = compile(c.text, *c.row);
    std::string where = "test.scr:" + std::to_string(c.line) + ": ";
    bool found = false;
    for (const std::string& f : faults) {
      found = found || (f.rfind(where, 0) == 0 && f.find(c.message) != std::string::npos);
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(found) << "expected " << where << c.message << "; got:" << all;
  }
}

TEST(ScreenCompiler, MarksCanBeChangedSoTextKeepsUnderscores) {
  std::string text = "screen: TEST\nrecord: T010\nmarks: ~ @\n03|Line_1 " + std::string(10, '~') +
                     "           Line #2 " + std::string(10, '~') + "\n04|Line 3 " +
                     std::string(10, '@') +
                     "\n"
                     "field 1 slot 1 type 10 width 9 input\n"
                     "field 2 slot 2 type 10 width 9 input\n"
                     "field 3 slot 3 type 10 width 9\n";
  Diagnostics faults;
  CompiledScreen s = compileScreenSource("test.scr", text, kPlainRow, faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  std::string page = unpackScreenText(s.definition.data() + 8, s.definition.size() - 8);
  EXPECT_EQ(page.substr(3 * 81, 48),
            "Line_1" + std::string(22, ' ') + "Line #2" + std::string(13, ' '));
  CurrentField second = decodeDescriptor(s.fieldTable.data() + 5, 2);
  EXPECT_EQ(second.column, 36);
  EXPECT_EQ(second.row, 3);
}

// Pictures whose packing depends on the margin rule, on blanks folded into text and on
// dot runs of every length class; each must unpack to itself.
TEST(PackScreenText, UnpacksToThePicture) {
  const std::vector<std::vector<TextRun>> pictures = {
      {},
      {{1, 0, "COMPLETE CALCULATION"}, {3, 0, "x"}},
      {{1, 5, "heading"}, {1, 20, "more"}},
      {{5, 10, "A"}, {6, 10, "B"}, {7, 10, "C"}},
      {{5, 10, "A"}, {5, 40, "B"}, {6, 10, "C"}, {7, 40, "D"}, {8, 0, "E"}},
      {{3, 2, "one two  three   four"}, {4, 1, "a b"}, {5, 0, "z"}},
      {{3, 0, "."},
       {4, 0, ".."},
       {5, 0, std::string(24, '.')},
       {6, 0, std::string(25, '.')},
       {7, 0, std::string(48, '.')},
       {8, 3, "Line 1 " + std::string(49, '.') + " x"}},
      {{22, 0, std::string(80, 'W')}, {21, 79, "y"}, {20, 77, ". ."}},
      {{10, 11, "a"}, {11, 10, "b"}, {12, 12, "c"}, {13, 9, "d"}},
  };
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    ScreenPicture p = pictureOf(pictures[i]);
    EXPECT_EQ(unpack(packScreenText(p)), pageOf(p));
  }
}

TEST(PackScreenText, MarginRuleAndDotCodesSaveCodes) {
  // Row code, column code (which becomes the margin), "A"; then row codes only: 64 bits.
  EXPECT_EQ(packScreenText(pictureOf({{5, 10, "A"}, {6, 10, "B"}, {7, 10, "C"}})).size(), 8u);
  // 48 dots are two codes: row code, two dot codes and the end code (34 bits).
  EXPECT_EQ(packScreenText(pictureOf({{3, 0, std::string(48, '.')}})).size(), 5u);
  // An empty text is the end code alone.
  EXPECT_EQ(packScreenText(pictureOf({})), std::vector<uint8_t>{0xFE});
}

// Builds packed text code by code, independently of the packer.
class Codes {
 public:
  Codes& text(std::string_view s) {
    for (char c : s) put(static_cast<uint8_t>(c), 7);
    return *this;
  }
  Codes& extended(int value) {
    put(value / 4 - 32, 7);
    put(value % 4, 2);
    return *this;
  }
  Codes& row(int r) { return extended(208 + r); }
  Codes& column(int c) { return extended(128 + c); }
  std::string unpacked() {
    put(127, 7);
    return unpackScreenText(bytes_.data(), bytes_.size());
  }

 private:
  void put(int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (count_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
      ++count_;
    }
  }
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

char at(const std::string& page, int column, int row) {
  return page[row * 81 + column];
}

TEST(UnpackScreenText, MarginAndDotCodes) {
  std::string page = Codes().row(5).column(10).text("A").row(6).text("B").unpacked();
  EXPECT_EQ(at(page, 10, 5), 'A');
  EXPECT_EQ(at(page, 10, 6), 'B');

  // A column code that does not follow a row code leaves the margin alone.
  page = Codes().row(5).column(10).text("A").column(40).text("B").row(6).text("C").unpacked();
  EXPECT_EQ(at(page, 40, 5), 'B');
  EXPECT_EQ(at(page, 10, 6), 'C');

  page = Codes().row(3).column(0).extended(232).text("x").extended(255).text("y").unpacked();
  EXPECT_EQ(page.substr(3 * 81, 27), ".x" + std::string(24, '.') + "y");
}

TEST(FieldDescriptor, KnownBytesDecodeAndEncodeAlike) {
  const uint8_t bytes[5] = {0x15, 0x01, 0x0A, 0x08, 0x89};
  CurrentField f = decodeDescriptor(bytes, 1);
  EXPECT_EQ(f.column, 21);
  EXPECT_EQ(f.row, 2);
  EXPECT_EQ(f.notify, 0);
  EXPECT_EQ(f.slot, 10);
  EXPECT_FALSE(f.upper);
  EXPECT_EQ(f.type, ftype::kWhole);
  EXPECT_EQ(f.width, 9);
  EXPECT_TRUE(f.input);

  SourceField s;
  s.column = 21;
  s.row = 2;
  s.slot = 10;
  s.type = 1;
  s.width = 9;
  s.input = true;
  std::array<uint8_t, 5> packed = packField(s);
  EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.end()),
            std::vector<uint8_t>(bytes, bytes + 5));
  s.notify = 15;
  s.upper = true;
  s.type = 31;
  s.slot = 1023;
  s.width = 127;
  CurrentField all = decodeDescriptor(packField(s).data(), 1);
  EXPECT_EQ(all.notify, 15);
  EXPECT_TRUE(all.upper);
  EXPECT_EQ(all.type, 31);
  EXPECT_EQ(all.slot, 1023);
  EXPECT_EQ(all.width, 127);
}

}  // namespace
}  // namespace corv
