// Layout sources: the human-editable form of a print layout (data/layouts/NAME.lay), read,
// checked and compiled into the layout code of layout_code.h. The layout compiler
// (tools/layoutc) runs this at build time; the tests use it to compare every stored layout
// with its source and to check that interpreting a layout gives back its text.
//
// Reading never stops at the first fault: each fault is added to the diagnostics as
// "FILE:LINE: message", and a source is usable only when none were added. The format is
// described in data/layouts/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

using Diagnostics = std::vector<std::string>;

// A variable placed on a line: where, how wide, and what it prints.
struct LayoutField {
  int column = 0;
  int width = 0;
  char letter = 0;        // lower case: text, upper case: amount
  int offset = 0;         // text offset (from 0) or slot index
  bool showZero = false;  // '@': the amount prints even when it is 0
  bool unmarked = false;  // '^': the text is copied without the data mark
  std::string picture;    // amounts: the picture they are formatted with
};

struct LayoutSourceLine {
  int sourceLine = 0;
  int section = 0;
  std::string text;  // as printed in normal mode with empty variables: fields blanked,
                     // trailing blanks removed
  std::vector<LayoutField> fields;  // left to right
};

struct LayoutSource {
  std::string file;  // as named in diagnostics
  std::string name;  // the file name without its folder and extension
  char textMark = '_';
  char amountMark = '#';
  int expectedLines = -1;  // "lines:", -1 when not given
  int sectionCount = 1;
  std::vector<LayoutSourceLine> lines;
};

LayoutSource readLayoutSource(std::string_view file, std::string_view text,
                              Diagnostics& diagnostics);

// The stored layout: the lines' codes, the end marker, the section table and its 0 word.
// Every amount that starts a section, or needs another picture than the one before it in
// its section, gets its picture code first, so a section never depends on another one
// having been printed before it.
// REQUIRES: source was read without faults.
std::vector<uint8_t> compileLayout(const LayoutSource& source, Diagnostics& diagnostics);

// readLayoutSource and compileLayout; the result is meaningful only when no diagnostics
// were added.
std::vector<uint8_t> compileLayoutSource(std::string_view file, std::string_view text,
                                         Diagnostics& diagnostics);

}  // namespace corv
