// The screen model: an 80 x 25 array of {code page 437 character, attribute} cells, the
// text-mode video memory of the original machine, plus the hardware cursor. Everything the
// program shows is written here; a back end presents it. Cell (column, row) is element
// row * 80 + column.
#pragma once

#include <array>
#include <cstdint>

namespace corv {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = 0;       // code page 437; 0 shows as blank
  uint8_t attr = 0x07;  // high nibble background, low nibble foreground (bit 7: blink)
  bool operator==(const Cell&) const = default;
};

// Cursor shape: start scan line in the high byte, end in the low byte.
inline constexpr uint16_t kCursorHidden = 0x2100;
inline constexpr uint16_t kCursorOverwrite = 0x0607;
inline constexpr uint16_t kCursorInsert = 0x0407;

struct ScreenModel {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  int cursorColumn = 0;  // the hardware cursor
  int cursorRow = 0;
  uint16_t cursorShape = kCursorOverwrite;

  // REQUIRES: 0 <= column < 80, 0 <= row < 25.
  Cell& at(int column, int row) { return cells[row * kScreenColumns + column]; }
  const Cell& at(int column, int row) const { return cells[row * kScreenColumns + column]; }
  bool cursorVisible() const { return (cursorShape & 0x2000) == 0; }
};

}  // namespace corv
