// Block: the 256-byte unit of a block file, and the little-endian field access that every
// layer of the storage engine uses on it. A block is 254 bytes of payload followed by the
// CRC of those bytes; block numbers are unsigned 16-bit, start at 1, and 0 means "none".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corv {

inline constexpr size_t kBlockSize = 256;
inline constexpr size_t kBlockPayload = 254;  // the CRC follows at bytes 254-255
using Block = std::array<uint8_t, kBlockSize>;
using BlockNumber = uint16_t;

inline uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace corv
