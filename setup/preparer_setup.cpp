#include "setup/preparer_setup.h"

#include <algorithm>

#include "console/prompts.h"
#include "screens/screen_loop.h"
#include "setup/setup_screen.h"

namespace corv {

namespace {

constexpr int kNumberField = 1;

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

}  // namespace

// Each pass reads a preparer number and loads its entry, then edits the entry's fields
// until F2 or an erase (the next number is read) or a key that leaves the screen. A changed
// entry is stored before the key acts.
Answer preparerSetup(SetupEnv& env, Event event) {
  if (event != ev::kEnter) return Answer::kYes;
  if (env.endReturnSelection) env.endReturnSelection();
  ScreenContext& c = env.ctx;
  PreparerFile& pf = env.preparers;
  FormRecord& r = env.screenRecord;
  bindSetupScreen(env, r);
  SetupHitTest hitTest(env);
  if (env.drawScreen) env.drawScreen();
  int number = 0;
  bool changed = false;
  ScreenHooks hooks{
      .start =
          [&] {
            r.clear();
            drawAll(env);
            std::optional<int> n = readNumber(env);
            if (!n) return false;
            number = *n;
            bool found = pf.GetPrp(number);
            copyFromBuffer(env);
            r.slots[preparer::kNumberSlot] = number;
            drawSetupField(env, kNumberField, {});
            if (found) drawAll(env);
            changed = false;
            c.cursorField = kNumberField;
            firstSetupInput(env);
            return true;
          },
      .beforeKey =
          [&] {
            if (env.drawKeys) env.drawKeys(keyflag::kPaging | keyflag::kArrows | keyflag::kErase);
          },
      .nextKey = [&]() -> std::optional<KeyCode> {
        const CurrentField& f = c.fields[c.cursorField - 1];
        EntryResult read = readSetupField(env, f, {});
        c.lastKey = read.key;
        if (read.changed) {
          changed = true;
          c.goalColumn = f.column;
        }
        if (navigateSetup(env, read.key)) return std::nullopt;
        return read.key;
      },
      .answerKey =
          [&](KeyCode k) {
            if (k == key::kF2) {
              if (changed) storeEntry(env, number);
              return ScreenNext::kRestart;
            }
            if (k == key::kF3) {
              if (!env.confirmYes || !env.confirmYes(kErasePreparerPrompt))
                return ScreenNext::kStay;
              // An empty buffer written back frees the entry: its number becomes 0.
              r.clear();
              storeEntry(env, number);
              drawAll(env);
              return ScreenNext::kRestart;
            }
            if (isLeaveKey(k)) {
              if (changed) storeEntry(env, number);
              changed = false;
              return env.leaveKey && env.leaveKey(k) ? ScreenNext::kLeft : ScreenNext::kStay;
            }
            env.con.video.beep();
            return ScreenNext::kStay;
          },
      // The hit test stays for the number reads of every pass.
      .endPass = {},
  };
  runScreenLoop(hooks);
  return Answer::kYes;
}

}  // namespace corv
