// A field of a stored screen as the screen and its form's handler both see it: the field
// types, the decoded field descriptor, and the entry state a handler reads while it answers
// for the field. Plain data: the descriptor's packing and the editing itself are the
// screens' (screens/screen_text.h, screens/field_entry.h).
#pragma once

#include <string>

#include "model/form_record.h"

namespace corv {

// Field types.
namespace ftype {
inline constexpr int kText = 0;
inline constexpr int kWhole = 1;
inline constexpr int kDate = 2;
inline constexpr int kDateOrText = 3;
inline constexpr int kCheck = 7;
inline constexpr int kYesNo = 8;
inline constexpr int kPerson = 9;
inline constexpr int kWhole10 = 10;
inline constexpr int kCents = 12;
}  // namespace ftype

struct CurrentField {
  int number = 0;  // from 1
  int column = 0, row = 0, width = 0, type = 0, slot = 0, notify = 0;
  bool input = false;
  bool upper = false;
  bool numeric = false;
  // Decimals of a numeric type (types 11-19), 0 otherwise.
  int decimals() const { return type >= 11 && type <= 19 ? type - 10 : 0; }
};

// The field entry state, read by handlers during evAccepted and evShowField.
struct FieldEntryState {
  std::string enteredText;   // as edited; empty when the field was left unchanged
  std::string displayText;   // what is drawn: the formatted value, or the text as stored
  Amount enteredAmount = 0;  // a numeric entry's amount (after a keypad adjustment)
  Amount oldAmount = 0;      // the numeric field's stored value when the entry began
  int changedLength = 0;     // length of enteredText; non-zero: the field was changed
  bool editing = false;      // the line editor holds enteredText, not yet checked
};

}  // namespace corv
