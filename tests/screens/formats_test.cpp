#include "screens/formats.h"

#include <gtest/gtest.h>

#include <climits>

namespace corv {
namespace {

struct PictureCase {
  const char* picture;
  int64_t amount;
  const char* text;
  bool overflow;
};

TEST(FormatPicture, PictureCharacters) {
  const PictureCase cases[] = {
      // Whole amounts: digits, commas that vanish with the digits, the trailing sign column.
      {"###,###,##0-", -1234, "      1,234-", false},
      {"###,###,##0-", 0, "          0 ", false},
      {"###,###,##0-", 999999999, "999,999,999 ", false},
      {"###,###,##0-", 1234567890, "234,567,890 ", true},
      {"###,###,###,##0-", INT32_MIN, "  2,147,483,648-", false},
      {"#,###,##0-", 5, "        5 ", false},
      {"#,###,##0-", 1234567, "1,234,567 ", false},
      {"#,###", 1000, "1,000", false},
      {"#,###", 100, "  100", false},
      // "0" always prints a digit; other characters are copied.
      {"00/00/00", 123192, "12/31/92", false},
      {"00/00/00", 10293, "01/02/93", false},
      {"00/00/00", 0, "00/00/00", false},
      {"##0 DOLLARS", 12, " 12 DOLLARS", false},
      // Floating dollar sign.
      {"$###,##0", 1234, "  $1,234", false},
      {"$###,##0", 5, "      $5", false},
      {"$#,##0.00-", 5, "    $0.05 ", false},
      {"$#,##0.00-", -123456, "$1,234.56-", false},
      {"$##0", 12345, "$345", true},
      // A sign before the digits floats right to the first digit.
      {"-###,##0", -1234, "  -1,234", false},
      {"-###,##0", 1234, "   1,234", false},
      {"-###0", -12, "  -12", false},
      // Parentheses: ")" and ">" print ")" and an opening "(" before the first character.
      {" ###,###.)", -1234, "  (1,234.)", false},
      {" ###,###.)", 1234, "   1,234. ", false},
      {"##,###,##0.>", -123, "      (123.)", false},
      {"##,###,##0.>", 567, "       567. ", false},
      {"##0>", -5, " (5)", false},
      // No room for the "(": it is left out rather than overwriting a digit.
      {"##0)", -123, "123)", false},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " with " + std::to_string(c.amount));
    PictureText r = formatPicture(c.picture, c.amount);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.overflow, c.overflow);
  }
}

struct ParseCase {
  const char* text;
  int decimals;
  Amount value;
  std::string_view error;
};

TEST(ParseAmount, NumbersRoundingAndMalformedText) {
  const ParseCase cases[] = {
      {"1,234", 0, 1234, {}},
      {"1,2,3", 0, 123, {}},
      {"  7  ", 0, 7, {}},
      {"-5", 0, -5, {}},
      {"5-", 0, -5, {}},
      {"", 0, 0, {}},
      {"999999999", 0, 999999999, {}},
      // Scaling to the field's decimals, and rounding the first extra decimal half away
      // from zero.
      {"10", 2, 1000, {}},
      {"10.5", 2, 1050, {}},
      {"12.345", 2, 1235, {}},
      {"12.344", 2, 1234, {}},
      {"12.5", 0, 13, {}},
      {"-12.5", 0, -13, {}},
      {"12.5-", 0, -13, {}},
      {"12.49", 0, 12, {}},
      {".5", 0, 1, {}},
      // Malformed.
      {"-5-", 0, 0, kInvalidNumericValue},
      {"1234567890", 0, 0, kInvalidNumericValue},
      {"12a", 0, 0, kInvalidNumericValue},
      {"1.2.3", 2, 0, kInvalidNumericValue},
      {"- 5", 0, 0, kInvalidNumericValue},
      {"5 -", 0, 0, kInvalidNumericValue},
      {"1234567890123456789012345", 2, 0, kInvalidNumericValue},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with " + std::to_string(c.decimals));
    ParsedAmount r = parseAmount(c.text, c.decimals);
    EXPECT_EQ(r.error, c.error);
    if (r.ok()) {
      EXPECT_EQ(r.value, c.value);
    }
  }
}

TEST(ParseAmount, ScaledAmountsBeyond32BitsAreTooLong) {
  const ParseCase cases[] = {
      // 9 digits scaled to cents pass 32 bits: never wrapped into a small amount.
      {"42949673", 2, 0, kNumberTooLong},
      {"999999999", 2, 0, kNumberTooLong},
      {"21474836", 2, 2147483600, {}},
      {"21474837", 2, 0, kNumberTooLong},
      {"21474836.4", 2, 2147483640, {}},
      {"21474836.5", 2, 0, kNumberTooLong},
      {"-21474836.4", 2, -2147483640, {}},
      {"21474836.5-", 2, 0, kNumberTooLong},
      // Ten digits stay malformed, whatever their scale.
      {"21474836.47", 2, 0, kInvalidNumericValue},
      {"9.99999999", 9, 0, kNumberTooLong},
      // Rounding may carry into a tenth digit that still fits.
      {"999999999.5", 0, 1000000000, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with " + std::to_string(c.decimals));
    ParsedAmount r = parseAmount(c.text, c.decimals);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.value, c.value);
  }
}

struct DateCase {
  const char* input;
  bool textAllowed;
  bool valid;
  const char* output;  // nullptr: accepted as typed, output untouched
};

TEST(CheckDate, DatesAndTextEntries) {
  const DateCase cases[] = {
      {"123192", false, true, "12/31/92"},
      {"1/2/93", false, true, "01/02/93"},
      {" 1 / 2 / 93 ", false, true, "01/02/93"},
      {"2/29/92", false, true, "02/29/92"},
      {"2/29/00", false, true, "02/29/00"},
      {"2/29/93", false, false, nullptr},
      {"2/28/93", false, true, "02/28/93"},
      {"4/30/92", false, true, "04/30/92"},
      {"4/31/92", false, false, nullptr},
      {"1/32/92", false, false, nullptr},
      {"13/01/92", false, false, nullptr},
      {"0/10/92", false, false, nullptr},
      {"1/0/92", false, false, nullptr},
      {"1/2/-3", false, false, nullptr},
      // Only the first 8 non-blank characters are read.
      {"12/31/1992", false, true, "12/31/19"},
      // A part left out is no date, not a zero.
      {"12/31/", false, false, nullptr},
      {"12//92", false, false, nullptr},
      {"/31/92", false, false, nullptr},
      {"12/31", false, false, nullptr},
      {"1/2/3/4", false, false, nullptr},
      // Digits alone must fit MMDDYY.
      {"1123192", false, false, nullptr},
      {"-123192", false, false, nullptr},
      {"1992", false, false, nullptr},
      {"VARIOUS", false, false, nullptr},
      {"N/A", false, false, nullptr},
      // Date-or-text fields keep text and numbers that cannot be dates as typed.
      {"VARIOUS", true, true, nullptr},
      {"1992", true, true, nullptr},
      {"1123192", true, true, nullptr},
      {"N/A", true, true, nullptr},
      {"-", true, true, nullptr},
      {"123192", true, true, "12/31/92"},
      {"12319", true, true, "01/23/19"},
      {"2/29/92", true, true, "02/29/92"},
      // ... but what is typed as a date must be one.
      {"13/01/92", true, false, nullptr},
      {"2/30/92", true, false, nullptr},
      {"12/31/", true, false, nullptr},
      {"12/31", true, false, nullptr},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.input + (c.textAllowed ? "\" date or text" : "\" date"));
    std::string output = "as typed";
    EXPECT_EQ(checkDate(output, c.input, c.textAllowed), c.valid);
    EXPECT_EQ(output, c.output ? c.output : "as typed");
  }
}

CurrentField numericField(int type, int width, int slot = 3) {
  CurrentField f;
  f.type = type;
  f.width = width;
  f.slot = slot;
  f.numeric = isNumericType(type);
  f.input = true;
  return f;
}

TEST(FieldPicture, LastCharactersOfTheTypePicture) {
  struct Case {
    int type, width;
    const char* picture;
  } cases[] = {
      {ftype::kWhole, 9, "#,###,##0-"},
      {ftype::kWhole10, 11, "###,###,##0-"},
      // A piece that would start with a comma starts with a digit place instead.
      {ftype::kWhole, 8, "####,##0-"},
      {ftype::kCents, 10, "###,###.00-"},
      {ftype::kCents, 14, "###,###,###.00-"},
      {11, 6, "####.0-"},
      {19, 11, "#.000000000-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " width " + std::to_string(c.width));
    EXPECT_EQ(fieldPicture(numericField(c.type, c.width)), c.picture);
  }
}

TEST(FormatField, NumericFieldsFromTheirSlot) {
  FormRecord record(10, 40, false);
  struct Case {
    int type, width;
    Amount value;
    bool showZero;
    const char* text;
    bool overflow;
  } cases[] = {
      {ftype::kWhole, 9, 5, false, "        5 ", false},
      {ftype::kWhole, 9, 1234567, false, "1,234,567 ", false},
      {ftype::kWhole, 9, -1234567, false, "1,234,567-", false},
      {ftype::kWhole, 9, 0, false, "          ", false},
      {ftype::kWhole, 9, 0, true, "        0 ", false},
      {ftype::kWhole, 8, 1234567, true, "1234,567 ", false},
      {ftype::kWhole, 5, 123456, true, "3,456 ", true},
      {ftype::kCents, 10, 1050, true, "     10.50 ", false},
      {ftype::kCents, 10, -5, true, "       .05-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " value " + std::to_string(c.value));
    CurrentField f = numericField(c.type, c.width);
    record.slots[f.slot] = c.value;
    PictureText r = formatField(f, record, c.showZero);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.overflow, c.overflow);
  }
}

TEST(FormatField, TextFieldsShowOnlyPrintableCharacters) {
  FormRecord record(10, 40, false);
  record.setText(5,
                 "AB\x01"
                 "C\xB3",
                 5);
  CurrentField f;
  f.type = ftype::kText;
  f.slot = 5;
  f.width = 6;
  EXPECT_EQ(formatField(f, record, false).text, "AB C  ");
}

TEST(StringArea, FetchAndStoreStayInsideTheArea) {
  FormRecord record(10, 12, false);  // positions 1-11, then the closing NUL
  storeText(record, 9, 5, "WXYZQ");
  EXPECT_EQ(fetchText(record, 9, 5), "WXY  ");
  EXPECT_EQ(record.strings.back(), '\0');
  storeText(record, 1, 4, "AB");
  EXPECT_EQ(fetchText(record, 1, 5), "AB   ");
  EXPECT_EQ(fetchText(record, 0, 2), " A");
}

}  // namespace
}  // namespace corv
