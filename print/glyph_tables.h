// The font tables of the graphic Form 1040, generated at build time from the DejaVu fonts
// (tools/fontgen.cpp), one per font class (print/font_roles.h).
//
// A font table is one block of at most 64 KB whose parts refer to each other by 16-bit
// little-endian offsets from its start:
//   font records, 6 bytes each, ended by a record whose first word is 0:
//     offset of the character table (16 bits), baseline, cell width, cell height (dots),
//     downloaded flag (0 in the stored table; the LaserJet keeps its own marks);
//   character table: 128 offsets, one per code, each of a glyph record or 0 for none;
//   glyph record: height, width (dots), horizontal offset (signed: the bitmap's left
//     column lies this many dots left of the pen), vertical offset (signed: its top row
//     lies this many rows above the baseline), advance (16 bits: 1/3600 inch in bits 0-14,
//     bit 15 clear), raster length (the raster's bytes, 255 for 255 or more), and the
//     raster in the packed raster encoding (print/pk_raster.h).
#pragma once

#include <cstdint>
#include <span>

namespace corv {

inline constexpr size_t kFontTableLimit = 65536;
inline constexpr size_t kFontRecordSize = 6;
inline constexpr size_t kGlyphHeaderSize = 7;

// REQUIRES: 0 <= fontClass < 3 (kFontClasses).
std::span<const uint8_t> fontTable(int fontClass);

// A glyph of a font table, its raster pointing into the table.
struct Glyph {
  int height = 0;
  int width = 0;
  int xOffset = 0;
  int yOffset = 0;
  int advance = 0;  // 1/3600 inch
  std::span<const uint8_t> raster;
};

// The glyph of a code of a font; false when the font or the code has none.
bool findGlyph(std::span<const uint8_t> table, int font, int code, Glyph& glyph);

// The font record's fields.
struct FontMetrics {
  int baseline = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};
bool findFont(std::span<const uint8_t> table, int font, FontMetrics& metrics);

}  // namespace corv
