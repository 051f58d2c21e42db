// Writes page drawing byte streams (print/graphic_device.h) from pen moves, text and
// rules: what the stand-in drawings and the tests of the graphic devices are made with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace corv {

class DrawingWriter {
 public:
  DrawingWriter() { bytes_.push_back(0xFE); }
  DrawingWriter& font(int f) { return put(0xE0 + f); }
  DrawingWriter& x(int v) { return put(0xFC).word(static_cast<uint16_t>(v)); }
  // A relative move down, in steps of at most 600 units.
  DrawingWriter& down(int units) {
    while (units > 0) {
      const int step = units > 600 ? 600 : units;
      if (step < 16) {
        put(0xA0 + step);
      } else {
        put(0xD0 + step / 256).put(step % 256);
      }
      units -= step;
    }
    return *this;
  }
  DrawingWriter& right(int units) {
    if (units < 16) return put(0x90 + units);
    return put(0xC0 + units / 256).put(units % 256);
  }
  // Characters of the current font at the pen; a blank is a word space of the given width.
  DrawingWriter& text(std::string_view s, int space = 100) {
    for (char c : s) {
      if (c == ' ') {
        right(space);
      } else {
        put(static_cast<uint8_t>(c));
      }
    }
    return *this;
  }
  DrawingWriter& rule(int h, int w) { return put(0xFB).word(h).word(w); }
  DrawingWriter& end() { return put(0xFF); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  DrawingWriter& put(int b) {
    bytes_.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  DrawingWriter& word(int v) {
    put(v & 0xFF);
    return put((v >> 8) & 0xFF);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace corv
