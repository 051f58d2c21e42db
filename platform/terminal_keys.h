// Terminal key translation: turns what ncurses hands over — bytes and its own key numbers —
// into the program's key codes and mouse clicks. Pure code, no terminal: the terminal back
// end feeds it, the tests feed it tables of cases.
//
// ncurses decodes the sequences its terminfo entry lists and returns them as key numbers;
// everything else reaches the decoder byte by byte, beginning with ESC. The decoder reads
// xterm-style CSI and SS3 sequences itself (modifiers included), X10 and SGR (1006) mouse
// reports, and UTF-8 characters, and it supplies the fallbacks for keys a terminal keeps for
// itself:
//   ESC + letter          Alt-letter (the menu titles)
//   ESC + 1 ... 9, 0      F1 ... F9, F10
//   ESC + Backspace       Ctrl-Backspace
// Byte 127 (DEL, what Backspace sends today) is Backspace; byte 8 (^H, what Ctrl-Backspace
// sends in xterm, tmux and VTE terminals) is Ctrl-Backspace. On a terminal type whose entry
// says Backspace sends ^H, ncurses reports it as its Backspace key first, so Backspace stays
// Backspace there.
//
// A sequence the decoder does not know is swallowed whole: it never turns into keys. A
// modified key the program has no code for (Ctrl-Up, Alt-F1, Shift-F2) is swallowed too;
// Shift with a cursor or editing key is the plain key, as on the original keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace corv {

// The ncurses key numbers the program has a use for. The fixed numbers (KEY_UP, KEY_F(1),
// ...) are built in; the back end adds the numbers ncurses assigned to extended key names
// and to sequences it defined itself, which differ between terminal types. Any other key
// ncurses reports is read by the sequence its terminfo entry gives it, with the same rules
// as a sequence ncurses does not know (the keypad keys of xterm's application mode, kpZRO
// "ESC O p", are digits that way).
class CursesKeyMap {
 public:
  CursesKeyMap() = default;
  void add(int number, KeyCode code);
  void addSequence(int number, std::string_view sequence);
  // The key code for an ncurses key number (>= 256), kNone when the map has none.
  KeyCode lookup(int number) const;
  // The sequence of a key number without a code, "" when unknown.
  std::string_view sequence(int number) const;

 private:
  std::vector<std::pair<int, KeyCode>> added_;
  std::vector<std::pair<int, std::string>> sequences_;
};

// An extended terminfo key name and the key it stands for (kHOM5: Ctrl-Home).
struct ExtendedKeyName {
  const char* name;
  KeyCode code;
};
std::span<const ExtendedKeyName> extendedKeyNames();

// Sequences common terminals send that their terminfo entries may not list (Home and End
// as tmux sends them under TERM=xterm-256color, keypad + and - under tmux-256color). The
// back end makes ncurses recognise each one its entry lacks.
struct FallbackSequence {
  const char* sequence;
  KeyCode code;
};
std::span<const FallbackSequence> fallbackSequences();

// The decoder. One instance per terminal; keeps the partial sequence between calls.
class KeyDecoder {
 public:
  // REQUIRES: keys outlives the decoder.
  explicit KeyDecoder(const CursesKeyMap& keys) : keys_(keys) {}

  // One value from ncurses: a byte (0-255) or a key number (>= 256). KEY_MOUSE and
  // KEY_RESIZE belong to the back end and must not be fed. Appends what it completes.
  void feed(int value, std::vector<InputEvent>& out);
  void feedBytes(std::string_view bytes, std::vector<InputEvent>& out);

  // A sequence is under way.
  bool pending() const { return state_ != State::kGround; }
  // The partial sequence may still be completed by bytes that have not arrived yet. False
  // for a lone ESC or ESC O: ncurses has already waited the escape delay for those.
  bool awaitingMore() const;
  // No more input came: a lone ESC is the ESC key, ESC O is Alt-O, anything else partial
  // is dropped.
  void flush(std::vector<InputEvent>& out);

 private:
  enum class State {
    kGround,
    kEscape,         // ESC seen
    kCsi,            // ESC [ parameters...
    kSs3,            // ESC O parameters...
    kMouseX10,       // ESC [ M and up to three raw bytes
    kLinuxFunction,  // ESC [ [ (the Linux console's F1-F5)
    kString,         // ESC ] (or ESC _, ESC ^) up to BEL or ESC backslash
    kStringEscape,   // ESC inside a string
    kUtf8,           // continuation bytes of a UTF-8 character
  };

  void ground(int value, std::vector<InputEvent>& out);
  void escape(int value, std::vector<InputEvent>& out);
  void sequence(int value, std::vector<InputEvent>& out);
  void utf8(int value, std::vector<InputEvent>& out);
  void startUtf8(uint8_t lead, bool discard);
  void reset() {
    state_ = State::kGround;
    length_ = 0;
    overflow_ = false;
  }
  void collect(uint8_t b);

  const CursesKeyMap& keys_;
  State state_ = State::kGround;
  // Parameter and intermediate bytes of the sequence under way; an overlong one is still
  // read to its end and then swallowed.
  static constexpr int kMaxSequence = 32;
  std::array<char, kMaxSequence> buffer_{};
  int length_ = 0;
  bool overflow_ = false;
  // UTF-8: the character so far, bytes still needed, the range the next byte must lie in,
  // and whether the character is dropped (it followed an ESC).
  char32_t utf8Value_ = 0;
  int utf8Need_ = 0;
  uint8_t utf8Low_ = 0x80;
  uint8_t utf8High_ = 0xBF;
  bool utf8Discard_ = false;
};

}  // namespace corv
