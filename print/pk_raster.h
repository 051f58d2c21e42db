// The packed raster encoding of glyph bitmaps, as in the PK font file format.
//
// A raster starts with one byte: dyn_f in its high nybble and, in bit 3, whether the first
// run is black. With dyn_f 14 the bitmap follows as plain bits, row after row with no
// filler between rows, most significant bit first. With dyn_f 0-13 a stream of nybbles
// (high half first) holds packed numbers, each a run of dots of the current colour laid
// along the rows and wrapping from row to row; the colour flips after every run. A packed
// number is one of
//   i in 1..dyn_f                 the number i;
//   i in dyn_f+1..13, then j      16 * (i - dyn_f - 1) + j + dyn_f + 1;
//   0 (L-1 times), then L nybbles v (high first)
//                                 v - 15 * dyn_f + 193 (v has exactly L nybbles);
//   14, then a packed number n    repeat count n for the row being filled;
//   15                            repeat count 1.
// A repeat count belongs to the row being filled when it is read: once that row is
// complete it stands for 1 + the count rows. The runs skip the repeated rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corv {

inline constexpr int kPlainBits = 14;  // dyn_f of a raster held as plain bits

// Reads the nybbles of a packed raster. Past the end it reads zeros and says so.
class NybbleReader {
 public:
  explicit NybbleReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int next();
  bool overrun() const { return overrun_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;  // in nybbles
  bool overrun_ = false;
};

// One packed number of a run stream. *repeat receives the repeat count when the number
// was a repeat count (14 or 15 first) and is left alone otherwise; the return value is
// then -1. A damaged stream gives a negative result.
long readPackedNumber(NybbleReader& in, int dynF, long* repeat);

// Encodes a bitmap of dots (row after row, one bool per dot) with the shortest dyn_f:
// 14 (plain bits) when no run stream is shorter.
// REQUIRES: dots.size() == width * height.
std::vector<uint8_t> encodePackedRaster(int width, int height, const std::vector<bool>& dots);

// The dyn_f the first byte of a raster names.
inline int rasterDynF(std::span<const uint8_t> raster) {
  return raster.empty() ? kPlainBits : raster[0] >> 4;
}

// Decodes a raster into rows of (width + 7) / 8 bytes each, bit 7 the leftmost dot,
// repeated rows written out. False for a raster that does not fill the bitmap exactly
// (rows is then cleared).
bool decodePackedRaster(std::span<const uint8_t> raster, int width, int height,
                        std::vector<uint8_t>& rows);

}  // namespace corv
