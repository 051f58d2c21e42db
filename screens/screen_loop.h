// The loop of every screen whose fields are edited: the data-entry screens and the setup
// screens. A pass starts the screen, then takes one key after another, drawing what stands
// before each key first, and answers each key until the screen is left or starts again.
// What sets the screens apart (how they load and store their record, which function keys
// they have, how they draw and read their fields, which marks they show) comes in through
// the hooks; the loop owns only the order of the steps.
#pragma once

#include <functional>
#include <optional>

#include "platform/key_codes.h"

namespace corv {

// What the loop does after a key.
enum class ScreenNext {
  kStay,     // the next key on the same screen
  kRestart,  // a new pass over the screen (another instance or entry, after a printout)
  kLeft,     // the screen was left for the current row
  kDropped,  // the screen was left with nothing chosen to edit
};

struct ScreenHooks {
  // Starts a pass: binds and loads the record and draws the fields. False when the screen
  // was left while it started (no selector chosen, a setup screen left before editing).
  std::function<bool()> start;
  // Draws what stands before each key (record marks, the key labels).
  std::function<void()> beforeKey;
  // The next key the screen answers, after the field entry that ended with it; nothing
  // when the field entry used the key itself (a move between fields).
  std::function<std::optional<KeyCode>()> nextKey;
  std::function<ScreenNext(KeyCode key)> answerKey;
  // Ends a started pass however it ends, also when a stop unwinds it. May be empty.
  std::function<void()> endPass;
};

// Runs passes until the screen is left (true) or dropped (false).
bool runScreenLoop(const ScreenHooks& hooks);

}  // namespace corv
