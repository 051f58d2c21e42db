// Input events written compactly for test expectations: "K:4800" a key, "C:4,2" a click at
// column 4 row 2, "R:4,2" a release, "B" a break; separated by blanks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace corv {

inline std::string describeEvents(const std::vector<InputEvent>& events) {
  std::string s;
  char buf[32];
  for (const auto& ev : events) {
    switch (ev.kind) {
      case InputEvent::Kind::kKey:
        std::snprintf(buf, sizeof buf, "K:%04X", ev.code);
        break;
      case InputEvent::Kind::kClick:
        std::snprintf(buf, sizeof buf, "C:%d,%d", ev.column, ev.row);
        break;
      case InputEvent::Kind::kRelease:
        std::snprintf(buf, sizeof buf, "R:%d,%d", ev.column, ev.row);
        break;
      case InputEvent::Kind::kBreak:
        std::snprintf(buf, sizeof buf, "B");
        break;
      case InputEvent::Kind::kNone:
        std::snprintf(buf, sizeof buf, "none");
        break;
    }
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

}  // namespace corv
