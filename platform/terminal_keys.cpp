#include "platform/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <optional>

#include "platform/cp437.h"

namespace corv {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr uint8_t kDelByte = 0x7F;
constexpr uint8_t kCtrlHByte = 0x08;
constexpr uint8_t kBelByte = 0x07;

// xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
constexpr int kModNone = 1;
constexpr int kModShift = 2;
constexpr int kModAlt = 3;
constexpr int kModCtrl = 5;

struct CursesKey {
  int number;
  KeyCode code;
};

// ncurses' fixed key numbers. Shifted cursor and editing keys are the plain keys, as the
// grey keys of the original keyboard gave the same codes with Shift held.
// clang-format off
constexpr CursesKey kFixedKeys[] = {
    {KEY_F(1), key::kF1},
    {KEY_F(2), key::kF2},
    {KEY_F(3), key::kF3},
    {KEY_F(4), key::kF4},
    {KEY_F(5), key::kF5},
    {KEY_F(6), key::kF6},
    {KEY_F(7), key::kF7},
    {KEY_F(8), key::kF8},
    {KEY_F(9), key::kF9},
    {KEY_F(10), key::kF10},
    {KEY_UP, key::kUp},
    {KEY_DOWN, key::kDown},
    {KEY_LEFT, key::kLeft},
    {KEY_RIGHT, key::kRight},
    {KEY_HOME, key::kHome},
    {KEY_END, key::kEnd},
    {KEY_PPAGE, key::kPageUp},
    {KEY_NPAGE, key::kPageDown},
    {KEY_IC, key::kIns},
    {KEY_DC, key::kDel},
    {KEY_BACKSPACE, key::kBackspace},
    {KEY_BTAB, key::kShiftTab},
    {KEY_ENTER, key::kEnter},
    {KEY_SR, key::kUp},
    {KEY_SF, key::kDown},
    {KEY_SLEFT, key::kLeft},
    {KEY_SRIGHT, key::kRight},
    {KEY_SHOME, key::kHome},
    {KEY_SEND, key::kEnd},
    {KEY_SPREVIOUS, key::kPageUp},
    {KEY_SNEXT, key::kPageDown},
    {KEY_SIC, key::kIns},
    {KEY_SDC, key::kDel},
};
// clang-format on

// clang-format off
constexpr ExtendedKeyName kExtendedNames[] = {
    {"kHOM5", key::kCtrlHome},
    {"kEND5", key::kCtrlEnd},
    {"kPRV5", key::kCtrlPageUp},
    {"kNXT5", key::kCtrlPageDown},
    {"kLFT5", key::kCtrlLeft},
    {"kRIT5", key::kCtrlRight},
    {"kpADD", key::kKeypadPlus},
    {"kpSUB", key::kKeypadMinus},
};
// clang-format on

constexpr FallbackSequence kFallbacks[] = {
    {"\x1b[1~", key::kHome},
    {"\x1b[4~", key::kEnd},
    {"\x1bOk", key::kKeypadPlus},
    {"\x1bOm", key::kKeypadMinus},
};

InputEvent keyEvent(KeyCode code) {
  return InputEvent{InputEvent::Kind::kKey, code, 0, 0};
}

void emit(std::vector<InputEvent>& out, KeyCode code) {
  if (code != key::kNone) out.push_back(keyEvent(code));
}

bool isLetter(int b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}
bool isDigit(int b) {
  return b >= '0' && b <= '9';
}

// ESC + digit: 1-9 are F1-F9, 0 is F10.
KeyCode functionForDigit(int digit) {
  return key::function(digit == '0' ? 10 : digit - '0');
}

// A character typed as text: ASCII as itself, other characters as their code page 437 code
// when they have one above 127 (the program's control codes must not be typed by accident).
KeyCode keyForCharacter(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<KeyCode>(ch);
  if (ch < 128) return key::kNone;
  int code = unicodeToCp437(ch);
  return code >= 128 ? static_cast<KeyCode>(code) : key::kNone;
}

// A control byte typed alone.
KeyCode keyForControl(uint8_t b) {
  switch (b) {
    case 0:
      return key::kNone;  // Ctrl-Space: code 0 means "no key"
    case '\r':
    case '\n':
      return key::kEnter;
    case kCtrlHByte:
      return key::kCtrlBackspace;
    case kDelByte:
      return key::kBackspace;
    default:
      return b;
  }
}

// The parameters of a CSI or SS3 sequence: an optional private marker, numbers separated
// by ';' (a ':' sub-parameter is skipped), and whether intermediate bytes followed.
struct Parameters {
  char marker = 0;
  std::array<int, 4> value{};
  int count = 0;
  bool intermediates = false;
  bool bad = false;

  int at(int i, int fallback) const { return i < count ? value[i] : fallback; }
};

Parameters parseParameters(std::string_view text) {
  Parameters p;
  size_t i = 0;
  if (!text.empty() && text[0] >= 0x3C && text[0] <= 0x3F) p.marker = text[i++];
  bool inNumber = false;
  bool skipping = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 0x20 && c <= 0x2F) {
      p.intermediates = true;
    } else if (p.intermediates) {
      p.bad = true;  // parameters after intermediates
    } else if (c == ';') {
      if (!inNumber && p.count < 4) p.value[p.count++] = 0;  // empty parameter
      inNumber = false;
      skipping = false;
    } else if (c == ':') {
      skipping = true;
    } else if (isDigit(c) && !skipping) {
      if (!inNumber) {
        if (p.count == 4) {
          p.bad = true;
          continue;
        }
        p.value[p.count++] = 0;
        inNumber = true;
      }
      int& v = p.value[p.count - 1];
      if (v < 100000) v = v * 10 + (c - '0');
    } else if (!isDigit(c)) {
      p.bad = true;
    }
  }
  return p;
}

// Ctrl with a key that has a Ctrl code; kNone for the others.
KeyCode withCtrl(KeyCode base) {
  switch (base) {
    case key::kLeft:
      return key::kCtrlLeft;
    case key::kRight:
      return key::kCtrlRight;
    case key::kHome:
      return key::kCtrlHome;
    case key::kEnd:
      return key::kCtrlEnd;
    case key::kPageUp:
      return key::kCtrlPageUp;
    case key::kPageDown:
      return key::kCtrlPageDown;
    default:
      return key::kNone;
  }
}

bool isFunctionKey(KeyCode code) {
  return code >= key::kF1 && code <= key::kF10;
}

// A key with an xterm modifier. Shift keeps the cursor and editing keys as they are (a
// shifted function key is a different key the program does not use).
KeyCode withModifier(KeyCode base, int modifier) {
  if (base == key::kNone) return key::kNone;
  if (modifier == kModNone) return base;
  if (modifier == kModShift) return isFunctionKey(base) ? key::kNone : base;
  if (modifier == kModCtrl) return withCtrl(base);
  return key::kNone;
}

KeyCode cursorKey(char final) {
  switch (final) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::kF1;
    case 'Q':
      return key::kF2;
    case 'R':
      return key::kF3;
    case 'S':
      return key::kF4;
    default:
      return key::kNone;
  }
}

// CSI n ~ (VT220 editing and function keys).
KeyCode tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kIns;
    case 3:
      return key::kDel;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPageUp;
    case 6:
      return key::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return key::function(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return key::function(n - 11);
    default:
      return key::kNone;
  }
}

// A key reported by its Unicode code point and modifier (CSI u, and xterm's
// modifyOtherKeys form CSI 27 ; modifier ; code point ~).
KeyCode codepointKey(int cp, int modifier) {
  bool backspace = cp == kDelByte || cp == kCtrlHByte;
  switch (modifier) {
    case kModNone:
    case kModShift:
      if (cp == '\t') return modifier == kModShift ? key::kShiftTab : key::kTab;
      if (cp == '\r') return key::kEnter;
      if (cp == kEscByte) return key::kEsc;
      if (backspace) return key::kBackspace;
      return cp > 0 && cp < 0x110000 ? keyForCharacter(static_cast<char32_t>(cp)) : key::kNone;
    case kModAlt:
      if (isLetter(cp)) return key::altCode(static_cast<char>(cp));
      if (isDigit(cp)) return functionForDigit(cp);
      return backspace ? key::kCtrlBackspace : key::kNone;
    case kModCtrl:
      if (isLetter(cp)) return static_cast<KeyCode>(cp & 0x1F);
      return backspace ? key::kCtrlBackspace : key::kNone;
    default:
      return key::kNone;
  }
}

// Mouse button byte (X10 less 32, or the SGR number): low bits the button (3: released,
// X10 only), 32 motion, 64 wheel, 128 extra buttons; 4, 8, 16 modifiers, ignored.
constexpr int kMouseButtonMask = 3;
constexpr int kMouseMotion = 32;
constexpr int kMouseWheel = 64;
constexpr int kMouseExtra = 128;
constexpr int kMouseReleased = 3;

std::optional<InputEvent> mouseEvent(int button, bool release, int column, int row) {
  if (button & (kMouseMotion | kMouseWheel | kMouseExtra)) return std::nullopt;
  if (column < 0 || row < 0) return std::nullopt;
  int b = button & kMouseButtonMask;
  if (b == kMouseReleased)
    release = true;
  else if (b != 0)
    return std::nullopt;  // middle or right button
  return InputEvent{release ? InputEvent::Kind::kRelease : InputEvent::Kind::kClick, 0, column,
                    row};
}

std::optional<InputEvent> x10Mouse(uint8_t b, uint8_t x, uint8_t y) {
  if (b < 32 || x < 33 || y < 33) return std::nullopt;
  int button = b - 32;
  if ((button & kMouseButtonMask) == kMouseReleased) {
    if (button & (kMouseMotion | kMouseWheel)) return std::nullopt;
    return InputEvent{InputEvent::Kind::kRelease, 0, x - 33, y - 33};
  }
  return mouseEvent(button, false, x - 33, y - 33);
}

std::optional<InputEvent> csiEvent(std::string_view text, char final) {
  Parameters p = parseParameters(text);
  if (p.bad || p.intermediates) return std::nullopt;
  if (p.marker == '<') {  // SGR mouse: CSI < button ; column ; row M (press) or m (release)
    if ((final != 'M' && final != 'm') || p.count != 3) return std::nullopt;
    if (final == 'm' && (p.value[0] & kMouseButtonMask) == kMouseReleased) return std::nullopt;
    return mouseEvent(p.value[0], final == 'm', p.value[1] - 1, p.value[2] - 1);
  }
  if (p.marker != 0) return std::nullopt;
  KeyCode code = key::kNone;
  switch (final) {
    case '~':
      if (p.at(0, 0) == 27) {
        code = codepointKey(p.at(2, 0), p.at(1, kModNone));
      } else {
        code = withModifier(tildeKey(p.at(0, 0)), p.at(1, kModNone));
      }
      break;
    case '^':  // rxvt: Ctrl
      code = withCtrl(tildeKey(p.at(0, 0)));
      break;
    case 'u':
      code = codepointKey(p.at(0, 0), p.at(1, kModNone));
      break;
    case 'Z':
      code = p.at(1, kModNone) <= kModShift ? key::kShiftTab : key::kNone;
      break;
    default: {
      // CSI 1 ; modifier X, or the older CSI modifier X.
      int modifier =
          p.count >= 2 ? p.value[1] : (p.count == 1 && p.value[0] > 1 ? p.value[0] : kModNone);
      code = withModifier(cursorKey(final), modifier);
      break;
    }
  }
  if (code == key::kNone) return std::nullopt;
  return keyEvent(code);
}

KeyCode ss3Key(std::string_view text, char final) {
  Parameters p = parseParameters(text);
  if (p.bad || p.intermediates || p.marker != 0) return key::kNone;
  int modifier = p.count >= 2 ? p.value[1] : (p.count == 1 ? p.value[0] : kModNone);
  if (modifier == 0) modifier = kModNone;
  if (final >= 'p' && final <= 'y') {  // application keypad digits
    return modifier == kModNone ? static_cast<KeyCode>('0' + (final - 'p')) : key::kNone;
  }
  KeyCode base = key::kNone;
  switch (final) {
    case 'k':
      base = key::kKeypadPlus;
      break;
    case 'm':
      base = key::kKeypadMinus;
      break;
    case 'M':
      base = key::kEnter;
      break;
    case 'j':
      base = '*';
      break;
    case 'o':
      base = '/';
      break;
    case 'n':
      base = '.';
      break;
    case 'X':
      base = '=';
      break;
    case 'c':  // rxvt: Ctrl-Right, Ctrl-Left
      return modifier == kModNone ? key::kCtrlRight : key::kNone;
    case 'd':
      return modifier == kModNone ? key::kCtrlLeft : key::kNone;
    default:
      return withModifier(cursorKey(final), modifier);
  }
  return modifier == kModNone ? base : key::kNone;
}

}  // namespace

void CursesKeyMap::add(int number, KeyCode code) {
  for (auto& entry : added_) {
    if (entry.first == number) {
      entry.second = code;
      return;
    }
  }
  added_.emplace_back(number, code);
}

void CursesKeyMap::addSequence(int number, std::string_view sequence) {
  sequences_.emplace_back(number, std::string(sequence));
}

std::string_view CursesKeyMap::sequence(int number) const {
  for (const auto& entry : sequences_) {
    if (entry.first == number) return entry.second;
  }
  return {};
}

KeyCode CursesKeyMap::lookup(int number) const {
  for (const auto& entry : added_) {
    if (entry.first == number) return entry.second;
  }
  for (const auto& entry : kFixedKeys) {
    if (entry.number == number) return entry.code;
  }
  return key::kNone;
}

std::span<const ExtendedKeyName> extendedKeyNames() {
  return kExtendedNames;
}
std::span<const FallbackSequence> fallbackSequences() {
  return kFallbacks;
}

bool KeyDecoder::awaitingMore() const {
  switch (state_) {
    case State::kGround:
    case State::kEscape:
      return false;
    case State::kSs3:
      return length_ > 0;
    default:
      return true;
  }
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
  if (state_ == State::kEscape) emit(out, key::kEsc);
  if (state_ == State::kSs3 && length_ == 0 && !overflow_) emit(out, key::altCode('O'));
  reset();
}

void KeyDecoder::feedBytes(std::string_view bytes, std::vector<InputEvent>& out) {
  for (char c : bytes) feed(static_cast<uint8_t>(c), out);
}

void KeyDecoder::feed(int value, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::kGround:
      ground(value, out);
      return;
    case State::kEscape:
      escape(value, out);
      return;
    case State::kUtf8:
      utf8(value, out);
      return;
    default:
      sequence(value, out);
      return;
  }
}

void KeyDecoder::ground(int value, std::vector<InputEvent>& out) {
  if (value >= 256) {
    if (value == KEY_BREAK) {
      out.push_back(InputEvent{InputEvent::Kind::kBreak, 0, 0, 0});
      return;
    }
    KeyCode code = keys_.lookup(value);
    if (code != key::kNone) {
      emit(out, code);
    } else if (std::string_view seq = keys_.sequence(value); !seq.empty()) {
      KeyDecoder inner(keys_);
      inner.feedBytes(seq, out);
      if (inner.pending()) inner.reset();  // a sequence cut short: nothing
    }
    return;
  }
  uint8_t b = static_cast<uint8_t>(value);
  if (b == kEscByte) {
    state_ = State::kEscape;
  } else if (b < 32 || b == kDelByte) {
    emit(out, keyForControl(b));
  } else if (b < 128) {
    emit(out, b);
  } else {
    startUtf8(b, false);
  }
}

void KeyDecoder::escape(int value, std::vector<InputEvent>& out) {
  reset();
  if (value >= 256) {
    // Alt with a key ncurses decoded: only Alt-Backspace has a meaning.
    if (keys_.lookup(value) == key::kBackspace) emit(out, key::kCtrlBackspace);
    return;
  }
  uint8_t b = static_cast<uint8_t>(value);
  if (b == kEscByte) {
    emit(out, key::kEsc);  // the first ESC was the key itself
    state_ = State::kEscape;
  } else if (b == '[') {
    state_ = State::kCsi;
  } else if (b == 'O') {
    state_ = State::kSs3;
  } else if (b == ']' || b == '_' || b == '^') {
    state_ = State::kString;
  } else if (isLetter(b)) {
    emit(out, key::altCode(static_cast<char>(b)));
  } else if (isDigit(b)) {
    emit(out, functionForDigit(b));
  } else if (b == kDelByte || b == kCtrlHByte) {
    emit(out, key::kCtrlBackspace);
  } else if (b < 32) {
    ground(b, out);  // Alt with a control key: the control key
  } else if (b >= 128) {
    startUtf8(b, true);  // Alt with a non-ASCII character: dropped
  }
  // Alt with punctuation: no code, dropped.
}

void KeyDecoder::collect(uint8_t b) {
  if (length_ < kMaxSequence) {
    buffer_[length_++] = static_cast<char>(b);
  } else {
    overflow_ = true;
  }
}

void KeyDecoder::sequence(int value, std::vector<InputEvent>& out) {
  if (value >= 256) {
    // ncurses completed a key inside a sequence it did not know: the sequence was broken
    // off; drop it and take the key.
    reset();
    ground(value, out);
    return;
  }
  uint8_t b = static_cast<uint8_t>(value);
  std::string_view text(buffer_.data(), length_);
  switch (state_) {
    case State::kString:
      if (b == kBelByte) {
        reset();
      } else if (b == kEscByte) {
        state_ = State::kStringEscape;
      }
      return;
    case State::kStringEscape:
      reset();
      if (b != '\\') escape(b, out);  // a new sequence began
      return;
    case State::kMouseX10:
      buffer_[length_++] = static_cast<char>(b);
      if (length_ == 3) {
        auto ev = x10Mouse(static_cast<uint8_t>(buffer_[0]), static_cast<uint8_t>(buffer_[1]),
                           static_cast<uint8_t>(buffer_[2]));
        if (ev) out.push_back(*ev);
        reset();
      }
      return;
    case State::kLinuxFunction:
      reset();
      if (b >= 'A' && b <= 'E')
        emit(out, key::function(b - 'A' + 1));
      else if (b < 0x40 || b > 0x7E)
        ground(b, out);
      return;
    default:
      break;
  }
  // CSI or SS3: parameter and intermediate bytes, then a final byte.
  if (b >= 0x20 && b <= 0x3F) {
    collect(b);
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    bool csi = state_ == State::kCsi;
    bool whole = !overflow_;
    reset();
    if (csi && text.empty() && b == 'M') {
      state_ = State::kMouseX10;
      return;
    }
    if (csi && text.empty() && b == '[') {
      state_ = State::kLinuxFunction;
      return;
    }
    if (!whole) return;
    if (csi) {
      if (auto ev = csiEvent(text, static_cast<char>(b))) out.push_back(*ev);
    } else {
      emit(out, ss3Key(text, static_cast<char>(b)));
    }
    return;
  }
  // A control or non-ASCII byte cannot be part of the sequence: the sequence is dropped and
  // the byte read on its own (an ESC begins the next sequence).
  reset();
  ground(b, out);
}

void KeyDecoder::startUtf8(uint8_t lead, bool discard) {
  utf8Discard_ = discard;
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8Need_ = 1;
    utf8Value_ = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8Need_ = 2;
    utf8Value_ = lead & 0x0F;
    if (lead == 0xE0) utf8Low_ = 0xA0;   // no overlong forms
    if (lead == 0xED) utf8High_ = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8Need_ = 3;
    utf8Value_ = lead & 0x07;
    if (lead == 0xF0) utf8Low_ = 0x90;
    if (lead == 0xF4) utf8High_ = 0x8F;  // nothing above U+10FFFF
  } else {
    return;  // a stray continuation byte or an invalid lead byte: dropped
  }
  state_ = State::kUtf8;
}

void KeyDecoder::utf8(int value, std::vector<InputEvent>& out) {
  if (value >= 256 || value < utf8Low_ || value > utf8High_) {
    // Broken off: the partial character is dropped and the value read on its own.
    reset();
    ground(value, out);
    return;
  }
  utf8Value_ = (utf8Value_ << 6) | (static_cast<uint8_t>(value) & 0x3F);
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (--utf8Need_ > 0) return;
  reset();
  if (!utf8Discard_) emit(out, keyForCharacter(utf8Value_));
}

}  // namespace corv
