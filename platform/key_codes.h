// Key codes: the 16-bit event codes the whole program works with. A key is the BIOS
// keystroke's scan code x 256 + character code reduced as the event stream does it: a
// printable or control character is the character alone (ENTER is 10), an extended key is
// its scan code x 256, keypad + and - keep both bytes so they stay apart from "+" and "-".
#pragma once

#include <cstdint>

namespace corv {

using KeyCode = uint16_t;

namespace key {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;
inline constexpr KeyCode kEnter = 10;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kCtrlBackspace = 127;
inline constexpr KeyCode kShiftTab = 0x0F00;
inline constexpr KeyCode kF1 = 0x3B00;
inline constexpr KeyCode kF2 = 0x3C00;
inline constexpr KeyCode kF3 = 0x3D00;
inline constexpr KeyCode kF4 = 0x3E00;
inline constexpr KeyCode kF5 = 0x3F00;
inline constexpr KeyCode kF6 = 0x4000;
inline constexpr KeyCode kF7 = 0x4100;
inline constexpr KeyCode kF8 = 0x4200;
inline constexpr KeyCode kF9 = 0x4300;
inline constexpr KeyCode kF10 = 0x4400;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kPageUp = 0x4900;
inline constexpr KeyCode kKeypadMinus = 0x4A2D;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kKeypadPlus = 0x4E2B;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kPageDown = 0x5100;
inline constexpr KeyCode kIns = 0x5200;
inline constexpr KeyCode kDel = 0x5300;
inline constexpr KeyCode kCtrlLeft = 0x7300;
inline constexpr KeyCode kCtrlRight = 0x7400;
inline constexpr KeyCode kCtrlEnd = 0x7500;
inline constexpr KeyCode kCtrlPageDown = 0x7600;
inline constexpr KeyCode kCtrlHome = 0x7700;
inline constexpr KeyCode kCtrlPageUp = 0x8400;
inline constexpr KeyCode kFieldClick = 0xF001;  // a click made an input field current

// F1..F10 by number (1-10).
constexpr KeyCode function(int n) {
  return static_cast<KeyCode>(0x3B00 + (n - 1) * 0x100);
}

// Alt-letter and Alt-digit codes: the BIOS scan code of the key, character byte 0.
KeyCode altCode(char c);
}  // namespace key

}  // namespace corv
