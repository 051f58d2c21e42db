// fontgen: rasterises the ten font roles (print/font_roles.h) for each font class with
// FreeType and writes the font tables (print/glyph_tables.h) as C++ arrays.
//
//   fontgen --fonts DIR --output FILE.cpp
//
// Each glyph's raster gets the packed raster encoding with the dyn_f that makes it
// shortest. A table that would not fit its 64 KB block, a glyph too large for its one-byte
// fields, or a character missing from its face stops the build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "print/font_roles.h"
#include "print/glyph_tables.h"
#include "print/pk_raster.h"

namespace {

using corv::FontClass;
using corv::FontRole;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

void putWord(std::vector<uint8_t>& t, size_t at, size_t value) {
  t[at] = static_cast<uint8_t>(value & 0xFF);
  t[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> buildTable(FT_Library lib, const std::string& dir, const FontClass& cls) {
  std::vector<uint8_t> t((corv::kFontCount + 1) * corv::kFontRecordSize, 0);
  for (int f = 0; f < corv::kFontCount; ++f) {
    const FontRole& role = corv::kFontRoles[f];
    const corv::DrawingFont& font = corv::kDrawingFonts[f];
    const std::string path = dir + "/" + std::string(font.face);
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) fail("can't open " + path);
    // 50 units to the point, in 26.6 points.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(font.emUnits * 64 / 50),
                         static_cast<FT_UInt>(cls.xDpi), static_cast<FT_UInt>(cls.yDpi)))
      fail("can't size " + path);
    const long unitsPerEm = face->units_per_EM;

    const size_t chars = t.size();
    t.resize(chars + 2 * 128, 0);
    const size_t rec = static_cast<size_t>(f) * corv::kFontRecordSize;
    putWord(t, rec, chars);
    const int cellHeight = static_cast<int>(std::lround(role.cellHeight300 * cls.yDpi / 300.0));
    const int baseline = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    int cellWidth = 0;

    for (int code = 0; code < 128; ++code) {
      const char32_t ch = corv::drawingCharacter(f, code);
      if (ch == 0) continue;
      const FT_UInt index = FT_Get_Char_Index(face, ch);
      if (index == 0) fail(path + " has no U+" + std::to_string(static_cast<unsigned>(ch)));
      if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE)) fail("can't measure a glyph of " + path);
      const long advance =
          role.fixedAdvance != 0
              ? role.fixedAdvance
              : (face->glyph->metrics.horiAdvance * font.emUnits + unitsPerEm / 2) / unitsPerEm;
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        fail("can't render a glyph of " + path);
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      const int width = static_cast<int>(bm.width), height = static_cast<int>(bm.rows);
      const int xOffset = -g->bitmap_left, yOffset = g->bitmap_top;
      if (width > 255 || height > 255 || xOffset < -128 || xOffset > 127 || yOffset < -128 ||
          yOffset > 127 || advance > 0x7FFF)
        fail("a glyph of " + path + " does not fit its record");
      cellWidth = std::max(cellWidth, static_cast<int>(advance * cls.xDpi / 3600));

      std::vector<bool> dots(static_cast<size_t>(width) * static_cast<size_t>(height));
      for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
          dots[static_cast<size_t>(r * width + c)] =
              (bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1;
      const std::vector<uint8_t> raster = corv::encodePackedRaster(width, height, dots);

      const size_t at = t.size();
      putWord(t, chars + 2 * static_cast<size_t>(code), at);
      t.push_back(static_cast<uint8_t>(height));
      t.push_back(static_cast<uint8_t>(width));
      t.push_back(static_cast<uint8_t>(static_cast<int8_t>(xOffset)));
      t.push_back(static_cast<uint8_t>(static_cast<int8_t>(yOffset)));
      t.push_back(static_cast<uint8_t>(advance & 0xFF));
      t.push_back(static_cast<uint8_t>(advance >> 8));
      t.push_back(static_cast<uint8_t>(std::min<size_t>(raster.size(), 255)));
      t.insert(t.end(), raster.begin(), raster.end());
    }
    t[rec + 2] = static_cast<uint8_t>(baseline);
    t[rec + 3] = static_cast<uint8_t>(std::min(cellWidth, 255));
    t[rec + 4] = static_cast<uint8_t>(cellHeight);
    t[rec + 5] = 0;
    FT_Done_Face(face);
    if (t.size() > corv::kFontTableLimit)
      fail("the " + std::string(cls.name) + " font table passes 64 KB at font " +
           std::to_string(f) + " (" + std::to_string(t.size()) + " bytes)");
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--fonts") dir = argv[i + 1];
    if (a == "--output") output = argv[i + 1];
  }
  if (dir.empty() || output.empty()) fail("usage: fontgen --fonts DIR --output FILE.cpp");
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) fail("FreeType does not start");

  std::string out = "// Generated by fontgen from the DejaVu fonts. Do not edit.\n";
  out += "#include <cstddef>\n#include <cstdint>\n\nnamespace corv {\n";
  for (size_t k = 0; k < corv::kFontClasses.size(); ++k) {
    const std::vector<uint8_t> t = buildTable(lib, dir, corv::kFontClasses[k]);
    std::fprintf(stderr, "fontgen: %s font table %zu bytes\n",
                 std::string(corv::kFontClasses[k].name).c_str(), t.size());
    const std::string name = "kFontTable" + std::to_string(k);
    out += "extern const uint8_t " + name + "[];\nextern const size_t " + name + "Size;\n";
    out += "const uint8_t " + name + "[] = {";
    for (size_t i = 0; i < t.size(); ++i) {
      if (i % 24 == 0) out += "\n";
      out += std::to_string(t[i]) + ",";
    }
    out += "\n};\nconst size_t " + name + "Size = " + std::to_string(t.size()) + ";\n";
  }
  out += "}  // namespace corv\n";
  FT_Done_FreeType(lib);
  std::ofstream file(output, std::ios::binary);
  file << out;
  if (!file) fail("can't write " + output);
  return 0;
}
