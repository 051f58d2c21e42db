// Code page 437, the character set of the screen model, as Unicode: what each of the 256
// codes looks like (0 shows as a blank, control codes as their glyphs).
#pragma once

#include <cstdint>
#include <string>

namespace corv {

char32_t cp437ToUnicode(uint8_t code);
// The character as UTF-8.
std::string cp437ToUtf8(uint8_t code);
// The code page 437 code of a Unicode character, or -1 when it has none. ASCII maps to
// itself.
int unicodeToCp437(char32_t ch);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace corv
