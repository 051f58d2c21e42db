/*
 * Turns script text into a flat list of steps. parseKeyScript cuts the text into tokens and strips
 * a repeat count, parseToken converts the rest to steps, and keyCodeForName resolves key names. An
 * error leaves through fail as a ScriptError, so no partial list is returned.
 */
#include "platform/key_script.h"

#include <cctype>
#include <charconv>

namespace corv {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// Names are compared whole and with case, so "F1" cannot match "F10" and the order of entries does
// not matter.
constexpr NamedKey kNamedKeys[] = {
    {"PGDN", key::kPageDown},
    {"PGUP", key::kPageUp},
    {"ENTER", key::kEnter},
    {"TAB", key::kTab},
    {"BTAB", key::kShiftTab},
    {"ESC", key::kEsc},
    {"UP", key::kUp},
    {"DOWN", key::kDown},
    {"LEFT", key::kLeft},
    {"RIGHT", key::kRight},
    {"HOME", key::kHome},
    {"END", key::kEnd},
    {"INS", key::kIns},
    {"DEL", key::kDel},
    {"BKSP", key::kBackspace},
    {"CBKSP", key::kCtrlBackspace},
    {"C-HOME", key::kCtrlHome},
    {"C-END", key::kCtrlEnd},
    {"C-PGUP", key::kCtrlPageUp},
    {"C-PGDN", key::kCtrlPageDown},
    {"C-LEFT", key::kCtrlLeft},
    {"C-RIGHT", key::kCtrlRight},
    {"KP+", key::kKeypadPlus},
    {"KP-", key::kKeypadMinus},
    {"F1", key::kF1},
    {"F2", key::kF2},
    {"F3", key::kF3},
    {"F4", key::kF4},
    {"F5", key::kF5},
    {"F6", key::kF6},
    {"F7", key::kF7},
    {"F8", key::kF8},
    {"F9", key::kF9},
    {"F10", key::kF10},
};

[[noreturn]] void fail(int line, std::string_view token, std::string_view why) {
  throw ScriptError("key script line " + std::to_string(line) + ": " + std::string(why) + " '" +
                    std::string(token) + "'");
}

bool parseInt(std::string_view s, int& out) {
  // The number must fill the whole view: "12x" and an empty view are refused. A minus sign is
  // accepted, so callers check the range themselves.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Parses one token (without repeat count) into steps.
void parseToken(std::string_view tok, int line, std::vector<ScriptStep>& out) {
  if (tok.size() >= 2 && tok.front() == '"') {
    // Quoted text: \" and \\ are escapes.
    for (size_t i = 1; i + 1 < tok.size(); ++i) {
      char c = tok[i];
      // The bound keeps the closing quote from being taken as an escaped character. In "a\"b" the
      // backslash is skipped and the steps are a, quote, b.
      if (c == '\\' && i + 2 < tok.size()) c = tok[++i];
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u > 126) fail(line, tok, "text must be printable ASCII in");
      out.push_back({ScriptStep::Kind::kKey, static_cast<KeyCode>(u), 0, 0, line});
    }
    return;
  }
  if (tok == "SNAP") return out.push_back({ScriptStep::Kind::kSnap, 0, 0, 0, line});
  if (tok == "SNAPATTR") return out.push_back({ScriptStep::Kind::kSnapAttr, 0, 0, 0, line});
  if (tok == "BREAK") return out.push_back({ScriptStep::Kind::kBreak, 0, 0, 0, line});
  if (tok.starts_with("CLICK(") && tok.ends_with(")")) {
    // Drops the six characters of "CLICK(" and the final ")": "CLICK(10,5)" has 11 characters, so
    // 4 remain, "10,5". The shortest match has 7, so the length cannot go below zero.
    std::string_view args = tok.substr(6, tok.size() - 7);
    size_t comma = args.find(',');
    int c = 0, r = 0;
    // Positions count from 0 on an 80 by 25 screen, so 79,24 is the last cell.
    if (comma == std::string_view::npos || !parseInt(args.substr(0, comma), c) ||
        !parseInt(args.substr(comma + 1), r) || c < 0 || c > 79 || r < 0 || r > 24) {
      fail(line, tok, "bad click");
    }
    return out.push_back({ScriptStep::Kind::kClick, 0, c, r, line});
  }
  // Code 0 doubles as "unknown", so a name that resolves to it falls through to the error.
  if (KeyCode code = keyCodeForName(tok)) {
    return out.push_back({ScriptStep::Kind::kKey, code, 0, 0, line});
  }
  fail(line, tok, "unknown token");
}

}  // namespace

KeyCode keyCodeForName(std::string_view name) {
  for (const auto& k : kNamedKeys) {
    if (k.name == name) return k.code;
  }
  // Exactly one character may follow "ALT-"; altCode returns 0 for anything but a letter or digit,
  // which again reads as unknown.
  if (name.size() == 5 && name.starts_with("ALT-")) return key::altCode(name[4]);
  return 0;
}

std::vector<ScriptStep> parseKeyScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    size_t start = i;
    if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"' && text[i] != '\n') {
        // Steps over the escaped character too, so that \" does not end the text. A newline is not
        // skipped, which keeps text on one line.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') ++i;
        ++i;
      }
      if (i >= text.size() || text[i] != '"') {
        fail(line, text.substr(start, i - start), "unterminated text");
      }
      ++i;
    }
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view tok = text.substr(start, i - start);
    int repeat = 1;
    size_t star = tok.rfind('*');
    // A star inside quotes is text, one after them a count: "a*b" has its star before the last
    // quote, "ab"*3 after it. A star in first place is left for parseToken to reject.
    if (star != std::string_view::npos && star > 0 && !(tok[0] == '"' && star < tok.rfind('"'))) {
      if (!parseInt(tok.substr(star + 1), repeat) || repeat < 0 || repeat > 100000) {
        fail(line, tok, "bad repeat count in");
      }
      tok = tok.substr(0, star);
    }
    std::vector<ScriptStep> one;
    // Parsed once, even for a count of 0, so a bad token is reported although it would add no
    // steps.
    parseToken(tok, line, one);
    // A script of more events than any session needs is a mistake, not a workload.
    constexpr size_t kMaxSteps = 1'000'000;
    // Checked before anything is copied, so a huge count costs no memory. "hello"*100000 makes
    // 500,000 steps; two of these just fit, a third fails.
    if (steps.size() + one.size() * static_cast<size_t>(repeat) > kMaxSteps) {
      fail(line, tok, "too many events at");
    }
    for (int r = 0; r < repeat; ++r) steps.insert(steps.end(), one.begin(), one.end());
  }
  return steps;
}

}  // namespace corv
