#include "platform/key_codes.h"

#include <cctype>

namespace corv::key {

KeyCode altCode(char c) {
  // Scan codes of the letter keys in keyboard order, and of Alt-1 ... Alt-0.
  static constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return static_cast<KeyCode>(kLetterScan[u - 'A'] << 8);
  if (u >= '1' && u <= '9') return static_cast<KeyCode>((0x78 + (u - '1')) << 8);
  if (u == '0') return 0x8100;
  return kNone;
}

}  // namespace corv::key
