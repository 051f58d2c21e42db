// The picture of a printer stream: the PCL the LaserJet and DeskJet modes send, drawn
// where the printer would put it.
#include "print/pcl_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/drawing_writer.h"
#include "print/graphic_device.h"
#include "tests/print/print_harness.h"

namespace corv {
namespace {

TEST(PclRender, RectanglesRasterRowsAndSoftCharacters) {
  std::string s = "\033E\033*p100x200Y\033*c30a4b0P";  // 30 x 4 at (100, 200)
  s += "\033*p10x20Y\033*r1A\033*b2W\xF0\x01\033*b1W\x80\033*rB";
  // A soft character 'A': 2 rows of 8 dots, left offset -1, top offset 2, 12 dots on.
  s += "\033*c5d4F\033)s26W" + std::string(26, '\0');
  s += "\033*c5d65E\033(s18W";
  s += std::string("\x04\x00\x0E\x01\x00\x00\xFF\xFF\x00\x02\x00\x08\x00\x02\x00\x30", 16);
  s += "\xFF\x81";
  s += "\033(5X\033*p300x400YAA\033*p-30X\033&p1XA";
  s += "\r\f";
  s += "plain text in the printer's own font\r\n\f";
  const std::vector<PageImage> pages = renderPcl(s);
  ASSERT_EQ(pages.size(), 1u);  // the text page draws nothing and is not kept
  const PageImage& p = pages[0];
  const int L = kLogicalLeft, T = kLogicalTop;
  EXPECT_EQ(p.blackIn(L + 100, T + 200, L + 129, T + 203), 120);
  EXPECT_EQ(p.blackIn(L + 99, T + 199, L + 130, T + 204), 120);
  // Raster rows from the cursor, one row each, bit 7 the leftmost dot.
  EXPECT_EQ(p.blackIn(L + 10, T + 20, L + 13, T + 20), 4);
  EXPECT_TRUE(p.black(L + 25, T + 20));
  EXPECT_TRUE(p.black(L + 10, T + 21));
  EXPECT_FALSE(p.black(L + 11, T + 21));
  // Characters: top row 2 above the cursor, left column 1 left of it; the cursor moves by
  // the advance (12 dots); the relative move goes back 30 dots.
  for (int left : {300 - 1, 312 - 1, 294 - 1}) {
    SCOPED_TRACE(left);
    EXPECT_EQ(p.blackIn(L + left, T + 398, L + left + 7, T + 398), 8);
    EXPECT_TRUE(p.black(L + left, T + 399));
    EXPECT_TRUE(p.black(L + left + 7, T + 399));
  }
}

TEST(PclRender, WritesAOneBitPng) {
  PageImage page;
  page.set(0, 0);
  const std::string path = ::testing::TempDir() + "/page.png";
  std::string error;
  ASSERT_TRUE(writePng(page, path, error)) << error;
  const std::string png = testing::readAll(path);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<uint8_t>(png[18]) * 256 + static_cast<uint8_t>(png[19]), kPageDotsAcross);
  EXPECT_EQ(static_cast<uint8_t>(png[22]) * 256 + static_cast<uint8_t>(png[23]), kPageDotsDown);
  EXPECT_EQ(png[24], 1);  // bit depth
  EXPECT_FALSE(writePng(page, "/nonexistent/dir/page.png", error));
}

std::vector<uint8_t> testDrawing() {
  DrawingWriter w;
  w.x(1800).down(900).font(3).text("Form 1040").font(1).right(200).text("Income", 80);
  w.x(900).down(kFirstTextLine + 120 - 900).rule(12, 24000);
  for (int k = 1; k < 4; ++k) w.down(kTextLineStep).x(900).font(5).text("7").rule(12, 24000);
  w.x(21600).rule(1800, 12);  // the upright rule before the amount column
  return w.end().bytes();
}

std::string printedStream(int mode, const std::vector<std::string>& lines) {
  GraphicDevice device;
  std::string out;
  EXPECT_TRUE(device.startGraphic(mode, [&out](std::string_view b) { out.append(b); }));
  const std::vector<uint8_t> drawing = testDrawing();
  device.startPage(drawing);
  for (const std::string& line : lines) device.renderLine(line);
  device.finishPage();
  device.endGraphic();
  return out;
}

std::vector<PageImage> printed(int mode, const std::vector<std::string>& lines) {
  return mode >= 2 ? renderEscP(printedStream(mode, lines), rowsPerInch(mode))
                   : renderPcl(printedStream(mode, lines));
}

// A figure of a data line lands at its text line position: line 2, columns 60-65, is
// 1728 + 1200 units down (244 dots) and 1800 + 60 * 360 units (1950 dots) across. The
// DeskJet's band puts a form dot where the form has it; the LaserJet's offsets put it 2
// dots right and 6 up.
TEST(PclRender, AFigureLandsInItsPlaceInBothModes) {
  const std::vector<std::string> lines = {"", "", std::string(60, ' ') + "12,345"};
  const std::vector<PageImage> deskJet = printed(1, lines), laserJet = printed(0, lines);
  ASSERT_EQ(deskJet.size(), 1u);
  ASSERT_EQ(laserJet.size(), 1u);
  struct Shift {
    const PageImage& page;
    int dx, dy;
  };
  for (const Shift& s : {Shift{deskJet[0], 0, 0}, Shift{laserJet[0], 2, -6}}) {
    const PageImage& p = s.page;
    // Six characters of 28 dots, capitals about 30 dots high above the baseline.
    EXPECT_GT(p.blackIn(1950 + s.dx, 244 - 32 + s.dy, 1950 + 6 * 28 + s.dx, 244 + s.dy), 600);
    // Nothing between the upright rule (dot 1800) and the figure on its line, and nothing
    // of it below the baseline but the comma's tail (the rule under the line is 10 dots
    // down).
    EXPECT_EQ(p.blackIn(1500 + s.dx, 244 - 32 + s.dy, 1790 + s.dx, 244 + s.dy), 0);
    EXPECT_LT(p.blackIn(1950 + s.dx, 246 + s.dy, 1950 + 6 * 28 + s.dx, 250 + s.dy), 40);
  }
  // The two modes agree dot for dot but for the rounding of the rules' tops.
  int both = 0, deskOnly = 0;
  const PageImage& d = deskJet[0];
  const PageImage& l = laserJet[0];
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      if (!d.black(x, y)) continue;
      (l.black(x + 2, y - 6) ? both : deskOnly)++;
    }
  EXPECT_GT(both, 5000);
  EXPECT_LT(deskOnly * 100, both);  // more than 99% of the dots in common
}

// ESC/P column graphics: ESC L columns are 1/120 inch wide, ESC Z columns 1/240, the
// pins 3 feed units apart from the top; ESC J feeds, carriage return goes back to the
// left end. On an FX, 1/240 inch across and 1/216 down; each becomes the 300-dpi dots it
// covers.
TEST(PclRender, EpsonColumnGraphics) {
  std::string s = "\r\0333\x01";
  s += "\033J\x0A";                              // row 10
  s += std::string("\033L\x02\0\x80\x01", 6);    // columns 0-1 pin 0, 2-3 pin 7
  s += std::string("\r\033Z\x01\0\x80\r\f", 9);  // column 0 of 1/240, pin 0
  const std::vector<PageImage> pages = renderEscP(s, 216);
  ASSERT_EQ(pages.size(), 1u);
  const PageImage& p = pages[0];
  const auto x = [](int column) { return ((kEpsonLeftColumns + column) * 300 + 239) / 240; };
  const auto y = [](int row) { return ((kEpsonTopRows + row) * 300 + 215) / 216; };
  EXPECT_EQ(p.blackIn(x(0), y(10), x(2) - 1, y(11) - 1), (x(2) - x(0)) * (y(11) - y(10)));
  EXPECT_EQ(p.blackIn(x(2), y(31), x(4) - 1, y(32) - 1), (x(4) - x(2)) * (y(32) - y(31)));
  EXPECT_EQ(p.blackIn(0, 0, p.width - 1, p.height - 1),
            (x(2) - x(0)) * (y(11) - y(10)) + (x(4) - x(2)) * (y(32) - y(31)));
  EXPECT_TRUE(renderEscP("plain text\r\n\f", 216).empty());
}

// The Epson modes put the figure where the DeskJet does, to within the rounding of their
// coarser dots (a dot of 1/216 inch is 1.4 dots at 300 per inch): the six characters in
// the box of the line, nothing of them left of it.
TEST(PclRender, AFigureLandsInItsPlaceOnTheEpsonPrinters) {
  const std::vector<std::string> lines = {"", "", std::string(60, ' ') + "12,345"};
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    const std::vector<PageImage> pages = printed(mode, lines);
    ASSERT_EQ(pages.size(), 1u);
    const PageImage& p = pages[0];
    EXPECT_GT(p.blackIn(1948, 244 - 34, 1952 + 6 * 28, 244 + 2), 600);
    EXPECT_EQ(p.blackIn(1500, 244 - 32, 1790, 244), 0);
    EXPECT_LT(p.blackIn(1948, 247, 1952 + 6 * 28, 250), 40);
    // The rule under line 0 (at 1728 + 120 units) is where the DeskJet has it.
    const std::vector<PageImage> deskJet = printed(1, lines);
    ASSERT_EQ(deskJet.size(), 1u);
    const PageImage& d = deskJet[0];
    for (int row = 150; row < 160; ++row) {
      if (!d.black(1000, row)) continue;
      EXPECT_GT(p.blackIn(1000, row - 2, 1000, row + 2), 0) << row;
    }
  }
}

}  // namespace
}  // namespace corv
