/*
 * Edits one line of text directly on the screen: buffer[i] is shown at startColumn + i, and each
 * change is made in both places. editLine takes its position and attribute from Video, so
 * editField draws the text and places the cursor before calling it. Inside the loop the buffer
 * keeps exactly L characters and p runs from 0 to L, where L means past the end of a full line.
 * The key that ended the edit goes back through input.lastKey.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <cctype>

namespace corv {

namespace {

int firstNonBlank(const std::string& b) {
  size_t p = b.find_first_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p);
}

int afterLastNonBlank(const std::string& b) {
  size_t p = b.find_last_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

}  // namespace

bool editLine(Video& video, Input& input, std::string& buffer, int length,
              std::span<const KeyCode> exitKeys, std::string_view mode) {
  const int L = length;
  buffer.resize(L, ' ');
  const std::string original = buffer;
  const int startColumn = video.column();
  const int row = video.row();
  const uint8_t attr = video.attribute();
  const bool upper = mode.find('u') != std::string_view::npos;

  auto redrawFrom = [&](int from) {
    for (int i = from; i < L; ++i) {
      video.pokeCell(startColumn + i, row, static_cast<uint8_t>(buffer[i]), attr);
    }
  };

  video.showCursor();
  video.setCursorShape(kCursorOverwrite);
  bool firstKey = true;
  bool insertMode = false;
  bool changed = false;
  int p = firstNonBlank(buffer);

  for (;;) {
    video.gotoXY(startColumn + (p >= L ? L - 1 : p), row);
    KeyCode e = input.getEvent();
    // Tested before the switch, so a listed key ends the edit even when it has an editing role,
    // such as ESC or an arrow.
    if (std::find(exitKeys.begin(), exitKeys.end(), e) != exitKeys.end()) {
      input.lastKey = e;
      break;
    }
    bool beeped = false;
    switch (e) {
      case key::kEnter:
        input.lastKey = key::kEnter;
        goto finish;
      case key::kEsc:
        buffer = original;
        changed = false;
        redrawFrom(0);
        p = 0;
        break;
      case key::kCtrlBackspace:
        buffer.assign(L, ' ');
        changed = true;
        redrawFrom(0);
        p = 0;
        break;
      case key::kHome:
        p = firstNonBlank(buffer);
        break;
      case key::kEnd:
        p = afterLastNonBlank(buffer);
        break;
      case key::kLeft:
        // Past the end the cursor is drawn on the last cell, so one step left must land before it:
        // with L = 5, p goes from 5 to 4 to 3.
        if (p >= L) p = L - 1;
        if (p > 0) --p;
        break;
      case key::kRight:
        if (p < L - 1) ++p;
        break;
      // Steps back once, then over blanks, then to the word's first letter: in "AB CD" from p = 3
      // it passes 2 and 1 and stops at 0.
      case key::kCtrlLeft:
        // To the start of the previous word; never before the buffer.
        if (p > 0) --p;
        while (p > 0 && buffer[p] == ' ') --p;
        while (p > 0 && buffer[p - 1] != ' ') --p;
        break;
      case key::kCtrlRight:
        while (p < L - 1 && buffer[p] != ' ') ++p;
        while (p < L - 1 && buffer[p] == ' ') ++p;
        break;
      case key::kIns:
        insertMode = !insertMode;
        video.setCursorShape(insertMode ? kCursorInsert : kCursorOverwrite);
        break;
      case key::kDel:
      case key::kBackspace:
        if (e == key::kBackspace) {
          if (p <= 0) break;
          --p;
        }
        if (p >= L) p = L - 1;
        buffer.erase(p, 1);
        buffer.push_back(' ');
        redrawFrom(p);
        changed = true;
        break;
      default:
        if (e >= 32 && e <= 126 && p < L) {
          if (firstKey) {
            buffer.assign(L, ' ');
            redrawFrom(0);
            p = 0;
          }
          char c = static_cast<char>(e);
          if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
          if (insertMode) {
            buffer.insert(buffer.begin() + p, c);
            // Drops the character pushed past the end: X inserted at 1 in "ABC" makes "AXBC", cut
            // to "AXB".
            buffer.resize(L);
            redrawFrom(p);
          } else {
            buffer[p] = c;
            video.pokeCell(startColumn + p, row, static_cast<uint8_t>(c), attr);
          }
          // A one-character field stays at p = 0, so the next key overwrites it instead of
          // beeping.
          if (L > 1) ++p;
          changed = true;
        } else {
          video.beep();
          beeped = true;
        }
    }
    // A rejected key leaves the replace-all first key pending; arrows and editing keys end it.
    if (!beeped) firstKey = false;
  }
finish:
  if (!changed) buffer.clear();
  video.hideCursor();
  return changed;
}

bool editField(Video& video, Input& input, int column, int row, std::string& buffer, int length,
               std::span<const KeyCode> exitKeys, std::string_view mode) {
  buffer.resize(length, ' ');
  video.writeAt(column, row, buffer, length);
  video.gotoXY(column, row);
  bool changed = editLine(video, input, buffer, length, exitKeys, mode);
  if (mode.find('t') != std::string_view::npos) {
    size_t end = buffer.find_last_not_of(' ');
    // A text edited to all blanks is emptied too, so an empty buffer alone does not mean
    // "unchanged"; the return value tells the two apart.
    buffer.erase(end == std::string::npos ? 0 : end + 1);
  }
  if (mode.find('n') == std::string_view::npos) {
    // An unchanged edit leaves the buffer empty; the field keeps showing its old text
    // only when the caller redraws it, exactly as the stored value says.
    video.writeAt(column, row, buffer, length);
  }
  return changed;
}

}  // namespace corv
