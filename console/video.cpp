#include "console/video.h"

#include <algorithm>
#include <cctype>

namespace corv {

namespace {
bool onScreen(int column, int row) {
  return column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows;
}
constexpr int kLastScrollRow = 23;  // row 24 is never written by scrolling
}  // namespace

void Video::init() {
  attr_ = 0x07;
  clearScreen();
  gotoXY(0, 0);
}

void Video::gotoXY(int column, int row) {
  column_ = column;
  row_ = row;
  model_.cursorColumn = std::clamp(column, 0, kScreenColumns - 1);
  model_.cursorRow = std::clamp(row, 0, kScreenRows - 1);
}

void Video::setCursorShape(uint16_t shape) {
  model_.cursorShape = shape == 0 ? kCursorHidden : shape;
}

void Video::writeCell(int column, int row, uint8_t ch, uint8_t attr) {
  if (!onScreen(column, row)) return;
  model_.at(column, row) = Cell{ch, attr};
}

void Video::pokeCell(int column, int row, uint8_t ch, uint8_t attr) {
  writeCell(column, row, ch, attr);
}

void Video::putChar(uint8_t ch) {
  switch (ch) {
    case 10:
      if (row_ >= kLastScrollRow) {
        scrollRows(0, kLastScrollRow, 1);
        gotoXY(0, kLastScrollRow);
      } else {
        gotoXY(0, row_ + 1);
      }
      return;
    case 8:
      if (column_ > 0) gotoXY(column_ - 1, row_);
      return;
    case 7:
      backend_.bell();
      return;
    default:
      writeCell(column_, row_, ch, attr_);
      ++column_;
      // Writing through the BIOS moves the hardware cursor; direct writes leave it.
      if (method_ == OutputMethod::kBios) gotoXY(column_, row_);
  }
}

void Video::putCharStay(uint8_t ch) {
  if (ch == 10 || ch == 8 || ch == 7) {
    int c = column_, r = row_;
    putChar(ch);
    if (ch != 10) gotoXY(c, r);
    return;
  }
  writeCell(column_, row_, ch, attr_);
}

void Video::putString(std::string_view text) {
  for (char c : text) putChar(static_cast<uint8_t>(c));
}

void Video::beep() {
  putChar(7);
}

void Video::writeAt(int column, int row, std::string_view text, int width) {
  if (column >= 0) gotoXY(column, row);
  if (width == 0) width = static_cast<int>(text.size());
  for (int i = 0; i < width; ++i) {
    putChar(i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ');
  }
}

void Video::clearCells(int column, int row, int count) {
  uint8_t attr = attributes_[role::kNormal];
  int pos = row * kScreenColumns + column;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos < 0 || pos >= kScreenColumns * kScreenRows) break;
    model_.cells[pos] = Cell{0, attr};
  }
}

void Video::clearScreen() {
  clearCells(0, 0, kScreenColumns * kScreenRows);
}

void Video::clearToEndOfLine() {
  clearCells(column_, row_, kScreenColumns - column_);
}

void Video::clearToEndOfScreen() {
  clearCells(column_, row_, (kScreenRows - row_) * kScreenColumns - column_);
}

void Video::scrollRows(int top, int bottom, int n) {
  if (n == 0 || top > bottom) return;
  uint8_t attr = attributes_[role::kNormal];
  int height = bottom - top + 1;
  auto rowPtr = [&](int r) { return model_.cells.begin() + r * kScreenColumns; };
  if (n > 0) {
    int k = std::min(n, height);
    std::copy(rowPtr(top + k), rowPtr(bottom + 1), rowPtr(top));
    std::fill(rowPtr(bottom + 1 - k), rowPtr(bottom + 1), Cell{' ', attr});
  } else {
    int k = std::min(-n, height);
    std::copy_backward(rowPtr(top), rowPtr(bottom + 1 - k), rowPtr(bottom + 1));
    std::fill(rowPtr(top), rowPtr(top + k), Cell{' ', attr});
  }
}

void Video::insertLine() {
  if (row_ <= kLastScrollRow) scrollRows(row_, kLastScrollRow, -1);
  gotoXY(0, row_);
}

void Video::deleteLine() {
  if (row_ <= kLastScrollRow) scrollRows(row_, kLastScrollRow, 1);
  gotoXY(0, row_);
}

void Video::openWindow(ScreenWindow& w, int left, int top, int right, int bottom) {
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  saveWindow(w);
}

void Video::saveWindow(ScreenWindow& w) {
  w.saved.clear();
  for (int r = w.top; r <= w.bottom; ++r) {
    for (int c = w.left; c <= w.right; ++c) {
      w.saved.push_back(onScreen(c, r) ? model_.at(c, r) : Cell{});
    }
  }
}

void Video::restoreWindow(ScreenWindow& w) {
  size_t i = 0;
  for (int r = w.top; r <= w.bottom; ++r) {
    for (int c = w.left; c <= w.right; ++c, ++i) {
      if (i < w.saved.size()) writeCell(c, r, w.saved[i].ch, w.saved[i].attr);
    }
  }
}

void Video::fillWindow(const ScreenWindow& w, bool inside, int foreground, int background,
                       uint8_t ch) {
  int d = inside ? 1 : 0;
  uint8_t attr = static_cast<uint8_t>(background * 16 + foreground);
  for (int r = w.top + d; r <= w.bottom - d; ++r) {
    for (int c = w.left + d; c <= w.right - d; ++c) writeCell(c, r, ch, attr);
  }
}

std::array<uint8_t, 6> Video::frameSet(char horizontalStyle, char verticalStyle) {
  static constexpr uint8_t kSets[4][6] = {{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0},
                                          {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3},
                                          {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4},
                                          {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8}};
  char h = static_cast<char>(std::toupper(static_cast<unsigned char>(horizontalStyle)));
  char v = static_cast<char>(std::toupper(static_cast<unsigned char>(verticalStyle)));
  std::array<uint8_t, 6> out{};
  if (v == 'S' || v == 'D') {
    int set = (h == 'S' ? 0 : 2) + (v == 'D' ? 1 : 0);
    std::copy(std::begin(kSets[set]), std::end(kSets[set]), out.begin());
  } else {
    out.fill(static_cast<uint8_t>(horizontalStyle));
    out[3] = static_cast<uint8_t>(verticalStyle);
  }
  return out;
}

void Video::drawFrame(int left, int top, int right, int bottom, char horizontalStyle,
                      char verticalStyle, int foreground, int background) {
  auto f = frameSet(horizontalStyle, verticalStyle);
  uint8_t attr = static_cast<uint8_t>(background * 16 + foreground);
  writeCell(left, top, f[0], attr);
  for (int c = left + 1; c < right; ++c) writeCell(c, top, f[1], attr);
  writeCell(right, top, f[2], attr);
  writeCell(left, bottom, f[5], attr);
  for (int c = left + 1; c < right; ++c) writeCell(c, bottom, f[1], attr);
  writeCell(right, bottom, f[4], attr);
  for (int r = top + 1; r < bottom; ++r) {
    writeCell(left, r, f[3], attr);
    writeCell(right, r, f[3], attr);
  }
}

void Video::windowText(const ScreenWindow& w, int column, int row, uint8_t attr,
                       std::string_view text) {
  if (column == 99) column = (w.right - w.left - static_cast<int>(text.size())) / 2;
  int c = w.left + column;
  for (char ch : text) writeCell(c++, w.top + row, static_cast<uint8_t>(ch), attr);
}

void Video::scrollRegion(int left, int top, int right, int bottom, int n) {
  if (n == 0 || left > right || top > bottom) return;
  left = std::max(left, 0);
  right = std::min(right, kScreenColumns - 1);
  top = std::max(top, 0);
  bottom = std::min(bottom, kScreenRows - 1);
  int height = bottom - top + 1;
  if (n > 0) {
    uint8_t attr = model_.at(left, bottom).attr;
    int k = std::min(n, height);
    for (int r = top; r <= bottom - k; ++r) {
      for (int c = left; c <= right; ++c) model_.at(c, r) = model_.at(c, r + k);
    }
    for (int r = bottom - k + 1; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) model_.at(c, r) = Cell{' ', attr};
    }
  } else {
    uint8_t attr = model_.at(left, top).attr;
    int k = std::min(-n, height);
    for (int r = bottom; r >= top + k; --r) {
      for (int c = left; c <= right; ++c) model_.at(c, r) = model_.at(c, r - k);
    }
    for (int r = top; r < top + k; ++r) {
      for (int c = left; c <= right; ++c) model_.at(c, r) = Cell{' ', attr};
    }
  }
}

void Video::scrollWindow(const ScreenWindow& w, bool inside, int n) {
  int d = inside ? 1 : 0;
  scrollRegion(w.left + d, w.top + d, w.right - d, w.bottom - d, n);
}

bool Video::inWindow(const ScreenWindow& w, int row, int column) {
  return row >= w.top && row <= w.bottom && column >= w.left && column <= w.right;
}

void Video::boxWindow(const ScreenWindow& w, uint8_t attr) {
  fillWindow(w, true, attr & 0x0F, attr >> 4, ' ');
  drawFrame(w.left, w.top, w.right, w.bottom, 'd', 'd', attr & 0x0F, attr >> 4);
}

}  // namespace corv
