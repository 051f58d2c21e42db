#include "setup/preparer_setup.h"

#include <algorithm>

#include "console/prompts.h"
#include "setup/setup_screen.h"

namespace corv {

namespace {

constexpr int kNumberField = 1;

enum class EntryEnd { kNextNumber, kLeave };

// The entry is edited in the setup screens' own record, never in the preparer buffer: a
// menu command run from this screen (a print run reads preparers) loads other entries into
// the buffer. The buffer carries the entry only between GetPrp or PutPrp and these copies.
void copyFromBuffer(SetupEnv& env) {
  const FormRecord& from = env.preparers.entry;
  FormRecord& to = env.screenRecord;
  to.clear();
  for (int s = 0; s < kPreparerSlots; ++s) to.slots[s] = from.slots[s];
  std::copy(from.strings.begin(), from.strings.end() - 1, to.strings.begin());
}

void storeEntry(SetupEnv& env, int number) {
  PreparerFile& pf = env.preparers;
  const FormRecord& from = env.screenRecord;
  pf.ClearPrp();
  for (int s = 0; s < kPreparerSlots; ++s) pf.entry.slots[s] = from.slots[s];
  std::copy(from.strings.begin(), from.strings.begin() + kPreparerStringSize - 1,
            pf.entry.strings.begin());
  pf.current = number;
  pf.PutPrp();
}

void drawAll(SetupEnv& env) {
  for (int n = 1; n <= env.ctx.fieldCount; ++n) drawSetupField(env, n, {});
}

// Reads a preparer number into the buffer until one of 1-20 is entered with ENTER.
// Nothing when the user left the screen.
std::optional<int> readNumber(SetupEnv& env) {
  ScreenContext& c = env.ctx;
  // The number field is never entered by navigation; it is edited here on its own.
  CurrentField number = c.fields[kNumberField - 1];
  number.input = true;
  for (;;) {
    if (env.drawKeys) env.drawKeys(keyflag::kPaging);
    EntryResult r = readSetupField(env, number, {});
    c.lastKey = r.key;
    if (r.key == key::kEnter) {
      int n = env.screenRecord.slots[preparer::kNumberSlot];
      if (n >= 1 && n <= kPreparerCount) return n;
      messageBox(env.con, kPreparerOutOfRange);
      continue;
    }
    if (isLeaveKey(r.key)) {
      if (env.leaveKey && env.leaveKey(r.key)) return std::nullopt;
      continue;
    }
    env.con.video.beep();
  }
}

// Edits the fields of the entry of the current number until F2, an erase or a key that
// leaves the screen.
EntryEnd editEntry(SetupEnv& env, int number) {
  ScreenContext& c = env.ctx;
  bool changed = false;
  c.cursorField = kNumberField;
  firstSetupInput(env);
  for (;;) {
    if (env.drawKeys) env.drawKeys(keyflag::kPaging | keyflag::kArrows | keyflag::kErase);
    const CurrentField& f = c.fields[c.cursorField - 1];
    EntryResult r = readSetupField(env, f, {});
    c.lastKey = r.key;
    if (r.changed) {
      changed = true;
      c.goalColumn = f.column;
    }
    if (navigateSetup(env, r.key)) continue;
    if (r.key == key::kF2) {
      if (changed) storeEntry(env, number);
      return EntryEnd::kNextNumber;
    }
    if (r.key == key::kF3) {
      if (env.confirmYes && env.confirmYes(kErasePreparerPrompt)) {
        // An empty buffer written back frees the entry: its number becomes 0.
        env.screenRecord.clear();
        storeEntry(env, number);
        drawAll(env);
        return EntryEnd::kNextNumber;
      }
      continue;
    }
    if (isLeaveKey(r.key)) {
      if (changed) storeEntry(env, number);
      changed = false;
      if (env.leaveKey && env.leaveKey(r.key)) return EntryEnd::kLeave;
      continue;
    }
    env.con.video.beep();
  }
}

}  // namespace

Answer preparerSetup(SetupEnv& env, Event event) {
  if (event != ev::kEnter) return Answer::kYes;
  if (env.endReturnSelection) env.endReturnSelection();
  PreparerFile& pf = env.preparers;
  FormRecord& r = env.screenRecord;
  bindSetupScreen(env, r);
  SetupHitTest hitTest(env);
  if (env.drawScreen) env.drawScreen();
  for (;;) {
    r.clear();
    drawAll(env);
    std::optional<int> n = readNumber(env);
    if (!n) return Answer::kYes;
    bool found = pf.GetPrp(*n);
    copyFromBuffer(env);
    r.slots[preparer::kNumberSlot] = *n;
    drawSetupField(env, kNumberField, {});
    if (found) drawAll(env);
    if (editEntry(env, *n) == EntryEnd::kLeave) return Answer::kYes;
  }
}

}  // namespace corv
