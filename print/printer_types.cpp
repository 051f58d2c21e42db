#include "print/printer_types.h"

namespace corv {

namespace {

using G = GraphicMode;

constexpr PrinterType kPrinterTypes[kPrinterTypeCount] = {
    {"", "", "", "", G::kNone, "Generic (no control codes)"},
    {"^[E", "^[R", "^[O", "^[&", G::kNone, "Brother - most models"},
    {"^[X", "^[Y", "^[!", "^[\"", G::kNone, "C.Itoh 1550, 7500, 8510"},
    {"^[_", "^[R", "^[O", "^[&", G::kNone, "C.Itoh 1570, A10-20, F10-40"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kNone, "Citizen"},
    {"^[E", "^[R", "^[O", "^[&", G::kNone, "Diablo"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kEpsonFx, "Epson FX Series"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kEpsonLq, "Epson LQ Series"},
    {"^[&dD", "^[&d@", "^[(s3B", "^[(s0B", G::kLaserJet, "HP LaserJet+, II, III, etc."},
    {"^[&dD", "^[&d@", "^[(s3B", "^[(s0B", G::kDeskJet, "HP InkJet/DeskJet"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kEpsonFx, "IBM ProPrinter"},
    {"^[C", "^[D", "^[T", "^[I", G::kNone, "Okidata 90, 180 series"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kNone, "Panasonic"},
    {"^[-1", "^[-0", "^[E", "^[F", G::kNone, "Star Micronix"},
};

// The byte a caret pair stands for, or nothing when the pair is not defined.
std::optional<uint8_t> caretByte(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= '@' && c <= '_') return static_cast<uint8_t>(c - 64);
  switch (c) {
    case '?':
      return 127;
    case '!':
      return '^';
    case '#':
      return ' ';
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<ControlCode> decodeControlCodes(std::string_view text) {
  if (text.size() > kControlCodeTextSize) text = text.substr(0, kControlCodeTextSize);
  if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  ControlCode code;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ') continue;
    uint8_t byte = static_cast<uint8_t>(c);
    if (c == '^') {
      if (i + 1 == text.size()) return std::nullopt;
      std::optional<uint8_t> pair = caretByte(text[++i]);
      if (!pair) return std::nullopt;
      byte = *pair;
    }
    // Every byte comes from at least one character of a text of at most 15.
    code.bytes[code.length++] = byte;
  }
  return code;
}

std::span<const PrinterType, kPrinterTypeCount> printerTypes() {
  return std::span<const PrinterType, kPrinterTypeCount>(kPrinterTypes);
}

}  // namespace corv
