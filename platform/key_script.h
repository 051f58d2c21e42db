// Key scripts: the text that drives a headless session. Each token is one event: "text"
// types its characters, a key name is that key, CLICK(col,row) a left click, BREAK the
// Ctrl-Break, SNAP / SNAPATTR record the screen. TOKEN*N repeats a token; # starts a
// comment to the end of the line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace corv {

struct ScriptStep {
  enum class Kind { kKey, kClick, kBreak, kSnap, kSnapAttr };
  Kind kind = Kind::kKey;
  KeyCode code = 0;
  int column = 0;
  int row = 0;
  int line = 0;  // source line, for messages
};

// A token that is not part of the script language. what() names the token and its line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError.
std::vector<ScriptStep> parseKeyScript(std::string_view text);

// The key code of a key name ("PGDN", "C-HOME", "ALT-F", ...), or 0 when unknown.
KeyCode keyCodeForName(std::string_view name);

}  // namespace corv
