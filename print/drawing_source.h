// Page drawing sources: the human-editable form of a stored page drawing
// (data/drawings/NAME.drw), read, checked and compiled into the byte stream of
// page_drawing.h. The drawing compiler (tools/drawc) runs this at build time; the tests
// compile every source again and decode the stored stream back to its runs.
//
// Faults are added to the diagnostics as "FILE:LINE: message"; a source is usable only
// when none were added. The format is described in data/drawings/README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/page_drawing.h"

namespace corv {

using DrawingDiagnostics = std::vector<std::string>;

// A text run: glyph codes of one font from a pen position on a baseline; a blank is a word
// space (a pen move, never a character). Leader dots carry where they end instead.
struct SourceRun {
  int font = 0;
  int x = 0;
  int y = 0;
  std::string codes;
  int leaderEnd = -1;  // leader dots from x to here (codes empty)
  int sourceLine = 0;
};

struct SourceRule {
  int x = 0;  // lower left corner
  int y = 0;
  int width = 0;
  int height = 0;
  int sourceLine = 0;
};

struct DrawingSource {
  std::string file;
  int page = 0;  // 1 or 2
  int endY = -1;
  std::vector<SourceRun> runs;
  std::vector<SourceRule> rules;
};

DrawingSource readDrawingSource(std::string_view file, std::string_view text,
                                DrawingDiagnostics& diagnostics);

// The pen move of a word space in a font.
int wordSpace(int font);

// The runs with leader dots spelled out as dot codes and word spaces.
std::vector<SourceRun> expandLeaders(const std::vector<SourceRun>& runs,
                                     const DrawingAdvances& advances);

// The byte stream: 0xFE, then the runs and rules from the top of the page down (left to
// right on one baseline), each run placed with an absolute x, then the move to the end and
// 0xFF. Vertical moves are split into steps of at most 600 units.
// REQUIRES: source was read without faults.
std::vector<uint8_t> compileDrawing(const DrawingSource& source, const DrawingAdvances& advances);

}  // namespace corv
