// The event stream: keys and mouse clicks become one stream of 16-bit key codes, with an
// 8-entry push-back queue in front of it. A click on the key-label line acts as the key it
// names; other clicks go to the installed click handler, else to the menu bar test, else
// to the field hit test. Also the one-shot Ctrl-Break hook a print run installs.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/video.h"
#include "platform/backend.h"

namespace corv {

class Input {
 public:
  // A click test: (button status, row, column) -> key code, 0 to ignore the click.
  using ClickHandler = std::function<KeyCode(int status, int row, int column)>;

  Input(Video& video, Backend& backend) : video_(video), backend_(backend) {}

  void initInput();
  KeyCode getEvent();
  // REQUIRES: fewer than 8 codes queued.
  void pushKey(KeyCode code);
  int queued() const { return count_; }
  KeyCode getKeyEcho();
  void flushKeyboard();
  static char altLetter(KeyCode code);

  // The key-label line as last drawn (row 23); a click there is read from it.
  std::string statusLine = std::string(80, ' ');

  // Installed by boxes and menus while they are open; save and restore around nesting.
  ClickHandler clickHandler;
  // The menu bar's click test and the field hit test of the running screen.
  std::function<KeyCode(int row, int column)> menuBarClick;
  std::function<KeyCode(int row, int column)> fieldHitTest;
  // The menu bar's key test: an Alt-letter of a menu title, typed on any screen while no box
  // or menu is open, becomes the key that opens the menu (0: the key stays as typed).
  std::function<KeyCode(KeyCode key)> menuBarKey;
  // Number of open boxes and menus that own the mouse: while non-zero no click reaches the
  // fields of the screen underneath.
  int modalDepth = 0;

  bool echo = true;
  KeyCode lastKey = 0;
  bool mousePresent() const { return mousePresent_; }

  // Ctrl-Break: the hook fires once, then removes itself before calling the callback.
  void breakInstall(std::function<void()> callback);
  void breakRemove();
  bool breakInstalled() const { return breakInstalled_; }
  // Checks for a break that arrived without waiting (print runs call it between lines).
  void pollBreak();
  bool breakFlag = false;

  // The key of a click on the key-label line at column, 0 when the click is ignored.
  KeyCode keyLabelClick(int column) const;

 private:
  void fireBreak();
  KeyCode translateClick(int row, int column);

  Video& video_;
  Backend& backend_;
  std::array<KeyCode, 8> queue_{};
  int read_ = 0;
  int write_ = 0;
  int count_ = 0;
  bool mousePresent_ = false;
  bool breakInstalled_ = false;
  std::function<void()> breakCallback_;
};

}  // namespace corv
