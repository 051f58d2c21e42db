// Field display and field entry: drawing a field's stored value, and editing one field in
// the line editor, checking the entry against the field's type, and storing it in the bound
// record. A rejected entry shows its message and is edited again; the record changes only
// once an entry has passed every check (and the handler's evAccepted), or not at all.
//
// On a numeric field the keypad + and - end the entry like ENTER but add the typed amount
// to the stored one, or subtract it from it, before the result is checked against the
// field's width: a column of figures can be totalled in one field.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "console/input.h"
#include "console/video.h"
#include "model/fields.h"
#include "model/form_record.h"
#include "model/handler_event.h"
#include "platform/key_codes.h"
#include "screens/formats.h"
#include "screens/screen_text.h"

namespace corv {

// Messages of the code fields.
inline constexpr std::string_view kMustBeCheck = "MUST BE \"X, \"1\", or BLANK";
inline constexpr std::string_view kMustBeYesNo = "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK";
inline constexpr std::string_view kMustBePerson = "MUST BE \"T\" or \"S\"";

// The keys that end the editing of a field on a data-entry screen, then the keypad + and -
// that adjust an amount (those two end the edit of numeric fields only; elsewhere they
// beep like any key without a use).
inline constexpr std::array<KeyCode, 25> kStandardExitKeys = {
    key::kF1,           key::kF2,   key::kF3,         key::kF4,         key::kF5,
    key::kPageUp,       key::kF6,   key::kPageDown,   key::kF7,         key::kUp,
    key::kF8,           key::kDown, key::kEnter,      key::kF9,         key::kShiftTab,
    key::kF10,          key::kTab,  key::kCtrlHome,   key::kCtrlPageUp, key::kCtrlEnd,
    key::kCtrlPageDown, key::kEsc,  key::kFieldClick, key::kKeypadPlus, key::kKeypadMinus};

// Drawing modes of drawField.
namespace drawmode {
inline constexpr int kZeroBlank = 0;  // zero amounts blank
inline constexpr int kShowZero = 1;   // zero amounts shown as "0"
inline constexpr int kSkipBlank = 2;  // zero amounts blank, and a blank result not drawn
}  // namespace drawmode

// What display and entry work with. The references are to state owned by the running
// screen, which handlers read and write.
struct FieldEntryContext {
  Video& video;
  Input& input;
  FormRecord* record;   // the record bound to the screen
  CurrentField& field;  // the field being drawn or edited
  FieldEntryState& entry;
  std::optional<std::string>& errorMessage;  // set by validation and by the handler
  // The screen's handler, asked evShowField before a notify field is drawn and evAccepted
  // after a notify field's entry passed its type check. Empty: every answer is kYes.
  std::function<Answer(Event event)> handler;
  // Shows a message in the message box and waits until it is acknowledged.
  std::function<void(const std::string&)> showMessage;
};

struct EntryResult {
  KeyCode key = 0;       // the key that ended the entry
  bool changed = false;  // the user changed the field and the entry was stored
};

// Draws field (which becomes ctx.field) in the input-field or display-field attribute,
// unless its handler answers evShowField with kNo.
// REQUIRES: ctx.record is set.
void drawField(FieldEntryContext& ctx, const CurrentField& field, int mode);

// Edits field (which becomes ctx.field) until the entry is valid, discarded with ESC or
// left unchanged, then stores it. exitKeys are the keys that end the edit besides ENTER
// (normally kStandardExitKeys).
// REQUIRES: ctx.record is set.
EntryResult enterField(FieldEntryContext& ctx, const CurrentField& field,
                       std::span<const KeyCode> exitKeys);

// After enterField was cut short inside the line editor (a stop request left it), checks
// the text as it stood there and stores it as ENTER would have, showing no message. True
// when the text differed from the field's value, passed every check and was stored; false
// (the record untouched) otherwise, and when no edit was in progress.
bool acceptInterruptedEntry(FieldEntryContext& ctx, const CurrentField& field);

}  // namespace corv
