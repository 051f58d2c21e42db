// The layout code: the stored form of a print layout, shared by the layout compiler and
// the interpreter. A stored layout is
//
//     line 0 codes, NUL, line 1 codes, NUL, ... 0x7F, section table, 0 word
//
// Each line is a sequence of one-byte codes with their operands; every operand is stored
// as its value plus 32, so every byte before the end marker except the line ends is a
// printable character. The section table is a list of 16-bit little-endian offsets from
// the first byte of the layout: entry k (k = 1, 2, ...) is the first line of section k;
// section 0 starts at the first byte. A section runs up to and including the first line
// holding the section end code, or up to the end marker.
//
//     '$' n c1..cn   literal text          ' ' n   n blanks
//     '.' n          n dots (leader)       '*' n   n asterisks
//     '#' n c1..cn   the current picture   '+' n   next variable moved by n x 64
//     '@'            next amount printed even when 0
//     '^'            next string copied without the data mark
//     '|'            section end (the line is finished first)
//     a-z len off    string variable       A-Z idx amount variable
//
// Letters are bound to fixed areas (kLayoutBindings); a letter without an area is an
// error, as is any other byte.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/taxpayer_record.h"
#include "model/record_geometry.h"
#include "storage/preparer_file.h"

namespace corv {

namespace layout_code {
inline constexpr uint8_t kLineEnd = 0x00;
inline constexpr uint8_t kEndMarker = 0x7F;
inline constexpr uint8_t kLiteral = '$';
inline constexpr uint8_t kBlanks = ' ';
inline constexpr uint8_t kDots = '.';
inline constexpr uint8_t kStars = '*';
inline constexpr uint8_t kPicture = '#';
inline constexpr uint8_t kShift = '+';
inline constexpr uint8_t kShowZero = '@';
inline constexpr uint8_t kUnmarked = '^';
inline constexpr uint8_t kSectionEnd = '|';
}  // namespace layout_code

// Operands are stored as value + kOperandBias and stay printable (at most 126).
inline constexpr int kOperandBias = 32;
inline constexpr int kMaxOperand = 126 - kOperandBias;  // 94
// One '+' shift moves a variable reference by this many characters or slots.
inline constexpr int kShiftUnit = 64;

// A print line has 80 usable columns; the stored layouts keep to the first 74.
inline constexpr int kPrintColumns = 80;
inline constexpr int kLayoutColumns = 74;
inline constexpr int kMaxPictureLength = 31;

// The print scratch areas.
inline constexpr int kPrintTextSize = 200;     // 'w': PrintText
inline constexpr int kPrintAmountCount = 128;  // 'W': PrintAmounts
inline constexpr int kPrintHeadingSize = 76;   // 'n': PrintHeading
inline constexpr int kHeadingSsnOffset = 10, kHeadingSsnWidth = 11;
inline constexpr int kHeadingNameOffset = 21, kHeadingNameWidth = 55;

// Where the b and B bindings start in the taxpayer record: b at the status characters
// (a 0-based offset into the string area, which the record numbers from 1), B at the carry
// slots.
inline constexpr int kStatusCharactersOffset = tpos::kFirstTracked - 1;
inline constexpr int kTaxpayerSlotsFrom = tslot::kFirstTracked;

// The size of the area each letter is bound to: characters for a lower-case letter, slots
// for an upper-case one. The interpreter checks against the areas it is actually given;
// the compiler checks against this table, so both reject a reference that leaves its
// area. A layout test keeps the two in agreement.
struct LayoutBinding {
  char letter;
  int size;
  const char* area;
};

inline constexpr LayoutBinding kLayoutBindings[] = {
    {'a', kTaxpayerGeometry.stringSize, "string area of the taxpayer record"},
    {'A', kTaxpayerGeometry.slots, "slots of the taxpayer record"},
    {'b', kTaxpayerGeometry.stringSize - kStatusCharactersOffset,
     "taxpayer record string area from its status characters"},
    {'B', kTaxpayerGeometry.slots - kTaxpayerSlotsFrom,
     "taxpayer record slots from its carry slots"},
    {'d', kPreparerStringSize, "string area of the current preparer entry"},
    {'D', kPreparerSlots, "slots of the current preparer entry"},
    {'f', kFormGeometry.stringSize, "string area of the screen record"},
    {'F', kFormGeometry.slots, "slots of the screen record"},
    {'g', kFormGeometry.stringSize, "string area of the second work record"},
    {'G', kFormGeometry.slots, "slots of the second work record"},
    {'h', kFormGeometry.stringSize, "string area of the third work record"},
    {'H', kFormGeometry.slots, "slots of the third work record"},
    {'n', kPrintHeadingSize, "PrintHeading (owner's number at 10, name at 21)"},
    {'w', kPrintTextSize, "PrintText"},
    {'W', kPrintAmountCount, "PrintAmounts"},
};

// The size of the area of a letter, or nothing when the letter is unbound.
constexpr std::optional<int> layoutBindingSize(char letter) {
  for (const LayoutBinding& b : kLayoutBindings) {
    if (b.letter == letter) return b.size;
  }
  return std::nullopt;
}

constexpr bool isStringVariable(uint8_t code) {
  return code >= 'a' && code <= 'z';
}
constexpr bool isAmountVariable(uint8_t code) {
  return code >= 'A' && code <= 'Z';
}

}  // namespace corv
