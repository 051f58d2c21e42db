#include "print/pk_raster.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "print/font_roles.h"
#include "print/glyph_tables.h"

namespace corv {
namespace {

std::vector<uint8_t> nybbles(std::initializer_list<int> ns) {
  std::vector<uint8_t> bytes;
  bool half = false;
  for (int n : ns) {
    if (!half) {
      bytes.push_back(static_cast<uint8_t>(n << 4));
    } else {
      bytes.back() |= static_cast<uint8_t>(n);
    }
    half = !half;
  }
  return bytes;
}

// Every form of a packed number, at the edges between the forms. With dyn_f 8 the
// one-nybble form holds 1-8, the two-nybble form 9-88, and the long form from 89 on:
// L - 1 zeros and then the L nybbles of v, the number being v - 15 * dyn_f + 193.
TEST(PackedNumber, EveryNybbleForm) {
  struct Case {
    int dynF;
    std::vector<uint8_t> bytes;
    long number;
    long repeat;
    int nybblesRead;
  };
  const Case cases[] = {
      {8, nybbles({1}), 1, 0, 1},
      {8, nybbles({8}), 8, 0, 1},
      {8, nybbles({9, 0}), 9, 0, 2},
      {8, nybbles({13, 15}), 88, 0, 2},
      {8, nybbles({0, 1, 0}), 89, 0, 3},
      {8, nybbles({0, 15, 15}), 328, 0, 3},
      // Three nybbles of v take two zeros first: the PK format's "j + 1 more".
      {8, nybbles({0, 0, 1, 0, 0}), 329, 0, 5},
      {0, nybbles({1, 0}), 1, 0, 2},  // dyn_f 0: no one-nybble form
      {0, nybbles({2, 0}), 17, 0, 2},
      {13, nybbles({13}), 13, 0, 1},  // dyn_f 13: no two-nybble form
      {13, nybbles({0, 1, 0}), 14, 0, 3},
      {8, nybbles({14, 3}), -1, 3, 2},
      {8, nybbles({14, 0, 1, 0}), -1, 89, 4},
      {8, nybbles({15}), -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dyn_f " + std::to_string(c.dynF) + " number " + std::to_string(c.number));
    NybbleReader in(c.bytes);
    long repeat = 0;
    EXPECT_EQ(readPackedNumber(in, c.dynF, &repeat), c.number);
    EXPECT_EQ(repeat, c.repeat);
    EXPECT_FALSE(in.overrun());
    // The reader stopped exactly after the number's nybbles.
    NybbleReader count(c.bytes);
    for (int k = 0; k < c.nybblesRead; ++k) count.next();
    EXPECT_EQ(in.next(), count.next());
    EXPECT_EQ(in.overrun(), count.overrun());
  }
}

std::vector<bool> picture(const std::vector<std::string>& rows) {
  std::vector<bool> dots;
  for (const std::string& r : rows)
    for (char c : r) dots.push_back(c == '*');
  return dots;
}

std::vector<std::string> decoded(std::span<const uint8_t> raster, int width, int height) {
  std::vector<uint8_t> rows;
  if (!decodePackedRaster(raster, width, height, rows)) return {"damaged"};
  std::vector<std::string> out;
  const int bpr = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    std::string s;
    for (int c = 0; c < width; ++c) s += (rows[r * bpr + c / 8] >> (7 - c % 8)) & 1 ? '*' : '.';
    out.push_back(s);
  }
  return out;
}

// Hand-made rasters: a repeat count at the start of a row, and one that follows a run
// coming from the row above (it must not repeat that row).
TEST(PackedRaster, DecodesRunsAcrossRowsAndRepeatCounts) {
  // Runs white 1, black 2, white 1 (the row twice: 15 first), black 4; dyn_f 4.
  EXPECT_EQ(decoded(std::vector<uint8_t>{0x40, 0xF1, 0x21, 0x40}, 4, 3),
            (std::vector<std::string>{".**.", ".**.", "****"}));
  // Runs white 2, black 2 (from row 0 into row 1), repeat 1, white 5; dyn_f 5.
  EXPECT_EQ(decoded(std::vector<uint8_t>{0x50, 0x22, 0xF5}, 3, 4),
            (std::vector<std::string>{"..*", "*..", "*..", "..."}));
  // The first run black (bit 3), one run of the long form: 0 1 0 is 89 at dyn_f 8.
  EXPECT_EQ(decoded(std::vector<uint8_t>{0x88, 0x01, 0x00}, 89, 1),
            (std::vector<std::string>{std::string(89, '*')}));
  // Plain bits, rows running on without filler.
  EXPECT_EQ(decoded(std::vector<uint8_t>{0xE0, 0b10011010, 0b10000000}, 3, 3),
            (std::vector<std::string>{"*..", "**.", "*.*"}));
}

TEST(PackedRaster, RefusesARasterThatDoesNotFillTheBitmap) {
  EXPECT_EQ(decoded(std::vector<uint8_t>{0x40, 0x21}, 4, 3)[0], "damaged");        // too short
  EXPECT_EQ(decoded(std::vector<uint8_t>{0x40, 0xD0, 0xD0}, 4, 3)[0], "damaged");  // too long
  EXPECT_EQ(decoded(std::vector<uint8_t>{0xE0}, 3, 3)[0], "damaged");
  EXPECT_EQ(decoded(std::vector<uint8_t>{}, 3, 3)[0], "damaged");
}

// The encoder gives back every picture, picks runs for smooth shapes and plain bits for
// noise, and uses the long form for long runs.
TEST(PackedRaster, EncodesTheShortestRasterThatDecodesToThePicture) {
  std::mt19937 random(1992);
  for (int trial = 0; trial < 400; ++trial) {
    const int width = 1 + static_cast<int>(random() % 70),
              height = 1 + static_cast<int>(random() % 70);
    const int density = static_cast<int>(random() % 101);
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
      if (r > 0 && random() % 3 == 0) {
        rows.push_back(rows.back());  // repeated rows
        continue;
      }
      std::string row;
      for (int c = 0; c < width; ++c) row += static_cast<int>(random() % 100) < density ? '*' : '.';
      rows.push_back(row);
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::vector<uint8_t> raster = encodePackedRaster(width, height, picture(rows));
    ASSERT_EQ(decoded(raster, width, height), rows);
    EXPECT_LE(raster.size(), 1 + (static_cast<size_t>(width * height) + 7) / 8);
  }
  const std::vector<std::string> block(60, std::string(60, '*'));
  const std::vector<uint8_t> solid = encodePackedRaster(60, 60, picture(block));
  EXPECT_LT(rasterDynF(solid), kPlainBits);
  EXPECT_LE(solid.size(), 4u);  // one run of 3600 dots
  EXPECT_EQ(decoded(solid, 60, 60), block);

  const std::vector<std::string> checker = {"*.*.*.*.", ".*.*.*.*", "*.*.*.*.", ".*.*.*.*"};
  EXPECT_EQ(rasterDynF(encodePackedRaster(8, 4, picture(checker))), kPlainBits);
}

// Every glyph of every generated font table decodes, and the fonts hold what the page
// drawings and the data lines use.
TEST(FontTables, EveryGlyphDecodesAndEveryRoleHasItsCharacters) {
  for (int cls = 0; cls < 3; ++cls) {
    const std::span<const uint8_t> table = fontTable(cls);
    EXPECT_LE(table.size(), kFontTableLimit);
    for (int f = 0; f < kFontCount; ++f) {
      FontMetrics metrics;
      ASSERT_TRUE(findFont(table, f, metrics));
      int glyphs = 0;
      for (int code = 0; code < 128; ++code) {
        Glyph g;
        const bool has = findGlyph(table, f, code, g);
        EXPECT_EQ(has, drawingCharacter(f, code) != 0) << f << " " << code;
        if (!has) continue;
        ++glyphs;
        std::vector<uint8_t> rows;
        EXPECT_TRUE(decodePackedRaster(g.raster, g.width, g.height, rows)) << f << " " << code;
        EXPECT_GT(g.advance, 0);
      }
      EXPECT_GT(glyphs, 0);
    }
    Glyph g;
    ASSERT_TRUE(findGlyph(table, 0, 'A', g));
    EXPECT_EQ(g.advance, 336);
    EXPECT_FALSE(findGlyph(table, 10, 'A', g));
    EXPECT_FALSE(findGlyph(table, 1, ' ', g));
  }
  // The fi ligature in the body text is wider than a lone 'f' and narrower than "f" "i".
  Glyph fi, f, i;
  ASSERT_TRUE(findGlyph(fontTable(0), 1, 12, fi));
  ASSERT_TRUE(findGlyph(fontTable(0), 1, 'f', f));
  ASSERT_TRUE(findGlyph(fontTable(0), 1, 'i', i));
  EXPECT_GT(fi.advance, f.advance);
  EXPECT_LE(fi.advance, f.advance + i.advance);
}

}  // namespace
}  // namespace corv
