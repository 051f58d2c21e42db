// screenc: the screen compiler. Reads the screen sources data/screens/NAME.scr, one per
// catalogue row, checks each against its row, and writes the stored screens as C++ arrays
// (the definition bytes and the field table of every row, and storedScreen(row)).
//
//   screenc --output FILE.cpp SOURCE.scr...   compile; FILE.cpp is written only when every
//                                             source is sound
//   screenc --check SOURCE.scr...             check only
//
// Every fault is reported as "FILE:LINE: message" on stderr; any fault makes the exit
// status 1.
//
// THE SOURCE FORMAT
//
// A source is a text file of lines of four kinds; blank lines and lines whose first
// non-blank character is "#" are comments.
//
// Headers, "key: value":
//   screen: AM        the catalogue name of the screen (the file is AM.scr)
//   record: A010      the record code, as in the catalogue (empty for the screens that have
//                     none: "record:" alone)
//   marks: _ #        optional: the input and the display field markers (default "_ #");
//                     a screen whose text needs "_" or "#" picks two other characters
//   fixed: 1          optional: leading fields that navigation never enters (default 0)
//
// Picture rows, "NN|" and then the screen row exactly as it looks, column 0 first:
//   03|SCHEDULE A - Itemized Deductions
//   07|  1  Medical and dental expenses .........................__________
// NN is the screen row: 03 to 22 for the form, or 01 for a heading beside the version
// text (columns 0-67 only). Rows may be left out (they stay blank) but come in order.
// Text is printable ASCII and ends by column 79; leader dots are written as dots. A run of
// input markers ("_") or display markers ("#") is one field's place on the screen: as many
// columns as the field draws, which for a numeric field is its width plus the sign column
// (width 9: ten markers). Markers are not part of the stored text. Two fields need at least
// one blank column between them, or the second is placed with "at".
//
// Field entries, one per field in field-number order:
//   field 2  slot 1   type 10 width 9  input            # line 1 medical expenses
//   field 5  pos 30   type 0  width 11 input upper notify 2
//   field 9  pos 410  type 8  width 1  at 70,12
// Words: "slot N" (numeric types 1 and 10-19: slot index in the record) or "pos N" (all
// other types: 1-based position in the string area); "type N" and "width N" (both
// required); "notify N" (0-15, default 0); "input" for a field that accepts input; "upper"
// to change typed letters to capitals; "at COLUMN,ROW" to place the field explicitly
// instead of by a marker. "#" starts a comment. Fields without "at" take the markers of the
// picture in reading order (row by row, left to right); a marker's kind must agree with
// the entry's "input", and its length with the width.
//
// Field types: 0 text, 1 whole number, 2 date, 3 date or text, 7 check mark, 8 yes/no,
// 9 taxpayer/spouse, 10 whole number, 11-19 number with 1-9 decimals (12: cents); 4-6 and
// 20-31 are text.
//
// The compiler checks: the screen name, record code, field count and input count against
// the catalogue row; fields inside rows 3-22 and columns 0-79 (sign column included); no
// field overlapping another or covering text; input fields listed in reading order (TAB
// wraps and ENTER steps in table order); slots inside the record (130 slots, or 310 for the
// taxpayer record "0010"), string positions from 1 with the whole width inside the string
// area (positions 1-768, or 1-512 for "0010"); numeric widths the display pictures can show
// (at most 11 digits for whole numbers, 12 plus the decimals for decimal numbers); dates 8
// wide, types 7-9 one wide; every value inside its descriptor bits; "fixed" not beyond the
// field count; and on the screens of the selector groups W, C, E, F, 4, S and T a field 1
// that shows the selector (type 0, pos 1, width 1, no input) with no other text field
// covering position 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue_table.h"
#include "screens/screen_source.h"

namespace corv {
namespace {

struct Compiled {
  std::string file;
  CompiledScreen screen;
};

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int rowNamed(std::string_view name) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    if (kCatalogueRows[i].name == name) return i;
  }
  return -1;
}

void writeBytes(std::ostream& out, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 12 == 0 ? "\n    " : " ");
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    out << hex;
  }
  out << "\n";
}

std::string generate(const std::vector<Compiled>& rows) {
  std::ostringstream out;
  out << "// Generated by screenc from data/screens: edit the sources, not this file.\n"
         "#include <cassert>\n"
         "#include <cstdint>\n\n"
         "#include \"core/catalogue_table.h\"\n"
         "#include \"screens/stored_screens.h\"\n\n"
         "namespace corv {\n\nnamespace {\n";
  for (int i = 0; i < kCatalogueSize; ++i) {
    const CompiledScreen& s = rows[i].screen;
    out << "\n// Row " << i << ": " << kCatalogueRows[i].name << "\n";
    out << "constexpr uint8_t kDefinition" << i << "[] = {";
    writeBytes(out, s.definition);
    out << "};\n";
    if (!s.fieldTable.empty()) {
      out << "constexpr uint8_t kFields" << i << "[] = {";
      writeBytes(out, s.fieldTable);
      out << "};\n";
    }
  }
  out << "\nconstexpr StoredScreen kStoredScreens[kCatalogueSize] = {\n";
  for (int i = 0; i < kCatalogueSize; ++i) {
    const CompiledScreen& s = rows[i].screen;
    out << "    {kDefinition" << i << ", sizeof kDefinition" << i << ", "
        << (s.fieldTable.empty() ? std::string("nullptr") : "kFields" + std::to_string(i)) << ", "
        << s.fixedFields << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "const StoredScreen& storedScreen(int row) {\n"
         "  assert(row >= 0 && row < kCatalogueSize);\n"
         "  return kStoredScreens[row];\n"
         "}\n\n}  // namespace corv\n";
  return out.str();
}

bool writeAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

int run(int argc, char** argv) {
  std::string output;
  bool checkOnly = false;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--check") {
      checkOnly = true;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "screenc: unknown option " << a << "\n";
      return 2;
    } else {
      sources.push_back(a);
    }
  }
  if ((output.empty() && !checkOnly) || sources.empty()) {
    std::cerr << "usage: screenc --output FILE.cpp SOURCE.scr...\n"
                 "       screenc --check SOURCE.scr...\n";
    return 2;
  }

  Diagnostics diagnostics;
  std::vector<Compiled> rows(kCatalogueSize);
  for (const std::string& path : sources) {
    std::string name = std::filesystem::path(path).stem().string();
    int row = rowNamed(name);
    if (row < 0) {
      diagnostics.push_back(path + ":1: no catalogue row is named \"" + name + "\"");
      continue;
    }
    if (!rows[row].file.empty()) {
      diagnostics.push_back(path + ":1: a second source for row " + name + " (the first is " +
                            rows[row].file + ")");
      continue;
    }
    std::string text;
    if (!readFile(path, text)) {
      diagnostics.push_back(path + ":1: cannot be read");
      continue;
    }
    rows[row].file = path;
    rows[row].screen = compileScreenSource(path, text, kCatalogueRows[row], diagnostics);
  }
  std::filesystem::path folder = std::filesystem::path(sources.front()).parent_path();
  for (int i = 0; i < kCatalogueSize; ++i) {
    if (rows[i].file.empty()) {
      std::string expected = (folder / (std::string(kCatalogueRows[i].name) + ".scr")).string();
      diagnostics.push_back(expected + ":1: missing: catalogue row " + std::to_string(i) + " (" +
                            std::string(kCatalogueRows[i].name) + ") has no source");
    }
  }
  for (const std::string& d : diagnostics) std::cerr << d << "\n";
  if (!diagnostics.empty()) {
    std::cerr << "screenc: " << diagnostics.size() << " fault(s); nothing written\n";
    return 1;
  }
  if (checkOnly) return 0;
  if (!writeAtomically(output, generate(rows))) {
    std::cerr << "screenc: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace corv

int main(int argc, char** argv) {
  return corv::run(argc, argv);
}
