#include "print/printer_types.h"

#include <gtest/gtest.h>

#include <set>

namespace corv {
namespace {

TEST(DecodeControlCodesTest, CaretNotation) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"^[E",
       "\x1b"
       "E"},
      {"^[&dD", "\x1b&dD"},
      {"^[(s3B", "\x1b(s3B"},
      {"^M^J", "\r\n"},
      {"^m^j", "\r\n"},  // the letter after the caret in either case
      {"^@", std::string(1, '\0')},
      {"^_", "\x1f"},
      {"^^", "\x1e"},
      {"^?", "\x7f"},
      {"^!", "^"},
      {"^#", " "},
      {"^[ E",
       "\x1b"
       "E"},  // blanks are ignored
      {"  ^[-1  ", "\x1b-1"},
      {"^[\"", "\x1b\""},
      {"ABC", "ABC"},
      {"123456789012345XYZ", "123456789012345"},  // only 15 characters count
  };
  for (const Case& c : cases) {
    std::optional<ControlCode> code = decodeControlCodes(c.text);
    ASSERT_TRUE(code.has_value()) << c.text;
    EXPECT_EQ(code->view(), c.bytes) << c.text;
  }
  // A NUL ends the text, as in the fixed option fields.
  std::optional<ControlCode> padded = decodeControlCodes(std::string_view("^[E\0^", 5));
  ASSERT_TRUE(padded.has_value());
  EXPECT_EQ(padded->view(),
            "\x1b"
            "E");
}

TEST(DecodeControlCodesTest, InvalidTexts) {
  for (const char* text : {"^", "^[^", "^a^", "^$", "^1", "^ ", "x^~", "^`"}) {
    EXPECT_FALSE(decodeControlCodes(text).has_value()) << text;
  }
  // The caret that makes a text invalid may be the 15th character; a 16th does not count.
  EXPECT_FALSE(decodeControlCodes("12345678901234^A").has_value());
}

TEST(PrinterTypesTest, TableRows) {
  auto types = printerTypes();
  EXPECT_EQ(types[0].name, "Generic (no control codes)");
  EXPECT_TRUE(types[0].boldOn.empty());
  EXPECT_EQ(types[13].name, "Star Micronix");
  std::set<std::string_view> names;
  int laserJet = 0, deskJet = 0;
  for (const PrinterType& t : types) {
    names.insert(t.name);
    // Every built-in code is valid caret notation.
    for (std::string_view code : {t.underlineOn, t.underlineOff, t.boldOn, t.boldOff}) {
      EXPECT_TRUE(decodeControlCodes(code).has_value()) << t.name << " " << code;
    }
    laserJet += t.graphicMode == GraphicMode::kLaserJet;
    deskJet += t.graphicMode == GraphicMode::kDeskJet;
  }
  EXPECT_EQ(names.size(), 14u);
  EXPECT_EQ(laserJet, 1);
  EXPECT_EQ(deskJet, 1);
  EXPECT_EQ(decodeControlCodes(types[2].boldOff)->view(), "\x1b\"");  // C.Itoh 1550
  EXPECT_EQ(types[7].graphicMode, GraphicMode::kEpsonLq);
  EXPECT_EQ(types[10].graphicMode, GraphicMode::kEpsonFx);  // IBM ProPrinter
}

}  // namespace
}  // namespace corv
