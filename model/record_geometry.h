// Record geometry: how many numeric slots and string-area bytes each kind of record buffer
// holds, owned here once for every layer. Slots are numbered from 0; string positions from
// 1, and the area's last byte is its NUL, so positions run 1 to stringSize - 1. The sizes
// bound what the stored screens, the print layouts and the return files may address and
// never change.
#pragma once

namespace corv {

struct RecordGeometry {
  int slots;
  int stringSize;  // including the final NUL
};

// The taxpayer record, the exchange area between forms; its slots and positions are named
// in forms/taxpayer_record.h.
inline constexpr RecordGeometry kTaxpayerGeometry{310, 513};

// Every other record: the screen buffer, the two work buffers and the setup screens'.
inline constexpr RecordGeometry kFormGeometry{130, 769};

}  // namespace corv
