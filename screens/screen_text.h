// Drawing a stored screen's fixed text, and decoding its field table entries.
//
// Packed screen text is a bit stream read most significant bit first in 7-bit codes:
// 127 ends the text, 32-126 are printable characters, 0-31 start an extended code whose
// value is (c + 32) * 4 + the next 2 bits: 128-207 move to column v - 128 of the current
// row, 208-231 move to row v - 208 at the margin column, 232-255 are v - 231 leader dots.
// A column code right after a row code sets the margin column.
//
// A field descriptor is 5 bytes: word 1 (little-endian) column bits 0-6, row 7-11,
// notify 12-15; word 2 slot or string position bits 0-9, upper bit 10, type 11-15; byte 4
// width bits 0-6, input bit 7.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/video.h"
#include "model/fields.h"

namespace corv {

struct FieldDescriptor {
  uint8_t bytes[5];
};

CurrentField decodeDescriptor(const uint8_t* bytes, int number);
// Builds the 5 bytes of a descriptor (used by the screen compiler and tests).
void encodeDescriptor(const CurrentField& f, uint8_t out[5]);
bool isNumericType(int type);

// What drawing a screen needs from the layers above: the menu bar and, with a tax return
// open, its banner line on row 2.
struct ScreenTextHooks {
  std::function<void()> drawMenuBar;
  std::function<void()> drawBanner;  // empty or no-op when no return is open
};

// Clears the screen, draws the menu bar, the version text at the end of row 1 and the
// packed text of definition (from byte 8), then the banner.
void drawScreenText(Video& video, const uint8_t* definition, size_t size,
                    const ScreenTextHooks& hooks);

// The text of a packed stream as 24 rows of 80 characters (row 24 unused): what
// drawScreenText would put on rows 0-23, blanks where nothing is written.
std::string unpackScreenText(const uint8_t* packed, size_t size);

inline constexpr const char* kVersionText = "1992 v1.0";

}  // namespace corv
