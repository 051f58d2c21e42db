// A back end presents the screen model and delivers input: the platform's stand-in for the
// BIOS video, keyboard and mouse services. Keys arrive already translated to the program's
// key codes; a left-button press arrives as a click at a cell.
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_codes.h"
#include "platform/screen_model.h"

namespace corv {

struct InputEvent {
  enum class Kind { kNone, kKey, kClick, kRelease, kBreak };
  Kind kind = Kind::kNone;
  KeyCode code = 0;  // kKey
  int column = 0;    // kClick / kRelease: the cell under the pointer
  int row = 0;
};

// Thrown out of waitEvent when the program was asked to stop (SIGTERM, SIGHUP, SIGINT
// outside a print run): the running screen saves its record as leaving it would, and the
// program closes its files and ends normally.
struct StopRequested {};

// Thrown out of waitEvent by the headless back end when its key script has run out.
struct ScriptExhausted {};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the model as it is now (a back end may send only what changed).
  virtual void present(const ScreenModel& model) = 0;
  // Presents the model, then waits for the next key or click. Never returns kNone.
  virtual InputEvent waitEvent(const ScreenModel& model) = 0;
  // A key or click that is already waiting, without blocking; kNone when there is none.
  virtual InputEvent pollEvent() = 0;
  // The terminal bell.
  virtual void bell() = 0;
  virtual bool mousePresent() const = 0;
  // While the break hook is installed, Ctrl-C and Pause arrive as kBreak events (and are
  // reported by takeBreak) instead of as keys.
  virtual void setBreakMode(bool /*installed*/) {}
  // True once (and cleared) when a break arrived since the last call; never blocks.
  virtual bool takeBreak() { return false; }
  // Leaves the terminal as it was found. Safe to call more than once.
  virtual void shutdown() {}
  // Number of bells sounded so far (the headless back end reports it in snaps).
  virtual int beepCount() const { return 0; }
};

}  // namespace corv
