// The ten fonts of the graphic Form 1040 and what each holds: the typeface it is drawn
// from, its size, and the character at each code. One set of roles serves every font
// class; a class only changes the resolution the glyphs are rasterised at. The glyph
// generator (tools/) rasterises these rows; the printer devices draw with the result.
//
// Character codes are indexes into a font, not ASCII: the body text font holds the fi and
// fl ligatures at codes 12 and 13, and every text font an em dash at '|' and an en dash at
// '{'. Word spaces are pen moves, so no font has a glyph for code 32.
//
// Sizes are given as the em in 1/3600 inch (50 to the point), and an advance is the
// face's own advance at that em, rounded to whole units: the same at every resolution, and
// the same as the page drawings were measured with.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

// Which characters a font holds.
enum class Charset : uint8_t {
  kData,      // '!' to '~'
  kBodyText,  // '!' to '~', with the ligatures and dashes
  kText,      // '!' to '~', with the dashes
  kFigures,   // '0', '1', '2', '4', '9'
  kMarks,     // 's' leader dot, 't' right arrow, 'T' down arrow, 'b' square
  kBrackets,  // '8' to '>': braces, brackets and pointers
};

struct FontRole {
  std::string_view role;
  std::string_view face;  // file name in the DejaVu folder
  int emUnits;            // the em in 1/3600 inch
  int cellHeight300;      // cell height of the font record at 300 dots per inch
  int fixedAdvance;       // advance of every glyph in 1/3600 inch, 0: the face's own
  Charset charset;
};

inline constexpr int kFontCount = 10;
inline constexpr std::array<FontRole, kFontCount> kFontRoles{{
    {"data lines", "DejaVuSansMono.ttf", 558, 49, 336, Charset::kData},
    {"body text", "DejaVuSans.ttf", 350, 34, 0, Charset::kBodyText},
    {"form number and year", "DejaVuSans-Bold.ttf", 730, 71, 0, Charset::kFigures},
    {"section headings", "DejaVuSans-Bold.ttf", 400, 39, 0, Charset::kText},
    {"small text", "DejaVuSans.ttf", 320, 34, 0, Charset::kText},
    {"line numbers", "DejaVuSans-Bold.ttf", 330, 32, 0, Charset::kText},
    {"leader dots and arrows", "DejaVuSans.ttf", 400, 65, 0, Charset::kMarks},
    {"italic notes", "DejaVuSerif-Italic.ttf", 330, 32, 0, Charset::kText},
    {"brackets and pointers", "DejaVuSans.ttf", 930, 90, 0, Charset::kBrackets},
    {"bold body text", "DejaVuSans-Bold.ttf", 330, 32, 0, Charset::kText},
}};

// The Unicode character drawn at a code of a font with the charset; 0 when the font has
// none there.
constexpr char32_t glyphCharacter(Charset charset, int code) {
  switch (charset) {
    case Charset::kData:
      return (code >= 33 && code <= 126) ? static_cast<char32_t>(code) : 0;
    case Charset::kBodyText:
      if (code == 12) return U'\uFB01';  // fi
      if (code == 13) return U'\uFB02';  // fl
      [[fallthrough]];
    case Charset::kText:
      if (code == '|') return U'\u2014';
      if (code == '{') return U'\u2013';
      return (code >= 33 && code <= 126) ? static_cast<char32_t>(code) : 0;
    case Charset::kFigures:
      return (code == '0' || code == '1' || code == '2' || code == '4' || code == '9')
                 ? static_cast<char32_t>(code)
                 : 0;
    case Charset::kMarks:
      if (code == 's') return U'.';
      if (code == 't') return U'\u25B6';  // right-pointing triangle
      if (code == 'T') return U'\u25BC';  // down-pointing triangle
      if (code == 'b') return U'\u25A0';  // black square
      return 0;
    case Charset::kBrackets:
      if (code == '8') return U'{';
      if (code == '9') return U'}';
      if (code == ':') return U'[';
      if (code == ';') return U']';
      if (code == '<') return U'\u25C0';  // left-pointing triangle
      if (code == '=') return U'(';
      if (code == '>') return U'\u25B6';  // right-pointing triangle
      return 0;
  }
  return 0;
}

}  // namespace corv
