#include "print/glyph_tables.h"

#include <cassert>

namespace corv {

extern const uint8_t kFontTable0[];
extern const size_t kFontTable0Size;
extern const uint8_t kFontTable1[];
extern const size_t kFontTable1Size;
extern const uint8_t kFontTable2[];
extern const size_t kFontTable2Size;

std::span<const uint8_t> fontTable(int fontClass) {
  assert(fontClass >= 0 && fontClass < 3);
  switch (fontClass) {
    case 0:
      return {kFontTable0, kFontTable0Size};
    case 1:
      return {kFontTable1, kFontTable1Size};
    default:
      return {kFontTable2, kFontTable2Size};
  }
}

namespace {

int word(std::span<const uint8_t> t, size_t at) {
  return at + 1 < t.size() ? t[at] | (t[at + 1] << 8) : 0;
}

// The offset of a font's record, 0 when the table has no such font.
size_t fontRecord(std::span<const uint8_t> table, int font) {
  for (int f = 0;; ++f) {
    const size_t at = static_cast<size_t>(f) * kFontRecordSize;
    if (at + kFontRecordSize > table.size() || word(table, at) == 0) return 0;
    if (f == font) return at + 1;  // +1 keeps 0 meaning none
  }
}

}  // namespace

bool findFont(std::span<const uint8_t> table, int font, FontMetrics& metrics) {
  const size_t rec = fontRecord(table, font);
  if (rec == 0) return false;
  metrics.baseline = table[rec - 1 + 2];
  metrics.cellWidth = table[rec - 1 + 3];
  metrics.cellHeight = table[rec - 1 + 4];
  return true;
}

bool findGlyph(std::span<const uint8_t> table, int font, int code, Glyph& glyph) {
  if (code < 0 || code > 127) return false;
  const size_t rec = fontRecord(table, font);
  if (rec == 0) return false;
  const size_t chars = static_cast<size_t>(word(table, rec - 1));
  const size_t at = static_cast<size_t>(word(table, chars + 2 * static_cast<size_t>(code)));
  if (at == 0 || at + kGlyphHeaderSize > table.size()) return false;
  glyph.height = table[at];
  glyph.width = table[at + 1];
  glyph.xOffset = static_cast<int8_t>(table[at + 2]);
  glyph.yOffset = static_cast<int8_t>(table[at + 3]);
  glyph.advance = word(table, at + 4) & 0x7FFF;
  glyph.raster = table.subspan(at + kGlyphHeaderSize);
  return true;
}

}  // namespace corv
