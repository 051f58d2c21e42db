#include "print/pcl_render.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace corv {

int PageImage::blackIn(int left, int top, int right, int bottom) const {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += black(x, y) ? 1 : 0;
  return n;
}

namespace {

struct SoftGlyph {
  int left = 0, top = 0, width = 0, height = 0, deltaQuarterDots = 0;
  std::vector<uint8_t> rows;
};
using SoftFont = std::array<std::unique_ptr<SoftGlyph>, 256>;

class PclInterpreter {
 public:
  explicit PclInterpreter(std::string_view s) : s_(s) {}
  std::vector<PageImage> run();

 private:
  int byte() { return pos_ < s_.size() ? static_cast<uint8_t>(s_[pos_++]) : -1; }
  std::string_view take(long n) {
    if (n < 0) n = 0;
    const size_t count = std::min(static_cast<size_t>(n), s_.size() - pos_);
    std::string_view v = s_.substr(pos_, count);
    pos_ += count;
    return v;
  }
  void escape();
  void command(char prefix, char group, char letter, long value, bool sign);
  void printChar(int code);
  void eject();

  std::string_view s_;
  size_t pos_ = 0;
  std::vector<PageImage> pages_;
  PageImage page_;
  long x_ = 0, y_ = 0;
  std::map<int, SoftFont> fonts_;
  int fontId_ = 0;     // the ID the next font header or character goes to
  int charCode_ = 0;   // the code the next character goes to
  int selected_ = -1;  // the soft font in use, -1: the printer's own
  long rectWidth_ = 0, rectHeight_ = 0;
  long rasterX_ = 0, rasterY_ = 0;
};

std::vector<PageImage> PclInterpreter::run() {
  for (int b; (b = byte()) >= 0;) {
    if (b == 0x1B) {
      escape();
    } else if (b == '\r') {
      x_ = 0;
    } else if (b == '\n') {
      y_ += 50;  // 6 lines per inch
    } else if (b == '\f') {
      eject();
    } else if (b >= 32) {
      printChar(b);
    }
  }
  eject();
  return std::move(pages_);
}

void PclInterpreter::eject() {
  if (page_.marked) pages_.push_back(std::move(page_));
  page_ = PageImage{};
  x_ = y_ = 0;
}

// ESC, then either one character (ESC E) or a parameterised sequence: a prefix character
// ('!' to '/'), an optional group character ('`' to '~'), and values each followed by a
// parameter letter, lower case while more follow, upper case (or '@') for the last.
void PclInterpreter::escape() {
  const int prefix = byte();
  if (prefix < 0) return;
  if (prefix == 'E') {
    eject();
    selected_ = -1;
    return;
  }
  if (prefix < 0x21 || prefix > 0x2F) return;
  char group = 0;
  if (pos_ < s_.size() && s_[pos_] >= 0x60 && s_[pos_] <= 0x7E) group = s_[pos_++];
  for (;;) {
    bool sign = false;
    long value = 0, negative = 1;
    int c = byte();
    if (c == '+' || c == '-') {
      sign = true;
      if (c == '-') negative = -1;
      c = byte();
    }
    while (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      c = byte();
    }
    if (c == '.') {  // fractions are not used: skipped
      do c = byte();
      while (c >= '0' && c <= '9');
    }
    if (c < 0) return;
    const bool last = !(c >= 0x60 && c <= 0x7E);
    const char letter = static_cast<char>(last ? c : c - 0x20);
    command(static_cast<char>(prefix), group, letter, value * negative, sign);
    if (last) return;
  }
}

void PclInterpreter::command(char prefix, char group, char letter, long value, bool sign) {
  if (prefix == '*' && group == 'p') {
    long& at = letter == 'X' ? x_ : y_;
    if (letter != 'X' && letter != 'Y') return;
    at = sign ? at + value : value;
  } else if (prefix == '*' && group == 'c') {
    if (letter == 'D') fontId_ = static_cast<int>(value);
    if (letter == 'E') charCode_ = static_cast<int>(value);
    if (letter == 'A') rectWidth_ = value;
    if (letter == 'B') rectHeight_ = value;
    if (letter == 'P' && value == 0) {
      for (long r = 0; r < rectHeight_; ++r)
        for (long c = 0; c < rectWidth_; ++c)
          page_.set(static_cast<int>(kLogicalLeft + x_ + c),
                    static_cast<int>(kLogicalTop + y_ + r));
    }
  } else if (prefix == ')' && group == 's' && letter == 'W') {
    take(value);  // the font header: the characters carry what drawing needs
    fonts_[fontId_];
  } else if (prefix == '(' && group == 's' && letter == 'W') {
    const std::string_view d = take(value);
    if (d.size() < 16) return;
    auto big = [&d](size_t at) {
      return static_cast<int16_t>(static_cast<uint8_t>(d[at]) << 8 |
                                  static_cast<uint8_t>(d[at + 1]));
    };
    auto g = std::make_unique<SoftGlyph>();
    g->left = big(6);
    g->top = big(8);
    g->width = big(10);
    g->height = big(12);
    g->deltaQuarterDots = static_cast<uint16_t>(big(14));
    g->rows.assign(d.begin() + 16, d.end());
    fonts_[fontId_][static_cast<size_t>(charCode_ & 0xFF)] = std::move(g);
  } else if (prefix == '(' && group == 0) {
    if (letter == 'X') selected_ = static_cast<int>(value);
    if (letter == '@') selected_ = -1;
  } else if (prefix == '&' && group == 'p' && letter == 'X') {
    for (char c : take(value)) printChar(static_cast<uint8_t>(c));
  } else if (prefix == '*' && group == 'r') {
    if (letter == 'A') {
      rasterX_ = value == 1 ? x_ : 0;
      rasterY_ = y_;
    }
  } else if (prefix == '*' && group == 'b' && letter == 'W') {
    const std::string_view row = take(value);
    for (size_t k = 0; k < row.size() * 8; ++k)
      if ((static_cast<uint8_t>(row[k / 8]) >> (7 - k % 8)) & 1)
        page_.set(static_cast<int>(kLogicalLeft + rasterX_ + static_cast<long>(k)),
                  static_cast<int>(kLogicalTop + rasterY_));
    ++rasterY_;
  }
  // Everything else (margins, page set-up, resolution, font control) changes no dot.
}

void PclInterpreter::printChar(int code) {
  auto font = fonts_.find(selected_);
  if (font == fonts_.end()) return;
  const SoftGlyph* g = font->second[static_cast<size_t>(code)].get();
  if (g == nullptr) return;
  const int rowBytes = (g->width + 7) / 8;
  const long left = kLogicalLeft + x_ + g->left, top = kLogicalTop + y_ - g->top;
  for (int r = 0; r < g->height; ++r)
    for (int c = 0; c < g->width; ++c) {
      const size_t at = static_cast<size_t>(r * rowBytes + c / 8);
      if (at < g->rows.size() && ((g->rows[at] >> (7 - c % 8)) & 1))
        page_.set(static_cast<int>(left + c), static_cast<int>(top + r));
    }
  x_ += g->deltaQuarterDots / 4;
}

}  // namespace

std::vector<PageImage> renderPcl(std::string_view stream) {
  return PclInterpreter(stream).run();
}

namespace {

constexpr int kEpsonColumnsPerInch = 240;
constexpr int kImageDotsPerInch = 300;
constexpr int kPinRows = 3;  // feed units between two pins

class EscPInterpreter {
 public:
  EscPInterpreter(std::string_view s, int feedsPerInch) : s_(s), feedsPerInch_(feedsPerInch) {}
  std::vector<PageImage> run();

 private:
  int byte() { return pos_ < s_.size() ? static_cast<uint8_t>(s_[pos_++]) : -1; }
  int count() {
    const int low = byte(), high = byte();
    return low < 0 || high < 0 ? 0 : low | high << 8;
  }
  void escape();
  void columns(int width);  // width in 1/240 inch of a column
  void dot(long column, long row);
  void eject();

  std::string_view s_;
  int feedsPerInch_;
  size_t pos_ = 0;
  std::vector<PageImage> pages_;
  PageImage page_;
  long x_ = 0, y_ = 0;  // 1/240 inch from the head's left end; feed units from the top
  int lineSpacing_ = 36;
};

std::vector<PageImage> EscPInterpreter::run() {
  for (int b; (b = byte()) >= 0;) {
    if (b == 0x1B) {
      escape();
    } else if (b == '\r') {
      x_ = 0;
    } else if (b == '\n') {
      y_ += lineSpacing_;
    } else if (b == '\f') {
      eject();
    }
    // Characters in the printer's own font are not drawn.
  }
  eject();
  return std::move(pages_);
}

void EscPInterpreter::eject() {
  if (page_.marked) pages_.push_back(std::move(page_));
  page_ = PageImage{};
  x_ = y_ = 0;
}

void EscPInterpreter::escape() {
  switch (byte()) {
    case 'J':
      y_ += std::max(byte(), 0);
      break;
    case '3':
      lineSpacing_ = std::max(byte(), 0);
      break;
    case 'L':
      columns(2);
      break;
    case 'Z':
      columns(1);
      break;
    case '-':  // underline on or off: one operand
      byte();
      break;
    case '@':
      lineSpacing_ = 36;
      break;
    default:  // bold on and off (E, F) and anything else without operands
      break;
  }
}

void EscPInterpreter::columns(int width) {
  const int n = count();
  for (int k = 0; k < n; ++k) {
    const int bits = byte();
    if (bits < 0) return;
    for (int pin = 0; pin < 8; ++pin)
      if ((bits >> (7 - pin)) & 1)
        for (int w = 0; w < width; ++w) dot(x_ + w, y_ + kPinRows * pin);
    x_ += width;
  }
}

// The 300-dpi dots an Epson dot covers: those whose top left corner falls inside it.
void EscPInterpreter::dot(long column, long row) {
  const long c = column + kEpsonLeftColumns, r = row + kEpsonTopRows;
  const long left = (c * kImageDotsPerInch + kEpsonColumnsPerInch - 1) / kEpsonColumnsPerInch;
  const long right =
      ((c + 1) * kImageDotsPerInch + kEpsonColumnsPerInch - 1) / kEpsonColumnsPerInch;
  const long top = (r * kImageDotsPerInch + feedsPerInch_ - 1) / feedsPerInch_;
  const long bottom = ((r + 1) * kImageDotsPerInch + feedsPerInch_ - 1) / feedsPerInch_;
  for (long y = top; y < bottom; ++y)
    for (long x = left; x < right; ++x) page_.set(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

std::vector<PageImage> renderEscP(std::string_view stream, int feedsPerInch) {
  return EscPInterpreter(stream, feedsPerInch).run();
}

namespace {

// The libpng part, with no C++ object alive across its setjmp: rows of packed dots, white
// as 1.
bool writePackedRows(std::FILE* f, const uint8_t* rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  constexpr png_uint_32 kDotsPerMetre = 11811;  // 300 per inch
  png_set_pHYs(png, info, kDotsPerMetre, kDotsPerMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<uint8_t*>(rows + static_cast<size_t>(y) * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const PageImage& page, const std::string& path, std::string& error) {
  const size_t rowBytes = static_cast<size_t>(page.width + 7) / 8;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(page.height), 0xFF);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.dots[static_cast<size_t>(y * page.width + x)])
        rows[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] &=
            static_cast<uint8_t>(~(0x80 >> (x % 8)));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && writePackedRows(f, rows.data(), page.width, page.height);
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) error = "can't write " + path;
  return ok;
}

}  // namespace corv
