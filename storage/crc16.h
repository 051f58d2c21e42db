// CRC-16/ARC, the checksum every block carries: polynomial 0x8005 processed bit-reflected
// (0xA001), initial value 0, no final XOR, one byte at a time through a 256-entry table.
// The check value over "123456789" is 0xBB3D.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

uint16_t crc16Arc(const uint8_t* data, size_t length, uint16_t crc = 0);

}  // namespace corv
