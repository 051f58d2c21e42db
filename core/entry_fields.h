// The fields of the running data-entry screen: decoding them from the current row's field
// table, drawing them, editing the current one, moving between them and the click test.
#pragma once

#include "core/program.h"
#include "screens/field_entry.h"
#include "screens/screen_text.h"

namespace corv {

struct FieldOutcome {
  KeyCode key = 0;
  bool changed = false;
};

// Decodes the current row's field table into ctx.fields.
void decodeEntryFields(Program& p);
CurrentField entryField(const Program& p, int number);
// Draws field number in mode (1: zero amounts shown as 0).
void drawEntryField(Program& p, int number, int mode);
// Edits the current field (ctx.cursorField).
FieldOutcome enterEntryField(Program& p);
// Stores the text a stop request left in the editor of the current field, when it is
// valid (see acceptInterruptedEntry); true when the record changed.
bool acceptInterruptedEntryField(Program& p);
// Makes the first input field current; false when the screen has none.
bool firstEntryInput(Program& p);
// Offers a key to navigation; true when it moved the cursor.
bool navigateEntry(Program& p, KeyCode key);
// Mouse hit test on the input fields: kFieldClick with the field made current, or 0.
KeyCode entryFieldAt(Program& p, int row, int column);
// Whether the field's value in the screen record differs from its snapshot.
bool fieldDiffersFromSnapshot(const Program& p, int number);
// Copies the field's value into the snapshot.
void snapshotField(Program& p, int number);

}  // namespace corv
