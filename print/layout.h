// The layout interpreter: turns the lines of a stored print layout (layout_code.h) into
// finished print lines, placing literal text, blanks, dot leaders, rules of asterisks,
// text from the bound areas and amounts formatted with the current picture, and hands
// each line to the screen pager and then to the screen, the printer or file, or the
// graphic page. A form's print preparation asks for one section after another.
//
// In data-only mode (printing onto the pre-printed official form, and the graphic form)
// literal text, leaders and rules are left out but still take their columns, so a line
// holds only the data, where the form expects it.
//
// The interpreter trusts nothing in a layout: a byte that is no code, an operand that
// runs past the layout, a reference outside its area, a picture longer than 31, a line
// past column 80 or a section number past the table ends the program with
// "Invalid Print Code: %d"; a letter without an area with "Undefined String Variable: %c"
// or "Undefined Numeric Variable: %c" (all FatalError). No line allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "model/form_record.h"
#include "print/layout_code.h"
#include "print/output.h"
#include "print/print_line.h"

namespace corv {

// One stored layout: its lines up to the end marker, and its section table.
struct PrintLayout {
  const uint8_t* text = nullptr;
  size_t textSize = 0;                // bytes before the end marker
  const uint8_t* sections = nullptr;  // the section table, just after the end marker
  size_t sectionsSize = 0;            // bytes of the table with its 0 word

  // A layout over bytes laid out as stored: the end marker is the first 0x7F that begins
  // a line; what follows it is the section table.
  static PrintLayout fromBytes(std::span<const uint8_t> bytes);
  // The layout prints nothing at all.
  bool empty() const { return text == nullptr || textSize == 0; }
  // Entries of the section table before its 0 word.
  int sectionCount() const;
};

// The print scratch areas: PrintText ('w'), PrintAmounts ('W') and PrintHeading ('n'),
// and the fill character preparation routines put into empty boxes of PrintText.
struct PrintScratch {
  std::array<char, kPrintTextSize> PrintText{};
  std::array<Amount, kPrintAmountCount> PrintAmounts{};
  std::array<char, kPrintHeadingSize> PrintHeading{};
  char fill = '.';

  // Before each form instance: PrintText blank, PrintAmounts 0, and the fill character
  // of the mode: a data-marked '.' normally (it prints as a plain '.', being copied with
  // the mark flipped), a blank in data-only mode (it prints as a marked blank: nothing).
  void startInstance(bool dataOnly);
  // PrintHeading: the owner's social security number (11) and name (55), blank-padded.
  void setHeading(std::string_view ssn, std::string_view name);
};

// The areas the variable letters are bound to. An entry is a record's string area or
// slots from an offset (resolved at each use, so a record buffer may be refilled), or a
// fixed area; letters without an entry are unbound.
class LayoutBindings {
 public:
  struct TextArea {
    const char* data = nullptr;
    int size = 0;
  };
  struct SlotArea {
    const Amount* data = nullptr;
    int count = 0;
  };

  // REQUIRES: letter is a lower-case letter (text) or an upper-case letter (slots).
  void bindText(char letter, const FormRecord& record, int from = 0);
  void bindText(char letter, const char* data, int size);
  void bindSlots(char letter, const FormRecord& record, int from = 0);
  void bindSlots(char letter, const Amount* data, int count);

  // data is null for an unbound letter.
  TextArea text(char letter) const;
  SlotArea slots(char letter) const;

 private:
  struct Entry {
    const FormRecord* record = nullptr;
    const void* data = nullptr;
    int from = 0;
    int size = 0;
  };
  static int index(char letter);
  std::array<Entry, 26> text_{};
  std::array<Entry, 26> slots_{};
};

// The bindings of the program: a/A the taxpayer record, b/B its status characters and its
// carry slots (kStatusCharactersOffset, kTaxpayerSlotsFrom), d/D the current preparer entry, f/F
// the screen record, g/G and h/H the two work records, n PrintHeading, w/W PrintText/PrintAmounts.
LayoutBindings standardBindings(const RecordBuffers& records, const FormRecord& preparer,
                                const PrintScratch& scratch);

class LayoutInterpreter {
 public:
  explicit LayoutInterpreter(PrintOutput& output) : output_(output) {}

  // The layout of the form instance being printed, and the instance's state.
  const PrintLayout* layout = nullptr;
  FormInstanceState instance;
  LayoutBindings bindings;
  // Some section was printed during the run.
  bool found = false;
  // While a graphic page is active, lines go to it (without data marks) instead of to
  // the output.
  std::function<void(const PrintLine&)> graphicPage;

  // Before each form instance: its layout; the first line comes next, nothing printed.
  void startInstance(const PrintLayout* instanceLayout, bool dataOnly, bool formFeedBefore);

  // k = 0: a new form page (margin, the form feed before the form when the paper handling
  // wants it) and section 0; k < 0: only the page start; k > 0: section k. Nothing when
  // the run is stopped or the layout is empty; otherwise the instance counts as printed
  // and the run as having found data.
  void printSection(int k);
  // Interprets the next line: false when it ended its section, at the end marker, or
  // when the run is stopped (then without producing a line).
  bool interpretLine();

  // The line interpreted last.
  const PrintLine& line() const { return line_; }
  std::string_view picture() const { return {picture_.data(), pictureLength_}; }

 private:
  [[noreturn]] void invalidCode(int value) const;
  int operand(uint8_t code);
  void advance(uint8_t code, int count);
  void fill(uint8_t code, int count, uint8_t ch);
  void literal(uint8_t code);
  void setPicture(uint8_t code);
  void stringVariable(uint8_t letter);
  void amountVariable(uint8_t letter);
  void route();

  PrintOutput& output_;
  const uint8_t* pos_ = nullptr;
  const uint8_t* end_ = nullptr;
  std::array<char, kMaxPictureLength> picture_{};
  size_t pictureLength_ = 0;
  PrintLine line_;
  int column_ = 0;
  uint8_t mask_ = kDataMark;
  int shift_ = 0;
  bool showZero_ = false;
};

}  // namespace corv
