// Test fixtures for printing: a headless console driven by a key script that remembers
// the screen at every wait, the record buffers and scratch areas bound as the program
// binds them, a print output and a layout interpreter, and small helpers for layouts
// written as bytes, temporary folders and files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/form_record.h"
#include "platform/headless_backend.h"
#include "print/layout.h"
#include "print/output.h"
#include "tests/harness/headless_console.h"
#include "tests/harness/temp_dir.h"

namespace corv::testing {

using harness::TempDir;

// The screen rows as text at each wait for an event.
class RecordingBackend : public HeadlessBackend {
 public:
  explicit RecordingBackend(std::string_view script)
      : HeadlessBackend(parseKeyScript(script), "/dev/null") {}
  InputEvent waitEvent(const ScreenModel& model) override {
    std::vector<std::string> rows;
    for (int r = 0; r < kScreenRows; ++r) {
      std::string s;
      for (int c = 0; c < kScreenColumns; ++c) {
        uint8_t ch = model.at(c, r).ch;
        s += ch == 0 ? ' ' : static_cast<char>(ch);
      }
      rows.push_back(s);
    }
    screens.push_back(rows);
    return HeadlessBackend::waitEvent(model);
  }
  // True when some screen seen at a wait held the text.
  bool showed(std::string_view text) const {
    for (const auto& screen : screens) {
      for (const auto& row : screen) {
        if (row.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  std::vector<std::vector<std::string>> screens;
};

struct PrintHarness : harness::HeadlessConsole<RecordingBackend> {
  explicit PrintHarness(std::string_view script = "")
      : HeadlessConsole(script), output(con), interpreter(output) {
    con.input.initInput();
    interpreter.bindings = standardBindings(records, preparer, scratch);
    scratch.startInstance(false);
  }

  // Lines as printed (without data marks), collected through the graphic page route.
  void collectLines() {
    interpreter.graphicPage = [this](const PrintLine& line) { lines.push_back(line.text()); };
  }

  RecordBuffers records;
  FormRecord preparer{4, 176, false};
  PrintScratch scratch;
  PrintOutput output;
  LayoutInterpreter interpreter;
  std::vector<std::string> lines;
};

// A stored layout from its lines (codes without the NUL) and the line numbers at which
// sections 1, 2, ... begin.
inline std::vector<uint8_t> layoutBytes(std::initializer_list<std::string> lines,
                                        std::initializer_list<int> sectionLines = {}) {
  std::vector<uint8_t> bytes;
  std::vector<size_t> starts;
  int n = 0;
  for (const std::string& line : lines) {
    starts.push_back(bytes.size());
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
    ++n;
  }
  bytes.push_back(0x7F);
  for (int s : sectionLines) {
    bytes.push_back(static_cast<uint8_t>(starts[s] & 0xFF));
    bytes.push_back(static_cast<uint8_t>(starts[s] >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeAll(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    had_ = getenv(name) != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace corv::testing
