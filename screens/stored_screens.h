// The stored screens: for each catalogue row, its screen definition (field count, 6-byte
// record code, a 0 byte, then the packed screen text) and its field table (5 bytes per
// field). Generated at build time from data/screens by the screen compiler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corv {

struct StoredScreen {
  const uint8_t* definition;
  size_t definitionSize;
  const uint8_t* fieldTable;  // fieldCount x 5 bytes (may be null when there are none)
  uint8_t fixedFields = 0;    // leading fields the source declares fixed (a handler may use it)
};

// REQUIRES: 0 <= row < kCatalogueSize.
const StoredScreen& storedScreen(int row);

}  // namespace corv
