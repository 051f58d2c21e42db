#include "setup/manual_viewer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/prompts.h"
#include "platform/clock.h"
#include "setup/manual_file.h"

namespace corv {

namespace {

// The window: a double frame around 18 text rows of 68 columns.
constexpr int kLeft = 5;
constexpr int kTop = 2;
constexpr int kRight = 74;
constexpr int kBottom = 21;
constexpr int kRows = 18;
constexpr int kTextLeft = kLeft + 1;
constexpr int kTextWidth = kRight - kLeft - 1;
// A page moves one row less than the window holds, so one line stays in view.
constexpr int kPage = kRows - 1;
// The scroll marks start at this column of the frame; a click at most this far right of
// the frame's left column is on the line arrow, further right on the page arrows.
constexpr int kMarkColumn = 3;
constexpr int kLineMarkReach = 4;
// Clock ticks between repeats of a held button.
constexpr uint32_t kLineRepeatTicks = 1;
constexpr uint32_t kPageRepeatTicks = 3;

constexpr int kKeyLabelRow = 23;
constexpr int kLineLength = 80;   // longest display line read from the file
constexpr int kCountLength = 20;  // longest first line read for the count

constexpr uint8_t kUpTriangle = 0x1E;
constexpr uint8_t kDownTriangle = 0x1F;
constexpr const char* kKeyLine = "\x18  \x19  PGUP  PGDN  HOME  END  ESC";
constexpr const char* kTitle = " View Manual ";

// Reads like the C library's line read: up to max characters, through the line feed.
std::string readChunk(std::FILE* f, int max) {
  std::string s;
  while (static_cast<int>(s.size()) < max) {
    int c = std::fgetc(f);
    if (c == EOF) break;
    s.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return s;
}

void trimTrailing(std::string& s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) >= 1 &&
         static_cast<unsigned char>(s.back()) <= 32) {
    s.pop_back();
  }
}

// The start of every display line from the current position to the end of the file.
std::vector<long> indexLines(std::FILE* f) {
  std::vector<long> starts;
  for (;;) {
    long at = std::ftell(f);
    if (readChunk(f, kLineLength).empty()) break;
    starts.push_back(at);
  }
  return starts;
}

enum class Action { kNone, kClose, kHome, kPageUp, kUp, kEnd, kPageDown, kDown };

class Viewer {
 public:
  Viewer(Console& con, ManualFile& m) : con_(con), m_(m) {}

  void run() {
    // The key-label line belongs to the screen underneath; it is put back on the way out.
    ScreenWindow keyRow;
    con_.video.openWindow(keyRow, 0, kKeyLabelRow, kScreenColumns - 1, kKeyLabelRow);
    std::string keyLabels = con_.input.statusLine;
    statusLine(con_, kKeyLine);
    open();
    m_.first = 0;
    redraw();
    for (;;) {
      Action a = nextAction();
      if (a == Action::kClose) break;
      if (a == Action::kNone) continue;
      if (!perform(a)) con_.video.beep();
    }
    con_.video.restoreWindow(window_);
    con_.video.restoreWindow(keyRow);
    con_.input.statusLine = keyLabels;
  }

 private:
  void open() {
    Video& v = con_.video;
    v.openWindow(window_, kLeft, kTop, kRight, kBottom);
    uint8_t attr = v.attributeOf(role::kNormal);
    v.fillWindow(window_, true, attr & 0x0F, attr >> 4, ' ');
    v.drawFrame(kLeft, kTop, kRight, kBottom, 'd', 'd', attr & 0x0F, attr >> 4);
    v.windowText(window_, 99, 0, attr, kTitle);
    drawMarks(0, kUpTriangle, attr);
    drawMarks(kBottom - kTop, kDownTriangle, attr);
  }

  // One triangle (the line arrow), two frame characters, two triangles (the page arrow).
  void drawMarks(int row, uint8_t triangle, uint8_t attr) {
    uint8_t frame = Video::frameSet('d', 'd')[1];
    const uint8_t marks[] = {triangle, frame, frame, triangle, triangle};
    int c = kLeft + kMarkColumn;
    for (uint8_t ch : marks) con_.video.pokeCell(c++, kTop + row, ch, attr);
  }

  void clearText() {
    uint8_t attr = con_.video.attributeOf(role::kNormal);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kTextWidth; ++c)
        con_.video.pokeCell(kTextLeft + c, kTop + 1 + r, ' ', attr);
    }
  }

  void redraw() {
    clearText();
    scrollLines(0, 0, kRows);
  }

  // Moves the view by n lines and draws the rows from firstRow up to rows - 1.
  void scrollLines(int n, int firstRow, int rows) {
    con_.video.scrollRegion(kTextLeft, kTop + 1, kRight - 1, kBottom - 1, n);
    m_.first += n;
    con_.video.setAttribute(role::kNormal);
    for (int r = firstRow; r < rows; ++r) {
      con_.video.writeAt(kTextLeft, kTop + 1 + r, m_.line(m_.first + r), kTextWidth);
    }
  }

  // False when the action moved nothing.
  bool perform(Action a) {
    int& first = m_.first;
    switch (a) {
      case Action::kHome:
        if (first > kPage) {
          first = 0;
          redraw();
          return true;
        }
        return perform(Action::kPageUp);
      case Action::kPageUp:
        if (first <= 0) return false;
        {
          int k = std::min(first, kPage);
          scrollLines(-k, 0, k);
        }
        return true;
      case Action::kUp:
        if (first <= 0) return false;
        scrollLines(-1, 0, 1);
        return true;
      case Action::kEnd:
        if (first < m_.total - kRows - kPage) {
          first = m_.total - kRows;
          redraw();
          return true;
        }
        return perform(Action::kPageDown);
      case Action::kPageDown: {
        int k = m_.total - first - kRows;
        if (k <= 0) return false;
        int step = std::min(k, kPage);
        scrollLines(step, kRows - step, kRows);
        return true;
      }
      case Action::kDown:
        if (first + kRows >= m_.total) return false;
        scrollLines(1, kRows - 1, kRows);
        return true;
      case Action::kNone:
      case Action::kClose:
        break;
    }
    return false;
  }

  static Action forKey(KeyCode k) {
    switch (k) {
      case key::kEsc:
        return Action::kClose;
      case key::kHome:
        return Action::kHome;
      case key::kPageUp:
        return Action::kPageUp;
      case key::kUp:
        return Action::kUp;
      case key::kEnd:
        return Action::kEnd;
      case key::kPageDown:
        return Action::kPageDown;
      case key::kDown:
        return Action::kDown;
      default:
        return Action::kNone;
    }
  }

  // The next key or click as an action; a key that is no action beeps here.
  Action nextAction() {
    if (con_.input.queued() > 0) return keyAction(con_.input.getEvent());
    InputEvent ev = con_.backend.waitEvent(con_.video.model());
    switch (ev.kind) {
      case InputEvent::Kind::kKey:
        return keyAction(ev.code == 13 ? key::kEnter : ev.code);
      case InputEvent::Kind::kClick:
        if (!con_.input.mousePresent()) return Action::kNone;
        return click(ev.column, ev.row);
      default:
        return Action::kNone;
    }
  }

  Action keyAction(KeyCode k) {
    Action a = forKey(k);
    if (a == Action::kNone) con_.video.beep();
    return a;
  }

  Action click(int column, int row) {
    // The pointer's range ends at the key-label line, which acts as the key it names.
    if (row >= kKeyLabelRow) {
      KeyCode k = con_.input.keyLabelClick(column);
      return k ? keyAction(k) : Action::kNone;
    }
    if (!Video::inWindow(window_, row, column)) return Action::kClose;
    bool nearCorner = column - kLeft <= kLineMarkReach;
    Action a;
    if (row == kTop) {
      a = nearCorner ? Action::kUp : Action::kPageUp;
    } else if (row == kBottom) {
      a = nearCorner ? Action::kDown : Action::kPageDown;
    } else {
      return Action::kNone;
    }
    if (!perform(a)) {
      con_.video.beep();
    } else {
      holdRepeat(a, a == Action::kUp || a == Action::kDown ? kLineRepeatTicks : kPageRepeatTicks);
    }
    return Action::kNone;
  }

  // Repeats a while the button stays down: until it is released, another key or click
  // arrives (it is acted on next), or the view has reached its end.
  void holdRepeat(Action a, uint32_t interval) {
    uint32_t last = m_.ticks();
    for (;;) {
      InputEvent ev = con_.backend.pollEvent();
      if (ev.kind == InputEvent::Kind::kRelease) return;
      if (ev.kind == InputEvent::Kind::kKey) {
        con_.input.pushKey(ev.code);
        return;
      }
      if (ev.kind == InputEvent::Kind::kClick) return;
      uint32_t now = m_.ticks();
      if (now - last >= interval) {
        if (!perform(a)) return;
        con_.backend.present(con_.video.model());
        last = now;
      } else {
        m_.idle();
      }
    }
  }

  Console& con_;
  ManualFile& m_;
  ScreenWindow window_;
};

}  // namespace

ManualFile::ManualFile(std::string dir)
    : directory(std::move(dir)),
      ticks(tickCount),
      idle([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }) {}

ManualFile::~ManualFile() {
  close();
}

std::string ManualFile::path() const {
  return directory.empty() ? kManualFileName : directory + "/" + kManualFileName;
}

void ManualFile::close() {
  if (file) std::fclose(file);
  file = nullptr;
  starts.clear();
  total = 0;
  first = 0;
}

std::string ManualFile::line(int n) {
  if (!file || n < 0 || n >= total || n >= static_cast<int>(starts.size())) return "";
  std::fseek(file, starts[n], SEEK_SET);
  std::string s = readChunk(file, kLineLength);
  trimTrailing(s);
  return s;
}

int openManual(Console& con, ManualFile& manual) {
  if (manual.isOpen()) return 1;
  std::string path = manual.path();
  manual.file = std::fopen(path.c_str(), "rb");
  if (!manual.file) {
    messageBox(con, "CAN'T OPEN MANUAL FILE \"" + path + "\"");
    return 0;
  }
  std::string count = readChunk(manual.file, kCountLength);
  manual.total = std::max(0, std::atoi(count.c_str()));
  manual.starts = indexLines(manual.file);
  manual.first = 0;
  return 1;
}

int viewManual(Console& con, ManualFile& manual) {
  if (!openManual(con, manual)) return 0;
  Viewer(con, manual).run();
  return 0;
}

}  // namespace corv
