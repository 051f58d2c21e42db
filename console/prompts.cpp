#include "console/prompts.h"

#include <algorithm>
#include <cctype>

#include "console/line_editor.h"
#include "platform/fatal_error.h"

namespace corv {

namespace {

struct KeyLabel {
  int flag;
  std::string_view text;
};

constexpr KeyLabel kKeyLabels[] = {
    {keyflag::kLater, "Available in a later version"},
    {keyflag::kSearch, "F2=SEARCH"},
    {keyflag::kErase, "F3=ERASE"},
    {keyflag::kPrint, "F4=PRINT"},
    {keyflag::kPaging, "PGUP"},
    {keyflag::kPaging, "PGDN"},
    {keyflag::kArrows, "\x18"},
    {keyflag::kArrows, "\x19"},
    {keyflag::kArrows, "TAB"},
    {keyflag::kArrows, "\x18TAB"},
    {keyflag::kBack, "F9=BACK"},
    {keyflag::kPaging, "F10=MENU"},
};

int visibleLength(std::string_view s) {
  return static_cast<int>(s.size() - std::count(s.begin(), s.end(), '|'));
}

// Saves and restores the click handler around a box.
class ClickScope {
 public:
  ClickScope(Input& input, Input::ClickHandler handler)
      : input_(input), saved_(std::move(input.clickHandler)) {
    input_.clickHandler = std::move(handler);
    ++input_.modalDepth;
  }
  ~ClickScope() {
    input_.clickHandler = std::move(saved_);
    --input_.modalDepth;
  }

 private:
  Input& input_;
  Input::ClickHandler saved_;
};

}  // namespace

void statusLine(Console& con, std::string_view text) {
  std::string line(80, ' ');
  int len = std::min<int>(static_cast<int>(text.size()), 80);
  int start = (80 - len) / 2;
  line.replace(start, len, text.substr(0, len));
  con.video.setAttribute(role::kStatus);
  for (int c = 0; c < 80; ++c) {
    con.video.pokeCell(c, 23, static_cast<uint8_t>(line[c]), con.video.attribute());
  }
  con.input.statusLine = line;
}

std::string keyLabelText(int flags, bool backAvailable, int* flagsUsed) {
  flags |= keyflag::kPaging;
  if (backAvailable) flags |= keyflag::kBack;
  if (flagsUsed) *flagsUsed = flags;
  std::vector<std::string_view> labels;
  int total = 0;
  for (const auto& l : kKeyLabels) {
    if (flags & l.flag) {
      labels.push_back(l.text);
      total += static_cast<int>(l.text.size());
    }
  }
  int n = static_cast<int>(labels.size());
  int gap = n > 1 ? std::min(4, (76 - total) / (n - 1)) : 0;
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out.append(std::max(gap, 1), ' ');
    out += labels[i];
  }
  return out;
}

int drawKeyLabels(Console& con, int flags, bool backAvailable) {
  int used = 0;
  std::string text = keyLabelText(flags, backAvailable, &used);
  statusLine(con, text);
  con.keyFlags = used;
  return used;
}

void messageBox(Console& con, std::string_view text, int options) {
  Video& v = con.video;
  int len = static_cast<int>(text.size());
  int w = std::max(len + 4, 17);
  ScreenWindow box;
  v.openWindow(box, 40 - w / 2, 9, 39 + w - w / 2, 13);
  uint8_t frame = v.attributeOf(role::kMessage);
  v.boxWindow(box, frame);
  v.windowText(box, 99, 1, frame, " ERROR");
  v.windowText(box, (w - len) / 2, 2, v.attributeOf(role::kMessageText), text);
  v.windowText(box, 99, 3, frame, " Press ESC key");
  if (!(options & kNoBeep)) v.beep();
  con.input.flushKeyboard();
  statusLine(con, "ESC");
  {
    ClickScope scope(con.input, [&box](int, int row, int column) -> KeyCode {
      return Video::inWindow(box, row, column) ? key::kEsc : 0;
    });
    while (con.input.getEvent() != key::kEsc) {
    }
  }
  v.restoreWindow(box);
}

void textWindow(Console& con, const std::vector<std::string>& lines, int row) {
  int c = 0;
  for (const auto& l : lines) c = std::max(c, static_cast<int>(l.size()));
  int i = static_cast<int>(lines.size());
  // It must fit its save buffer and the screen (columns 0-79, rows 0-23).
  if ((c + 4) * (i + 2) > kTextWindowCells || c + 4 > kScreenColumns || i + 2 > 24) {
    fatalError("Help too large");
  }
  row = std::clamp(row, 0, 23 - (i + 1));
  Video& v = con.video;
  if (con.textWindowOpen) closeTextWindow(con);
  v.openWindow(con.textWindow, 38 - c / 2, row, c - c / 2 + 41, row + i + 1);
  con.textWindowOpen = true;
  uint8_t attr = v.attributeOf(role::kStatus);
  v.fillWindow(con.textWindow, true, attr & 0x0F, attr >> 4, ' ');
  v.drawFrame(con.textWindow.left, con.textWindow.top, con.textWindow.right, con.textWindow.bottom,
              's', 's', attr & 0x0F, attr >> 4);
  for (int j = 0; j < i; ++j) v.windowText(con.textWindow, 2, 1 + j, attr, lines[j]);
}

void closeTextWindow(Console& con) {
  if (!con.textWindowOpen) return;
  con.video.restoreWindow(con.textWindow);
  con.textWindowOpen = false;
}

int promptBox(Console& con, int row, std::string_view title, std::string_view text, int inputWidth,
              const KeyReader& reader, std::string* answer, bool upperCase) {
  Video& v = con.video;
  int textLen = visibleLength(text);
  int w = textLen + inputWidth + 6;
  int lines = title.empty() ? 1 : 2;
  if (!title.empty()) w = std::max(w, visibleLength(title) + 4);
  int left = (80 - w) / 2;
  ScreenWindow box;
  v.openWindow(box, left, row, left + w - 1, row + lines + 1);
  uint8_t menu = v.attributeOf(role::kMenu);
  uint8_t hot = v.attributeOf(role::kMenuHighlight);
  v.boxWindow(box, menu);

  con.hotLetters.clear();
  auto writeHot = [&](std::string_view s, int r) {
    int c = left + 2;
    bool next = false;
    for (char ch : s) {
      if (ch == '|') {
        next = true;
        continue;
      }
      if (next) {
        v.pokeCell(c, r, static_cast<uint8_t>(ch), hot);
        con.hotLetters.push_back(
            {r, c, static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))});
        next = false;
      } else {
        v.pokeCell(c, r, static_cast<uint8_t>(ch), menu);
      }
      ++c;
    }
  };
  int textRow = row + lines;
  if (!title.empty()) writeHot(title, row + 1);
  writeHot(text, textRow);
  int inputColumn = left + textLen + 4;
  statusLine(con, "ESC=CANCEL");

  int result = 0;
  {
    std::vector<HotLetter> hots = con.hotLetters;
    ClickScope scope(con.input, [&box, hots](int, int r, int c) -> KeyCode {
      for (const auto& h : hots) {
        if (h.row == r && c >= h.column - 1 && c <= h.column + 1) {
          return static_cast<KeyCode>(h.letter);
        }
      }
      return Video::inWindow(box, r, c) ? 0 : key::kEsc;
    });
    if (reader) {
      v.pokeCell(inputColumn, textRow, '_', menu);
      result = reader(con, inputColumn, textRow);
    } else {
      std::string entered;
      v.setAttribute(role::kMenuHighlight);
      // ESC cancels, as the status line says: the answer is empty and the result 0.
      static constexpr KeyCode kCancel[] = {key::kEsc};
      editField(v, con.input, inputColumn, textRow, entered, inputWidth, kCancel,
                upperCase ? "ut" : "t");
      bool cancelled = con.input.lastKey == key::kEsc;
      if (cancelled) entered.clear();
      if (answer) *answer = entered;
      result = cancelled ? 0 : 1;
    }
  }
  v.restoreWindow(box);
  return result;
}

int yesNo(Console& con, int row, std::string_view text) {
  std::string prompt(text);
  prompt += "?  |Yes/|No?";
  return promptBox(con, row, "", prompt, 1, [](Console& c, int column, int r) {
    for (;;) {
      c.video.gotoXY(column, r);
      c.video.showCursor();
      KeyCode k = c.input.getEvent();
      c.video.hideCursor();
      if (k == key::kEsc) return 0;
      if (k >= 'a' && k <= 'z') k = static_cast<KeyCode>(k - 'a' + 'A');
      if (k == 'Y' || k == 'N') {
        if (c.input.echo) {
          c.video.setAttribute(role::kMenuHighlight);
          c.video.putChar(static_cast<uint8_t>(k));
        }
        return k == 'Y' ? 1 : 0;
      }
      c.video.beep();
    }
  });
}

void fatalError(std::string_view text) {
  throw FatalError(std::string(text));
}

}  // namespace corv
