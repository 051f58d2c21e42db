#include "core/entry_fields.h"

#include "console/prompts.h"
#include "screens/navigation.h"

namespace corv {

namespace {

FieldEntryContext entryContext(Program& p) {
  ScreenContext& c = p.ctx;
  return FieldEntryContext{
      p.con.video,
      p.con.input,
      c.record,
      c.current,
      c.fieldEntry,
      c.errorMessage,
      [&p](Event event) {
        return p.ctx.entry && p.ctx.entry->handler ? p.ctx.entry->handler(event) : Answer::kYes;
      },
      [&p](const std::string& m) { messageBox(p.con, m); }};
}

Navigator navigator(Program& p) {
  ScreenContext& c = p.ctx;
  return Navigator{c.fields, c.cursorField, c.fieldCount, c.fixedFields, c.goalColumn};
}

}  // namespace

void decodeEntryFields(Program& p) {
  ScreenContext& c = p.ctx;
  const StoredScreen& s = *c.entry->stored;
  int n = s.definition[0];
  c.fields.clear();
  for (int i = 1; i <= n; ++i) c.fields.push_back(decodeDescriptor(s.fieldTable + (i - 1) * 5, i));
}

CurrentField entryField(const Program& p, int number) {
  return p.ctx.fields[number - 1];
}

void drawEntryField(Program& p, int number, int mode) {
  FieldEntryContext ctx = entryContext(p);
  drawField(ctx, p.ctx.fields[number - 1], mode);
}

FieldOutcome enterEntryField(Program& p) {
  FieldEntryContext ctx = entryContext(p);
  EntryResult r = enterField(ctx, p.ctx.fields[p.ctx.cursorField - 1], kStandardExitKeys);
  return FieldOutcome{r.key, r.changed};
}

bool acceptInterruptedEntryField(Program& p) {
  FieldEntryContext ctx = entryContext(p);
  return acceptInterruptedEntry(ctx, p.ctx.fields[p.ctx.cursorField - 1]);
}

bool firstEntryInput(Program& p) {
  return navigator(p).firstInputField();
}

bool navigateEntry(Program& p, KeyCode k) {
  return navigator(p).navigate(k);
}

KeyCode entryFieldAt(Program& p, int row, int column) {
  return navigator(p).fieldAt(row, column);
}

bool fieldDiffersFromSnapshot(const Program& p, int number) {
  const CurrentField& f = p.ctx.fields[number - 1];
  const FormRecord& r = *p.ctx.record;
  if (!r.hasSnapshots) return false;
  if (f.numeric) return f.slot < r.slotCount() && r.slots[f.slot] != r.savedSlots[f.slot];
  for (int i = 0; i < f.width && f.slot - 1 + i < r.stringSize(); ++i) {
    if (r.strings[f.slot - 1 + i] != r.savedStrings[f.slot - 1 + i]) return true;
  }
  return false;
}

void snapshotField(Program& p, int number) {
  const CurrentField& f = p.ctx.fields[number - 1];
  FormRecord& r = *p.ctx.record;
  if (!r.hasSnapshots) return;
  if (f.numeric) {
    if (f.slot < r.slotCount()) r.savedSlots[f.slot] = r.slots[f.slot];
  } else {
    for (int i = 0; i < f.width && f.slot - 1 + i < r.stringSize(); ++i) {
      r.savedStrings[f.slot - 1 + i] = r.strings[f.slot - 1 + i];
    }
  }
}

}  // namespace corv
