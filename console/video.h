// Video output: the 80 x 25 text screen addressed by column and row, the current attribute
// taken from the table of colour roles, cursor control, clearing and scrolling, and framed
// windows that save what they cover and put it back when they close. Every write goes into
// the screen model; the output method only changes how the hardware cursor follows.
// Coordinates are not validated beyond staying inside the model: callers keep windows on
// the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/screen_model.h"

namespace corv {

enum class OutputMethod { kBios, kSynchronised, kDirect };

// Attribute table indices (pairs of normal and bright).
namespace role {
inline constexpr int kNormal = 0;
inline constexpr int kDisplayField = 2;
inline constexpr int kInputField = 4;
inline constexpr int kMenu = 6;
inline constexpr int kMenuHighlight = 7;
inline constexpr int kStatus = 8;
inline constexpr int kListHighlight = 9;
inline constexpr int kMessage = 10;
inline constexpr int kMessageText = 11;
}  // namespace role

inline constexpr std::array<uint8_t, 14> kDefaultAttributes = {
    0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x07, 0x00};

// A saved rectangle of the screen (inclusive coordinates) with what it covered.
struct ScreenWindow {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<Cell> saved;
};

class Video {
 public:
  Video(ScreenModel& model, Backend& backend) : model_(model), backend_(backend) {}

  // Start-up: attribute 7, a cleared screen.
  void init();

  ScreenModel& model() { return model_; }
  const ScreenModel& model() const { return model_; }

  std::array<uint8_t, 14>& attributes() { return attributes_; }
  uint8_t attributeOf(int index) const { return attributes_[index]; }
  void setMethod(OutputMethod m) { method_ = m; }
  OutputMethod method() const { return method_; }
  bool monochrome = false;

  // Cursor and attribute.
  void gotoXY(int column, int row);
  int column() const { return column_; }
  int row() const { return row_; }
  void setAttribute(int roleIndex) { attr_ = attributes_[roleIndex]; }
  void setRawAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t attribute() const { return attr_; }
  void saveCursorShape(uint16_t shape) { savedShape_ = shape; }
  uint16_t savedCursorShape() const { return savedShape_; }
  void hideCursor() { setCursorShape(0); }
  void showCursor() { setCursorShape(savedShape_); }
  // 0 means hidden.
  void setCursorShape(uint16_t shape);

  // Character output.
  void putChar(uint8_t ch);
  void putCharStay(uint8_t ch);
  void putString(std::string_view text);
  void beep();
  // Positions when column >= 0, writes text padded with spaces to width (0: its own length);
  // a longer text is cut.
  void writeAt(int column, int row, std::string_view text, int width = 0);
  // Writes one cell without moving any cursor.
  void pokeCell(int column, int row, uint8_t ch, uint8_t attr);

  // Clearing, with the normal attribute and character 0.
  void clearCells(int column, int row, int count);
  void clearScreen();
  void clearToEndOfLine();
  void clearToEndOfScreen();
  void insertLine();
  void deleteLine();

  // Windows.
  void openWindow(ScreenWindow& w, int left, int top, int right, int bottom);
  void saveWindow(ScreenWindow& w);
  void restoreWindow(ScreenWindow& w);
  void fillWindow(const ScreenWindow& w, bool inside, int foreground, int background, uint8_t ch);
  void drawFrame(int left, int top, int right, int bottom, char horizontalStyle, char verticalStyle,
                 int foreground, int background);
  // Column 99 centres the text.
  void windowText(const ScreenWindow& w, int column, int row, uint8_t attr, std::string_view text);
  // n > 0 scrolls up by n lines, n <= 0 down by -n.
  void scrollRegion(int left, int top, int right, int bottom, int n);
  void scrollWindow(const ScreenWindow& w, bool inside, int n);
  static bool inWindow(const ScreenWindow& w, int row, int column);
  void boxWindow(const ScreenWindow& w, uint8_t attr);

  // The six frame characters (top-left, horizontal, top-right, vertical, bottom-right,
  // bottom-left) of a style pair.
  static std::array<uint8_t, 6> frameSet(char horizontalStyle, char verticalStyle);

  Backend& backend() { return backend_; }

 private:
  void writeCell(int column, int row, uint8_t ch, uint8_t attr);
  void scrollRows(int top, int bottom, int n);  // whole rows, fill with normal attribute

  ScreenModel& model_;
  Backend& backend_;
  std::array<uint8_t, 14> attributes_ = kDefaultAttributes;
  uint8_t attr_ = 0x07;
  OutputMethod method_ = OutputMethod::kBios;
  int column_ = 0;
  int row_ = 0;
  uint16_t savedShape_ = kCursorOverwrite;
};

}  // namespace corv
