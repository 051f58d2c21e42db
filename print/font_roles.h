// What the printer fonts of the graphic Form 1040 add to the ten fonts of the page drawings
// (print/page_drawing.h: kDrawingFonts gives each font's typeface and em, and
// drawingCharacter the character at each code): the resolutions of the font classes and
// each font's cell height and fixed advance. One set of fonts serves every class; a class
// only changes the resolution the glyphs are rasterised at. The glyph generator (tools/)
// rasterises them; the printer devices draw with the result.
//
// Sizes are given as the em in 1/3600 inch (50 to the point), and an advance is the
// face's own advance at that em, rounded to whole units: the same at every resolution, and
// the same as the page drawings were measured with.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "print/page_drawing.h"

namespace corv {

// A font class: the resolution its glyphs are made for (dots per inch across and down).
struct FontClass {
  std::string_view name;
  int xDpi;
  int yDpi;
};
// 0: LaserJet and DeskJet; 1: Epson FX and ProPrinter; 2: Epson LQ.
inline constexpr std::array<FontClass, 3> kFontClasses{{
    {"300x300", 300, 300},
    {"240x216", 240, 216},
    {"240x180", 240, 180},
}};

// The raster facts of a drawing font.
struct FontRole {
  int cellHeight300;  // cell height of the font record at 300 dots per inch
  int fixedAdvance;   // advance of every glyph in 1/3600 inch, 0: the face's own
};

inline constexpr int kFontCount = kDrawingFontCount;
inline constexpr std::array<FontRole, kFontCount> kFontRoles{{
    {49, 336},  // 0 data lines
    {34, 0},    // 1 body text
    {71, 0},    // 2 form number and year
    {39, 0},    // 3 section headings
    {34, 0},    // 4 small text
    {32, 0},    // 5 line numbers
    {65, 0},    // 6 leader dots and arrows
    {32, 0},    // 7 italic notes
    {90, 0},    // 8 brackets and pointers
    {32, 0},    // 9 bold body text
}};

}  // namespace corv
