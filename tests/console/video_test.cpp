/*
 * Checks the text output layer cell by cell: cursor movement, scrolling, clearing, padded writes,
 * frames and windows that restore what they covered. Each test gets a fresh model, backend and
 * Video; output goes through Video into the model, which the test then reads directly. The input
 * script is empty because nothing here waits for a key.
 */
#include "console/video.h"

#include <gtest/gtest.h>

#include "platform/headless_backend.h"

namespace corv {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  ScreenModel model;
  HeadlessBackend backend{{}, "/dev/null"};
  Video video{model, backend};

  std::string rowText(int row, int from = 0, int count = 80) {
    std::string s;
    for (int c = from; c < from + count; ++c) s += static_cast<char>(model.at(c, row).ch);
    return s;
  }
};

TEST_F(VideoTest, NewlineScrollsRowsZeroToTwentyThreeAndNeverTouchesRowTwentyFour) {
  video.init();
  video.writeAt(0, 0, "top");
  video.writeAt(0, 23, "bottom");
  // A marker on row 24, which must survive the scroll below.
  video.pokeCell(5, 24, 'Z', 0x1E);
  video.gotoXY(3, 22);
  video.putChar(10);
  EXPECT_EQ(video.row(), 23);
  EXPECT_EQ(video.column(), 0);
  // The scroll moves "bottom" up to row 22 and fills row 23 with spaces in the normal attribute.
  video.putChar(10);  // on row 23: scroll
  EXPECT_EQ(video.row(), 23);
  EXPECT_EQ(rowText(22, 0, 6), "bottom");
  EXPECT_EQ(rowText(23, 0, 6), "      ");
  EXPECT_EQ(model.at(0, 23).attr, video.attributeOf(role::kNormal));
  EXPECT_EQ(model.at(5, 24), (Cell{'Z', 0x1E}));
  EXPECT_NE(rowText(0, 0, 3), "top");
}

TEST_F(VideoTest, ControlCharacters) {
  video.gotoXY(0, 5);
  video.putChar(8);
  EXPECT_EQ(video.column(), 0);
  video.putString("ab");
  // Backspace only moves the cursor, from column 2 to 1; the 'b' stays on the screen.
  video.putChar(8);
  EXPECT_EQ(video.column(), 1);
  video.putChar(7);
  EXPECT_EQ(backend.beepCount(), 1);
  EXPECT_EQ(model.at(1, 5).ch, 'b');
}

TEST_F(VideoTest, WriteAtPadsAndCuts) {
  video.setAttribute(role::kDisplayField);
  video.writeAt(10, 4, "abc", 5);
  EXPECT_EQ(rowText(4, 10, 6), std::string("abc  ") + '\0');
  EXPECT_EQ(model.at(14, 4).attr, 0x70);
  // Cut to 4 characters, this write covers columns 10 to 13, so column 14 keeps the padding space
  // of the first write.
  video.writeAt(10, 4, "abcdefgh", 4);
  EXPECT_EQ(rowText(4, 10, 5), "abcd ");
  // Output through the BIOS moves the hardware cursor; direct writes leave it.
  EXPECT_EQ(model.cursorColumn, 14);
  video.setMethod(OutputMethod::kDirect);
  video.writeAt(0, 6, "xyz");
  // The hardware cursor stands at the start column 0, not after the text, while the logical column
  // has advanced to 3.
  EXPECT_EQ(model.cursorColumn, 0);
  EXPECT_EQ(video.column(), 3);
}

TEST_F(VideoTest, ClearingUsesNormalAttributeAndCharacterZero) {
  video.attributes()[role::kNormal] = 0x17;
  video.writeAt(0, 3, "xxxxxxxxxx");
  video.gotoXY(4, 3);
  video.clearToEndOfLine();
  EXPECT_EQ(model.at(3, 3).ch, 'x');
  // Clearing leaves character 0, whereas scrolling fills with spaces; code that compares cells
  // must tell the two apart.
  EXPECT_EQ(model.at(4, 3), (Cell{0, 0x17}));
  EXPECT_EQ(model.at(79, 3), (Cell{0, 0x17}));
  EXPECT_EQ(model.at(0, 4).ch, 0);
  video.writeAt(0, 24, "end");
  video.gotoXY(2, 24);
  video.clearToEndOfScreen();
  EXPECT_EQ(rowText(24, 0, 3), std::string("en") + '\0');
}

// Rows 0 to 23 hold A to X. Inserting at row 10 pushes K to row 11 and X off the bottom; deleting
// brings K back, but X is lost and row 23 is blank.
TEST_F(VideoTest, InsertAndDeleteLineScrollFromCursorRow) {
  for (int r = 0; r < 24; ++r) video.writeAt(0, r, std::string(1, static_cast<char>('A' + r)));
  video.gotoXY(7, 10);
  video.insertLine();
  EXPECT_EQ(video.column(), 0);
  EXPECT_EQ(model.at(0, 9).ch, 'J');
  EXPECT_EQ(model.at(0, 10).ch, ' ');
  EXPECT_EQ(model.at(0, 11).ch, 'K');
  EXPECT_EQ(model.at(0, 23).ch, 'W');
  video.deleteLine();
  EXPECT_EQ(model.at(0, 10).ch, 'K');
  EXPECT_EQ(model.at(0, 22).ch, 'W');
  EXPECT_EQ(model.at(0, 23).ch, ' ');
}

TEST_F(VideoTest, WindowRestoresExactlyWhatItCovered) {
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      // Characters and attributes vary from cell to cell, so a cell restored to the wrong place or
      // with the wrong attribute shows up in the comparison.
      video.pokeCell(c, r, static_cast<uint8_t>('a' + (r + c) % 26),
                     static_cast<uint8_t>(r * 3 + c));
    }
  }
  ScreenModel before = model;
  ScreenWindow w;
  video.openWindow(w, 10, 5, 30, 12);
  video.boxWindow(w, 0x4F);
  video.windowText(w, 99, 1, 0x4F, " ERROR");
  EXPECT_EQ(model.at(10, 5).ch, 0xC9);
  EXPECT_EQ(model.at(30, 12).ch, 0xBC);
  EXPECT_EQ(model.at(15, 8), (Cell{' ', 0x4F}));
  video.restoreWindow(w);
  EXPECT_EQ(model.cells, before.cells);
}

// The first letter picks the horizontal line, second in the set, and the second letter the
// vertical one, fourth in the set; corners depend on both. Case does not matter, and characters
// other than s and d are drawn as themselves, with the first also used for the corners.
TEST_F(VideoTest, FrameStyles) {
  struct Case {
    char h, v;
    std::array<uint8_t, 6> chars;
  } cases[] = {
      {'s', 's', {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0}},
      {'S', 'D', {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3}},
      {'d', 's', {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4}},
      {'D', 'd', {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8}},
      {'x', 'y', {'x', 'x', 'x', 'y', 'x', 'x'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Video::frameSet(c.h, c.v), c.chars) << c.h << c.v;
  }
  video.drawFrame(0, 0, 4, 3, 'x', 'y', 7, 1);
  EXPECT_EQ(model.at(0, 0).ch, 'x');
  EXPECT_EQ(model.at(2, 0).ch, 'x');
  EXPECT_EQ(model.at(0, 1).ch, 'y');
  EXPECT_EQ(model.at(4, 2).ch, 'y');
  EXPECT_EQ(model.at(4, 3).ch, 'x');
  // Foreground 7 and background 1 combine to 1 * 16 + 7 = 0x17.
  EXPECT_EQ(model.at(0, 0).attr, 0x17);
}

TEST_F(VideoTest, WindowTextCentresAtColumn99) {
  ScreenWindow w;
  video.openWindow(w, 20, 9, 36, 13);  // 17 columns
  // Column 99 asks for centring: (17 - 6) / 2 = 5 puts the leading blank at column 25 and the E at
  // 26.
  video.windowText(w, 99, 1, 0x70, " ERROR");
  EXPECT_EQ(model.at(25, 10).ch, ' ');
  EXPECT_EQ(model.at(26, 10).ch, 'E');
}

TEST_F(VideoTest, ScrollRegionFillsWithCornerAttribute) {
  for (int r = 2; r <= 6; ++r) {
    for (int c = 10; c <= 20; ++c) video.pokeCell(c, r, static_cast<uint8_t>('0' + r), 0x10 + r);
  }
  // A positive count scrolls up: rows 4 to 6 move to 2 to 4, and the freed rows take the attribute
  // row 6 had before, 0x16.
  video.scrollRegion(10, 2, 20, 6, 2);
  EXPECT_EQ(model.at(10, 2).ch, '4');
  EXPECT_EQ(model.at(20, 4).ch, '6');
  EXPECT_EQ(model.at(15, 5), (Cell{' ', 0x16}));
  EXPECT_EQ(model.at(9, 2).ch, 0);  // outside untouched
  // A negative count scrolls down, and the freed top row takes the attribute row 2 had just
  // before, 0x14 after the first scroll.
  video.scrollRegion(10, 2, 20, 6, -1);
  EXPECT_EQ(model.at(10, 2), (Cell{' ', 0x14}));
  EXPECT_EQ(model.at(10, 3).ch, '4');
}

}  // namespace
}  // namespace corv
