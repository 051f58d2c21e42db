#include "print/pk_raster.h"

#include <algorithm>
#include <cassert>

namespace corv {

int NybbleReader::next() {
  if (pos_ / 2 >= bytes_.size()) {
    overrun_ = true;
    return 0;
  }
  const uint8_t b = bytes_[pos_ / 2];
  const int n = (pos_ % 2 == 0) ? (b >> 4) : (b & 0x0F);
  ++pos_;
  return n;
}

namespace {

// The largest run that fits the two-nybble form.
constexpr long twoNybbleLimit(int dynF) {
  return (13 - dynF) * 16 + dynF;
}

long readNumber(NybbleReader& in, int dynF) {
  int i = in.next();
  if (i == 0) {
    // L - 1 zeros, then the L nybbles of the value.
    int more = 1;
    int v;
    while ((v = in.next()) == 0) {
      if (in.overrun() || more > 8) return -1;
      ++more;
    }
    long value = v;
    for (int k = 0; k < more; ++k) value = value * 16 + in.next();
    return in.overrun() ? -1 : value - 15 * dynF + 193;
  }
  if (i <= dynF) return i;
  if (i < 14) return 16L * i + in.next() - 15L * dynF - 15;
  return -1;  // a repeat count where a run must stand
}

}  // namespace

long readPackedNumber(NybbleReader& in, int dynF, long* repeat) {
  NybbleReader peek = in;
  const int i = peek.next();
  if (i == 14) {
    in.next();
    *repeat = readNumber(in, dynF);
    return -1;
  }
  if (i == 15) {
    in.next();
    *repeat = 1;
    return -1;
  }
  return readNumber(in, dynF);
}

bool decodePackedRaster(std::span<const uint8_t> raster, int width, int height,
                        std::vector<uint8_t>& rows) {
  const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
  rows.assign(rowBytes * static_cast<size_t>(height), 0);
  if (width == 0 || height == 0) return true;
  if (raster.empty()) {
    rows.clear();
    return false;
  }
  const int dynF = raster[0] >> 4;
  bool black = (raster[0] & 0x08) != 0;
  std::span<const uint8_t> body = raster.subspan(1);

  if (dynF == kPlainBits) {
    const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (body.size() * 8 < bits) {
      rows.clear();
      return false;
    }
    for (size_t k = 0; k < bits; ++k) {
      if ((body[k / 8] >> (7 - k % 8)) & 1) {
        const size_t r = k / static_cast<size_t>(width), c = k % static_cast<size_t>(width);
        rows[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
      }
    }
    return true;
  }

  NybbleReader in(body);
  int row = 0, col = 0;
  long repeat = 0;
  std::vector<uint8_t> current(rowBytes, 0);
  while (row < height) {
    long run = readPackedNumber(in, dynF, &repeat);
    if (run == -1) {
      if (repeat < 0 || in.overrun()) break;
      continue;
    }
    if (run < 0 || in.overrun()) break;
    while (run > 0 && row < height) {
      const long take = std::min<long>(run, width - col);
      if (black) {
        for (long c = col; c < col + take; ++c)
          current[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
      }
      col += static_cast<int>(take);
      run -= take;
      if (col == width) {
        for (long k = 0; k <= repeat && row < height; ++k, ++row)
          std::copy(current.begin(), current.end(), rows.begin() + row * rowBytes);
        std::fill(current.begin(), current.end(), 0);
        repeat = 0;
        col = 0;
      }
    }
    if (run > 0) {  // a run past the bitmap's end
      row = -1;
      break;
    }
    black = !black;
  }
  if (row != height) {
    rows.clear();
    return false;
  }
  return true;
}

namespace {

// Appends nybbles to a byte vector.
struct NybbleWriter {
  std::vector<uint8_t> bytes;
  bool half = false;
  void put(int n) {
    if (!half) {
      bytes.push_back(static_cast<uint8_t>(n << 4));
    } else {
      bytes.back() |= static_cast<uint8_t>(n);
    }
    half = !half;
  }
};

void writeNumber(NybbleWriter& out, long n, int dynF) {
  assert(n >= 1);
  if (n <= dynF) {
    out.put(static_cast<int>(n));
  } else if (n <= twoNybbleLimit(dynF)) {
    const long m = n - dynF - 1;
    out.put(static_cast<int>(m / 16 + dynF + 1));
    out.put(static_cast<int>(m % 16));
  } else {
    const long v = n + 15L * dynF - 193;
    int length = 0;
    for (long t = v; t > 0; t >>= 4) ++length;
    for (int k = 1; k < length; ++k) out.put(0);
    for (int k = length - 1; k >= 0; --k) out.put(static_cast<int>((v >> (4 * k)) & 0xF));
  }
}

// A row stream with the repeats taken out: the runs of the collapsed bitmap, and before
// which run each repeat count goes.
struct RunStream {
  std::vector<long> runs;
  std::vector<std::pair<size_t, long>> repeats;  // (index of the run it precedes, count)
  bool firstBlack = false;
};

RunStream runStream(int width, int height, const std::vector<bool>& dots) {
  auto rowAt = [&](int r) { return dots.begin() + static_cast<long>(r) * width; };
  auto sameRows = [&](int a, int b) { return std::equal(rowAt(a), rowAt(a) + width, rowAt(b)); };
  auto solid = [&](int r) {
    return std::all_of(rowAt(r), rowAt(r) + width, [&](bool d) { return d == *rowAt(r); });
  };
  RunStream s;
  s.firstBlack = !dots.empty() && dots[0];
  bool colour = s.firstBlack;
  long run = 0;
  for (int r = 0; r < height;) {
    int copies = 0;
    // Solid rows need no repeat count: their runs pass through them.
    if (!solid(r)) {
      while (r + copies + 1 < height && sameRows(r, r + copies + 1)) ++copies;
    }
    // The count is read once the previous row is complete, before the first run that
    // starts in this row.
    bool placed = copies == 0;
    for (int c = 0; c < width; ++c) {
      const bool d = *(rowAt(r) + c);
      // A run that comes from the row above ends inside this row (it is not solid); the
      // count goes after it.
      const bool spanning = c == 0 && run > 0 && d == colour;
      if (d != colour) {
        s.runs.push_back(run);
        run = 0;
        colour = d;
      }
      if (!placed) {
        s.repeats.emplace_back(s.runs.size() + (spanning ? 1 : 0), copies);
        placed = true;
      }
      ++run;
    }
    r += copies + 1;
  }
  s.runs.push_back(run);
  return s;
}

std::vector<uint8_t> packRuns(const RunStream& s, int dynF) {
  NybbleWriter out;
  out.bytes.push_back(static_cast<uint8_t>(dynF << 4 | (s.firstBlack ? 0x08 : 0)));
  out.half = false;
  size_t next = 0;
  for (size_t k = 0; k < s.runs.size(); ++k) {
    while (next < s.repeats.size() && s.repeats[next].first == k) {
      const long count = s.repeats[next].second;
      if (count == 1) {
        out.put(15);
      } else {
        out.put(14);
        writeNumber(out, count, dynF);
      }
      ++next;
    }
    writeNumber(out, s.runs[k], dynF);
  }
  return out.bytes;
}

}  // namespace

std::vector<uint8_t> encodePackedRaster(int width, int height, const std::vector<bool>& dots) {
  assert(dots.size() == static_cast<size_t>(width) * static_cast<size_t>(height));
  const size_t bits = dots.size();
  std::vector<uint8_t> best(1 + (bits + 7) / 8, 0);
  best[0] = kPlainBits << 4;
  for (size_t k = 0; k < bits; ++k)
    if (dots[k]) best[1 + k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
  if (bits == 0) return best;

  const RunStream s = runStream(width, height, dots);
  for (int dynF = 0; dynF < kPlainBits; ++dynF) {
    std::vector<uint8_t> packed = packRuns(s, dynF);
    if (packed.size() < best.size()) best = std::move(packed);
  }
  return best;
}

}  // namespace corv
