#include "screens/screen_text.h"

#include <cstring>

namespace corv {

namespace {

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Reads n bits, most significant first; past the end reads as the end code.
  int read(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
      size_t byte = pos_ >> 3;
      int bit = byte < size_ ? (data_[byte] >> (7 - (pos_ & 7))) & 1 : 1;
      v = v * 2 + bit;
      ++pos_;
    }
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Walks a packed text, calling put(column, row, text) for each run.
template <typename Put>
void walkPacked(const uint8_t* packed, size_t size, Put put) {
  BitReader in(packed, size);
  int column = 0, row = 1, margin = 0;
  bool rowPending = false;
  std::string run;
  auto flush = [&] {
    if (!run.empty()) put(column, row, run);
    column += static_cast<int>(run.size());
    run.clear();
  };
  for (;;) {
    int c = in.read(7);
    if (c == 127) break;
    if (c >= 32) {
      if (run.size() < 80) run += static_cast<char>(c);
      continue;
    }
    int v = (c + 32) * 4 + in.read(2);
    if (v >= 232) {
      run.append(std::min<size_t>(v - 231, 80 - std::min<size_t>(run.size(), 80)), '.');
    } else if (v >= 208) {
      flush();
      row = v - 208;
      column = margin;
      rowPending = true;
    } else {
      flush();
      column = v - 128;
      if (rowPending) {
        margin = column;
        rowPending = false;
      }
    }
  }
  flush();
}

}  // namespace

bool isNumericType(int type) {
  return type == 1 || (type >= 10 && type <= 19);
}

CurrentField decodeDescriptor(const uint8_t* b, int number) {
  CurrentField f;
  uint16_t w1 = static_cast<uint16_t>(b[0] | (b[1] << 8));
  uint16_t w2 = static_cast<uint16_t>(b[2] | (b[3] << 8));
  f.number = number;
  f.column = w1 & 0x7F;
  f.row = (w1 >> 7) & 0x1F;
  f.notify = (w1 >> 12) & 0x0F;
  f.slot = w2 & 0x3FF;
  f.upper = ((w2 >> 10) & 1) != 0;
  f.type = (w2 >> 11) & 0x1F;
  f.width = b[4] & 0x7F;
  f.input = (b[4] & 0x80) != 0;
  if (f.type == 7 || f.type == 8 || f.type == 9) f.upper = true;
  f.numeric = isNumericType(f.type);
  return f;
}

void encodeDescriptor(const CurrentField& f, uint8_t out[5]) {
  uint16_t w1 =
      static_cast<uint16_t>((f.column & 0x7F) | ((f.row & 0x1F) << 7) | ((f.notify & 0x0F) << 12));
  uint16_t w2 =
      static_cast<uint16_t>((f.slot & 0x3FF) | ((f.upper ? 1 : 0) << 10) | ((f.type & 0x1F) << 11));
  out[0] = static_cast<uint8_t>(w1 & 0xFF);
  out[1] = static_cast<uint8_t>(w1 >> 8);
  out[2] = static_cast<uint8_t>(w2 & 0xFF);
  out[3] = static_cast<uint8_t>(w2 >> 8);
  out[4] = static_cast<uint8_t>((f.width & 0x7F) | (f.input ? 0x80 : 0));
}

void drawScreenText(Video& video, const uint8_t* definition, size_t size,
                    const ScreenTextHooks& hooks) {
  video.clearScreen();
  if (hooks.drawMenuBar) hooks.drawMenuBar();
  video.setAttribute(role::kNormal);
  int len = static_cast<int>(std::strlen(kVersionText));
  video.writeAt(80 - len, 1, kVersionText);
  video.gotoXY(0, 1);
  walkPacked(definition + 8, size > 8 ? size - 8 : 0,
             [&](int column, int row, const std::string& run) {
               video.setAttribute(role::kNormal);
               video.writeAt(column, row, run.substr(0, std::max(0, 80 - column)));
             });
  if (hooks.drawBanner) hooks.drawBanner();
}

std::string unpackScreenText(const uint8_t* packed, size_t size) {
  std::string page(24 * 81, ' ');
  for (int r = 0; r < 24; ++r) page[r * 81 + 80] = '\n';
  walkPacked(packed, size, [&](int column, int row, const std::string& run) {
    for (size_t i = 0; i < run.size() && column + static_cast<int>(i) < 80; ++i) {
      if (row >= 0 && row < 24) page[row * 81 + column + i] = run[i];
    }
  });
  return page;
}

}  // namespace corv
