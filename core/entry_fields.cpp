#include "core/entry_fields.h"

#include <string>

#include "console/line_editor.h"

namespace corv {

CurrentField entryField(const Program& p, int number) {
  return decodeDescriptor(p.ctx.entry->stored->fieldTable + (number - 1) * 5, number);
}

void drawEntryField(Program& p, int number, int /*mode*/) {
  CurrentField f = entryField(p, number);
  Video& v = p.con.video;
  v.setAttribute(f.input ? role::kInputField : role::kDisplayField);
  FormRecord& r = *p.ctx.record;
  std::string text;
  if (f.numeric) {
    text = std::to_string(f.slot < r.slotCount() ? r.slots[f.slot] : 0);
    if (static_cast<int>(text.size()) < f.width) text.insert(0, f.width - text.size(), ' ');
  } else if (f.slot >= 1 && f.slot + f.width <= r.stringSize()) {
    text = std::string(r.text(f.slot, f.width));
  }
  v.writeAt(f.column, f.row, text, f.width);
}

FieldOutcome enterEntryField(Program& p) {
  CurrentField f = entryField(p, p.ctx.cursorField);
  FormRecord& r = *p.ctx.record;
  static constexpr KeyCode kExit[] = {
      key::kTab,      key::kShiftTab,   key::kUp,           key::kDown,
      key::kPageUp,   key::kPageDown,   key::kF2,           key::kF3,
      key::kF4,       key::kF9,         key::kF10,          key::kCtrlEnd,
      key::kCtrlHome, key::kCtrlPageUp, key::kCtrlPageDown, key::kFieldClick};
  std::string buf;
  if (f.numeric) {
    buf = std::to_string(r.slots[f.slot]);
  } else {
    buf = std::string(r.text(f.slot, f.width));
  }
  p.con.video.setAttribute(role::kInputField);
  bool changed =
      editField(p.con.video, p.con.input, f.column, f.row, buf, f.width, kExit, f.upper ? "u" : "");
  FieldOutcome out{p.con.input.lastKey, false};
  if (changed) {
    if (f.numeric) {
      long long v = 0;
      try {
        v = std::stoll(buf);
      } catch (...) {
        v = 0;
      }
      if (r.slots[f.slot] != v) out.changed = true;
      r.slots[f.slot] = static_cast<Amount>(v);
    } else if (r.text(f.slot, f.width) != std::string_view(buf).substr(0, f.width)) {
      r.setText(f.slot, buf, f.width);
      out.changed = true;
    }
  }
  drawEntryField(p, f.number, 1);
  return out;
}

bool firstEntryInput(Program& p) {
  for (int n = p.ctx.fixedFields + 1; n <= p.ctx.fieldCount; ++n) {
    if (entryField(p, n).input) {
      p.ctx.cursorField = n;
      p.ctx.goalColumn = entryField(p, n).column;
      return true;
    }
  }
  return false;
}

bool navigateEntry(Program& p, KeyCode k) {
  int step = 0;
  if (k == key::kTab || k == key::kEnter || k == key::kDown) step = 1;
  if (k == key::kShiftTab || k == key::kUp) step = -1;
  if (k == key::kFieldClick) return true;
  if (step == 0) return false;
  int n = p.ctx.cursorField;
  int span = p.ctx.fieldCount - p.ctx.fixedFields;
  for (int i = 0; i < span; ++i) {
    n += step;
    if (n > p.ctx.fieldCount) n = p.ctx.fixedFields + 1;
    if (n <= p.ctx.fixedFields) n = p.ctx.fieldCount;
    if (entryField(p, n).input) {
      p.ctx.cursorField = n;
      return true;
    }
  }
  return true;
}

KeyCode entryFieldAt(Program& p, int row, int column) {
  for (int n = p.ctx.fixedFields + 1; n <= p.ctx.fieldCount; ++n) {
    CurrentField f = entryField(p, n);
    if (f.input && f.row == row && column >= f.column && column < f.column + f.width) {
      p.ctx.cursorField = n;
      return key::kFieldClick;
    }
  }
  return 0;
}

bool fieldDiffersFromSnapshot(const Program& p, int number) {
  CurrentField f = entryField(p, number);
  const FormRecord& r = *p.ctx.record;
  if (!r.hasSnapshots) return false;
  if (f.numeric) return r.slots[f.slot] != r.savedSlots[f.slot];
  for (int i = 0; i < f.width; ++i) {
    if (r.strings[f.slot - 1 + i] != r.savedStrings[f.slot - 1 + i]) return true;
  }
  return false;
}

void snapshotField(Program& p, int number) {
  CurrentField f = entryField(p, number);
  FormRecord& r = *p.ctx.record;
  if (!r.hasSnapshots) return;
  if (f.numeric) {
    r.savedSlots[f.slot] = r.slots[f.slot];
  } else {
    for (int i = 0; i < f.width; ++i) r.savedStrings[f.slot - 1 + i] = r.strings[f.slot - 1 + i];
  }
}

}  // namespace corv
