// Printer types: the built-in table of printers with their underline and bold control codes
// and graphic mode, and the caret notation the codes are written in. Choosing a type on
// the printer setup copies its codes, graphic mode and name into the options.
//
// Caret notation: blanks are ignored; "^" followed by '@'..'_' (letters in either case)
// is that character - 64 (so "^[" is ESC), "^?" is 127, "^!" a caret and "^#" a blank;
// "^" before any other character, or as the last character, makes the text invalid; every
// other character stands for itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corv {

// Graphic modes of the printer types (the graphic Form 1040).
enum class GraphicMode : uint8_t {
  kLaserJet = 0,
  kDeskJet = 1,
  kEpsonFx = 2,
  kEpsonLq = 3,
  kNone = 4
};

inline constexpr int kControlCodeTextSize = 15;

// A decoded control code: at most 15 bytes.
struct ControlCode {
  std::array<uint8_t, kControlCodeTextSize> bytes{};
  int length = 0;

  bool empty() const { return length == 0; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(length)};
  }
};

// Decodes the caret notation of text (of which at most the first 15 characters count; a
// NUL ends it early, as in the fixed option fields). Nothing when the text is invalid.
std::optional<ControlCode> decodeControlCodes(std::string_view text);

struct PrinterType {
  std::string_view underlineOn;
  std::string_view underlineOff;
  std::string_view boldOn;
  std::string_view boldOff;
  GraphicMode graphicMode;
  std::string_view name;
};

inline constexpr int kPrinterTypeCount = 14;

// The 14 printer types, in the order the printer setup lists them.
std::span<const PrinterType, kPrinterTypeCount> printerTypes();

}  // namespace corv
