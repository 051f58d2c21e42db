// A picture of what the program sends a LaserJet or DeskJet printer: interprets the PCL
// subset the graphic Form 1040 uses (reset, cursor moves, soft fonts and their characters,
// transparent data, filled rectangles, raster rows, carriage return, line feed and form
// feed) onto letter-size pages at 300 dots per inch, and writes a page as a PNG. The same
// for the column graphics of the Epson modes (renderEscP).
//
// The printer's cursor (0, 0) lies kLogicalLeft dots right of and kLogicalTop dots below
// the paper's corner. Characters of the printer's own font are not drawn (a text printout
// on the same paper leaves its page blank); pages without a dot are not kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

inline constexpr int kPageDotsAcross = 2550;  // 8.5 inches
inline constexpr int kPageDotsDown = 3300;    // 11 inches
inline constexpr int kLogicalLeft = 60;
inline constexpr int kLogicalTop = 60;

struct PageImage {
  int width = kPageDotsAcross;
  int height = kPageDotsDown;
  std::vector<uint8_t> dots = std::vector<uint8_t>(static_cast<size_t>(width * height), 0);
  bool marked = false;

  bool black(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y * width + x)];
  }
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    dots[static_cast<size_t>(y * width + x)] = 1;
    marked = true;
  }
  // Black dots inside a box of the page (corners included).
  int blackIn(int left, int top, int right, int bottom) const;
};

// The pages of a printer stream, in order.
std::vector<PageImage> renderPcl(std::string_view stream);

// The ESC/P subset of the Epson graphic modes: column graphics at 120 (ESC L) and 240
// (ESC Z) columns per inch, the paper feed ESC J of feedsPerInch (216 on an Epson FX or
// IBM ProPrinter, 180 on an Epson LQ), carriage return and form feed; the 8 pins of a
// column lie 3 feed units apart, bit 7 the top one. Each dot becomes the 300-dpi dots it
// covers. The head's left end lies kEpsonLeftColumns columns of 1/240 inch from the
// paper's edge and its first line kEpsonTopRows feed units below the top: where the
// program's band puts its first column and first output row, as on the LaserJet page.
inline constexpr int kEpsonLeftColumns = 61;
inline constexpr int kEpsonTopRows = 61;
std::vector<PageImage> renderEscP(std::string_view stream, int feedsPerInch);

// Writes a page as a 1-bit greyscale PNG at 300 dots per inch; false with the reason.
bool writePng(const PageImage& page, const std::string& path, std::string& error);

}  // namespace corv
