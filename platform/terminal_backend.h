// The terminal back end: presents the screen model on a real terminal through ncursesw and
// reads its keys and mouse, translated to the program's key codes (platform/terminal_keys.h
// describes the keys and their fallbacks).
//
// Output: each cell's code page 437 character as its Unicode glyph; the DOS attribute as one
// of the terminal's 16 colours (bright foreground as a bright colour, else bold; the blink
// bit as a bright background where the terminal has 16 colours, else nothing); only the
// cells that changed since the last present are sent. The cursor shape goes out as DECSCUSR
// (underline for overwrite, block for insert) when it changes. The model sits in the
// top-left corner; a window smaller than 80 x 25 shows "Please enlarge the window to 80 x 25"
// and discards keys until it is large enough again; any resize redraws the whole screen.
//
// Signals: SIGTERM, SIGHUP (and SIGINT outside break mode) make waitEvent and pollEvent
// throw StopRequested, and so does a terminal that hung up; once requested, every later wait
// throws as well, so no prompt can hold a stopping program up. While break mode is on,
// Ctrl-C (which raw mode delivers as byte 3), SIGINT and a Pause key ncurses knows arrive as
// kBreak. A crash signal puts the terminal back at once. shutdown(), the destructor, exit()
// and std::terminate leave the terminal as it was found.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace corv {

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string termType;  // empty: $TERM
};

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal. Throws std::runtime_error with a message for the user when
  // the descriptors are not a terminal, the terminal type is unknown, or another terminal
  // back end is active.
  explicit TerminalBackend(const TerminalOptions& options = {});
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const ScreenModel& model) override;
  InputEvent waitEvent(const ScreenModel& model) override;
  InputEvent pollEvent() override;
  void bell() override;
  bool mousePresent() const override;
  void setBreakMode(bool installed) override;
  bool takeBreak() override;
  void shutdown() override;
  int beepCount() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corv
