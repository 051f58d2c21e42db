/*
 * Merges queued codes, back-end keys, mouse clicks and Ctrl-Break into the one stream that
 * getEvent returns. Queued codes come out first and untouched; a typed key may be replaced by
 * menuBarKey, and a click becomes a key through translateClick or is swallowed. A break is not
 * returned as a key: it runs the installed hook, from getEvent, flushKeyboard or pollBreak.
 * initInput has to run before clicks count, since mousePresent_ starts out false.
 */
#include "console/input.h"

#include <cassert>
#include <string_view>

namespace corv {

void Input::initInput() {
  echo = true;
  read_ = write_ = count_ = 0;
  mousePresent_ = backend_.mousePresent();
}

// A ring of 8: write_ wraps from 7 to 0, and count_ tells full from empty, as read_ equals write_
// in both cases. With assertions compiled out, a ninth code is dropped.
void Input::pushKey(KeyCode code) {
  assert(count_ < 8);
  if (count_ >= 8) return;
  queue_[write_] = code;
  write_ = (write_ + 1) % 8;
  ++count_;
}

// Widens the clicked column to the whole blank-delimited word and returns the first table entry
// found inside it, so a click on the P of "F1=HELP" gives F1.
KeyCode Input::keyLabelClick(int column) const {
  struct Label {
    std::string_view text;
    KeyCode code;
  };
  // Longer labels first, so "F10" wins over "F1" and the Shift-TAB label over its parts.
  static constexpr Label kLabels[] = {
      {"F10", key::kF10},    {"F1", key::kF1},       {"F2", key::kF2},
      {"F3", key::kF3},      {"F4", key::kF4},       {"F5", key::kF5},
      {"F6", key::kF6},      {"F7", key::kF7},       {"F8", key::kF8},
      {"F9", key::kF9},      {"PGUP", key::kPageUp}, {"PGDN", key::kPageDown},
      {"HOME", key::kHome},  {"END", key::kEnd},     {"\x18TAB", key::kShiftTab},
      {"\x18", key::kUp},    {"\x19", key::kDown},   {"\x1A", key::kRight},
      {"\x1B", key::kLeft},  {"TAB", key::kTab},     {"ESC", key::kEsc},
      {"ENTER", key::kEnter}};
  if (column < 0 || column >= static_cast<int>(statusLine.size())) return 0;
  if (statusLine[column] == ' ') return 0;
  int l = column, r = column;
  while (l > 0 && statusLine[l - 1] != ' ') --l;
  while (r + 1 < static_cast<int>(statusLine.size()) && statusLine[r + 1] != ' ') ++r;
  std::string_view word(statusLine.data() + l, r - l + 1);
  for (const auto& label : kLabels) {
    if (word.find(label.text) != std::string_view::npos) return label.code;
  }
  return 0;
}

KeyCode Input::translateClick(int row, int column) {
  // The pointer's range is rows 0-23: a press below lands on row 23.
  if (row > 23) row = 23;
  if (row == 23) return keyLabelClick(column);
  // An installed handler has the final say: its 0 drops the click, whereas a 0 from menuBarClick
  // lets the tests below go on.
  if (clickHandler) return clickHandler(1, row, column);
  if (menuBarClick) {
    if (KeyCode k = menuBarClick(row, column)) return k;
  }
  if (modalDepth > 0) return 0;
  if (fieldHitTest) return fieldHitTest(row, column);
  return 0;
}

KeyCode Input::getEvent() {
  for (;;) {
    if (count_ > 0) {
      KeyCode k = queue_[read_];
      read_ = (read_ + 1) % 8;
      --count_;
      return k;
    }
    InputEvent ev = backend_.waitEvent(video_.model());
    switch (ev.kind) {
      case InputEvent::Kind::kKey:
        if (ev.code == 13) return key::kEnter;
        if (menuBarKey && modalDepth == 0) {
          if (KeyCode k = menuBarKey(ev.code)) return k;
        }
        return ev.code;
      case InputEvent::Kind::kClick:
        if (!mousePresent_) continue;
        if (KeyCode k = translateClick(ev.row, ev.column)) return k;
        continue;
      case InputEvent::Kind::kBreak:
        if (breakInstalled_) fireBreak();
        continue;
      case InputEvent::Kind::kRelease:
      case InputEvent::Kind::kNone:
        continue;
    }
  }
}

KeyCode Input::getKeyEcho() {
  video_.showCursor();
  KeyCode k = getEvent();
  if (echo && k >= 32 && k <= 126) video_.putChar(static_cast<uint8_t>(k));
  video_.hideCursor();
  return k;
}

void Input::flushKeyboard() {
  // Bounded so that a back end that keeps delivering events cannot hold the program here. Codes
  // already in queue_ are kept.
  for (int guard = 0; guard < 4096; ++guard) {
    InputEvent ev = backend_.pollEvent();
    if (ev.kind == InputEvent::Kind::kNone) return;
    if (ev.kind == InputEvent::Kind::kBreak && breakInstalled_) fireBreak();
  }
}

// A code with a zero low byte carries a scan value in its high byte: 0x2100 gives 0x21 and so 'F'.
// Ordinary characters, and scan values outside the table, give 0.
char Input::altLetter(KeyCode code) {
  struct Pair {
    uint8_t scan;
    char ch;
  };
  static constexpr Pair kAltTable[] = {
      {0x78, '1'}, {0x79, '2'}, {0x7A, '3'}, {0x7B, '4'}, {0x7C, '5'}, {0x7D, '6'},
      {0x7E, '7'}, {0x7F, '8'}, {0x80, '9'}, {0x81, '0'}, {0x10, 'Q'}, {0x11, 'W'},
      {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'}, {0x17, 'I'},
      {0x18, 'O'}, {0x19, 'P'}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'},
      {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x2C, 'Z'},
      {0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'}};
  if ((code & 0xFF) != 0) return 0;
  uint8_t scan = static_cast<uint8_t>(code >> 8);
  for (const auto& p : kAltTable) {
    if (p.scan == scan) return p.ch;
  }
  return 0;
}

void Input::breakInstall(std::function<void()> callback) {
  if (!breakInstalled_) {
    breakInstalled_ = true;
    backend_.setBreakMode(true);
  }
  breakCallback_ = std::move(callback);
  breakFlag = false;
}

void Input::breakRemove() {
  if (breakInstalled_) {
    breakInstalled_ = false;
    backend_.setBreakMode(false);
  }
}

void Input::fireBreak() {
  // One-shot: the hook removes itself before the callback runs.
  breakRemove();
  // Set before the call so that the callback can read it. breakRemove leaves breakCallback_ in
  // place, so it is still there to run.
  breakFlag = true;
  if (breakCallback_) breakCallback_();
}

void Input::pollBreak() {
  if (breakInstalled_ && backend_.takeBreak()) fireBreak();
}

}  // namespace corv
