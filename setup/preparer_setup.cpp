#include "setup/preparer_setup.h"

#include "console/prompts.h"
#include "setup/setup_screen.h"

namespace corv {

namespace {

constexpr int kNumberField = 1;

enum class EntryEnd { kNextNumber, kLeave };

void drawAll(SetupEnv& env) {
  for (int n = 1; n <= env.ctx.fieldCount; ++n) drawSetupField(env, n, {});
}

// Reads a preparer number into the buffer until one of 1-20 is entered with ENTER.
// Nothing when the user left the screen.
std::optional<int> readNumber(SetupEnv& env) {
  ScreenContext& c = env.ctx;
  PreparerFile& pf = env.preparers;
  // The number field is never entered by navigation; it is edited here on its own.
  CurrentField number = c.fields[kNumberField - 1];
  number.input = true;
  for (;;) {
    if (env.drawKeys) env.drawKeys(keyflag::kPaging);
    EntryResult r = readSetupField(env, number, {});
    c.lastKey = r.key;
    if (r.key == key::kEnter) {
      int n = pf.entry.slots[preparer::kNumberSlot];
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
EntryEnd editEntry(SetupEnv& env) {
  ScreenContext& c = env.ctx;
  PreparerFile& pf = env.preparers;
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
      if (changed) pf.PutPrp();
      return EntryEnd::kNextNumber;
    }
    if (r.key == key::kF3) {
      if (env.confirmYes && env.confirmYes(kErasePreparerPrompt)) {
        // An empty buffer written back frees the entry: its number becomes 0.
        pf.ClearPrp();
        pf.PutPrp();
        drawAll(env);
        return EntryEnd::kNextNumber;
      }
      continue;
    }
    if (isLeaveKey(r.key)) {
      if (changed) pf.PutPrp();
      changed = false;
      if (env.leaveKey && env.leaveKey(r.key)) return EntryEnd::kLeave;
      continue;
    }
    env.con.video.beep();
  }
}

}  // namespace

int preparerSetup(SetupEnv& env, int event) {
  if (event != 0) return 1;
  if (env.endReturnSelection) env.endReturnSelection();
  PreparerFile& pf = env.preparers;
  bindSetupScreen(env, pf.entry);
  SetupHitTest hitTest(env);
  if (env.drawScreen) env.drawScreen();
  for (;;) {
    pf.ClearPrp();
    drawAll(env);
    std::optional<int> n = readNumber(env);
    if (!n) return 1;
    bool found = pf.GetPrp(*n);
    pf.entry.slots[preparer::kNumberSlot] = pf.current;
    drawSetupField(env, kNumberField, {});
    if (found) drawAll(env);
    if (editEntry(env) == EntryEnd::kLeave) return 1;
  }
}

}  // namespace corv
