// FormRecord: one record buffer, an array of numeric slots (Amounts) and a blank-filled
// string area with a NUL in its last byte, plus the snapshots callers use to see changes,
// the flags and the block chain of the stored record. The program has four fixed buffers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/record_geometry.h"

namespace corv {

using Amount = int32_t;

inline constexpr int kMaxChainBlocks = 30;

struct FormRecord {
  FormRecord(RecordGeometry geometry, bool withSnapshots)
      : FormRecord(geometry.slots, geometry.stringSize, withSnapshots) {}
  FormRecord(int slotCount, int stringSize, bool withSnapshots)
      : slots(slotCount, 0), strings(stringSize, ' '), hasSnapshots(withSnapshots) {
    strings.back() = '\0';
    if (withSnapshots) {
      savedSlots = slots;
      savedStrings = strings;
    }
  }

  std::vector<Amount> slots;
  std::vector<char> strings;  // stringSize bytes, the last one NUL
  std::vector<Amount> savedSlots;
  std::vector<char> savedStrings;
  bool hasSnapshots;
  bool exists = false;
  bool modified = false;
  bool loaded = false;
  std::array<uint16_t, kMaxChainBlocks> nextp{};
  std::array<char, 6> key{' ', ' ', ' ', ' ', ' ', ' '};

  int slotCount() const { return static_cast<int>(slots.size()); }
  int stringSize() const { return static_cast<int>(strings.size()); }
  std::string_view keyView() const { return {key.data(), key.size()}; }

  // The character at 1-based position pos of the string area.
  // REQUIRES: 1 <= pos < stringSize.
  char& at(int pos) { return strings[pos - 1]; }
  char at(int pos) const { return strings[pos - 1]; }
  // width characters from 1-based position pos.
  std::string_view text(int pos, int width) const {
    return {strings.data() + pos - 1, size_t(width)};
  }
  void setText(int pos, std::string_view s, int width) {
    for (int i = 0; i < width; ++i) at(pos + i) = i < int(s.size()) ? s[i] : ' ';
  }

  // Copies slots and string area into the snapshots (when the buffer has them).
  void snapshot() {
    if (!hasSnapshots) return;
    savedSlots = slots;
    savedStrings = strings;
  }
  // Empties the buffer: slots 0, blanks, no chain, not existing, not modified. The key and
  // the loaded flag stay.
  void clear() {
    std::fill(slots.begin(), slots.end(), 0);
    std::fill(strings.begin(), strings.end(), ' ');
    strings.back() = '\0';
    nextp.fill(0);
    exists = false;
    modified = false;
  }
};

// The four fixed record buffers.
struct RecordBuffers {
  FormRecord taxpayer{kTaxpayerGeometry, false};
  FormRecord screen{kFormGeometry, true};
  FormRecord work2{kFormGeometry, true};
  FormRecord work3{kFormGeometry, true};
};

}  // namespace corv
