#include "pickers/list_window.h"

#include <algorithm>

#include "console/line_editor.h"
#include "console/prompts.h"

namespace corv {

namespace {
constexpr uint8_t kUpMark[] = {0x1E, 0xC4, 0xC4, 0x1E, 0x1E};
constexpr uint8_t kDownMark[] = {0x1F, 0xC4, 0xC4, 0x1F, 0x1F};
}  // namespace

ListWindow pickList(std::string title, std::string prompt, int inputLength) {
  ListWindow w;
  w.left = 12;
  w.top = 6;
  w.right = 75;
  w.bottom = 16;
  w.listTop = 8;
  w.listBottom = 14;
  w.title = std::move(title);
  w.keyLine = "  \x18  \x19  PGUP  PGDN  ESC  ENTER";
  w.prompt = std::move(prompt);
  w.inputLength = inputLength;
  return w;
}

ListRun::~ListRun() {
  close();
}

bool ListRun::exists(int index) {
  if (index < 0 || (endKnown_ && index > lastExisting_)) return false;
  if (index < static_cast<int>(cache_.size()) && cache_[index]) return true;
  std::optional<std::string> text = w_.fetch ? w_.fetch(index) : std::nullopt;
  if (!text) {
    // Items are numbered without gaps: the first missing one fixes the end of the list.
    endKnown_ = true;
    lastExisting_ = index - 1;
    return false;
  }
  if (index >= static_cast<int>(cache_.size())) cache_.resize(index + 1);
  cache_[index] = std::move(text);
  lastExisting_ = std::max(lastExisting_, index);
  return true;
}

void ListRun::drawRow(int index, bool highlight) {
  Video& v = con_.video;
  uint8_t attr = v.attributeOf(highlight ? role::kMenuHighlight : role::kMenu);
  int row = rowOf(index);
  std::string text = (highlight ? "->" : "  ") + cache_[index].value_or("");
  int width = w_.right - w_.left - 1;
  for (int i = 0; i < width; ++i) {
    uint8_t ch = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
    v.pokeCell(w_.left + 1 + i, row, ch, attr);
  }
  int slot = row - w_.listTop - 1;
  if (slot >= 0 && slot < static_cast<int>(rowLengths_.size())) {
    rowLengths_[slot] = static_cast<int>(text.size());
  }
}

bool ListRun::openList() {
  Video& v = con_.video;
  v.openWindow(saved_, w_.left, w_.top, w_.right, w_.bottom);
  open_ = true;
  uint8_t attr = v.attributeOf(role::kMenu);
  v.fillWindow(saved_, true, attr & 0x0F, attr >> 4, ' ');
  v.drawFrame(w_.left, w_.top, w_.right, w_.bottom, 's', 's', attr & 0x0F, attr >> 4);
  ScreenWindow frame{w_.left, w_.top, w_.right, w_.bottom, {}};
  v.windowText(frame, 1, 1, attr, w_.title);
  for (int row : {w_.listTop, w_.listBottom}) {
    v.pokeCell(w_.left, row, 0xC7, attr);
    for (int c = w_.left + 1; c < w_.right; ++c) v.pokeCell(c, row, 0xC4, attr);
    v.pokeCell(w_.right, row, 0xB6, attr);
    const uint8_t* mark = row == w_.listTop ? kUpMark : kDownMark;
    for (int i = 0; i < 5; ++i) v.pokeCell(w_.left + 3 + i, row, mark[i], attr);
  }
  statusLine(con_, w_.keyLine);
  if (!w_.help.empty()) textWindow(con_, w_.help, w_.helpRow);
  rowLengths_.assign(std::max(0, w_.visibleRows()), 0);
  highlighted_ = 0;
  first_ = 0;
  bool any = false;
  for (int i = 0; i < w_.visibleRows() && exists(i); ++i) {
    drawRow(i, i == 0);
    any = true;
  }
  return any;
}

void ListRun::centreMessage(const std::string& text) {
  int width = w_.right - w_.left - 1;
  int row = w_.listTop + 1 + (w_.visibleRows() - 1) / 2;
  int col = w_.left + 1 + std::max(0, (width - static_cast<int>(text.size())) / 2);
  con_.video.setAttribute(role::kMenu);
  con_.video.writeAt(col, row, text);
}

void ListRun::moveUp(int count) {
  for (int i = 0; i < count && highlighted_ > 0; ++i) {
    drawRow(highlighted_, false);
    --highlighted_;
    if (highlighted_ < first_) {
      first_ = highlighted_;
      con_.video.scrollRegion(w_.left + 1, w_.listTop + 1, w_.right - 1, w_.listBottom - 1, -1);
    }
    drawRow(highlighted_, true);
  }
}

void ListRun::moveDown(int count) {
  for (int i = 0; i < count && exists(highlighted_ + 1); ++i) {
    drawRow(highlighted_, false);
    ++highlighted_;
    if (highlighted_ >= first_ + w_.visibleRows()) {
      ++first_;
      con_.video.scrollRegion(w_.left + 1, w_.listTop + 1, w_.right - 1, w_.listBottom - 1, 1);
    }
    drawRow(highlighted_, true);
  }
}

KeyCode ListRun::clickCode(int row, int column) {
  if (row < w_.top || row > w_.bottom || column < w_.left || column > w_.right) {
    return key::kEsc;
  }
  int offset = column - w_.left;
  if ((row == w_.listTop || row == w_.listBottom) && offset >= 1 && offset <= 8) {
    bool up = row == w_.listTop;
    if (offset <= 4) return up ? key::kUp : key::kDown;
    return up ? key::kPageUp : key::kPageDown;
  }
  int slot = row - w_.listTop - 1;
  if (slot >= 0 && slot < w_.visibleRows()) {
    int index = first_ + slot;
    if (index <= lastExisting_ && column - w_.left - 1 < rowLengths_[slot]) {
      if (index != highlighted_) {
        drawRow(highlighted_, false);
        highlighted_ = index;
        drawRow(highlighted_, true);
      }
      return key::kEnter;
    }
  }
  return 0;
}

bool ListRun::listStep() {
  Video& v = con_.video;
  Input& in = con_.input;
  uint8_t attr = v.attributeOf(role::kMenu);
  for (size_t i = 0; i < w_.prompt.size(); ++i) {
    v.pokeCell(w_.left + 1 + static_cast<int>(i), w_.bottom, static_cast<uint8_t>(w_.prompt[i]),
               attr);
  }
  Input::ClickHandler saved = std::move(in.clickHandler);
  in.clickHandler = [this](int, int row, int column) { return clickCode(row, column); };
  ++in.modalDepth;
  KeyCode k;
  if (w_.inputLength > 0) {
    static constexpr KeyCode kExit[] = {key::kUp,  key::kDown, key::kPageUp, key::kPageDown,
                                        key::kEsc, key::kF1,   key::kF2,     key::kF9,
                                        key::kF10, key::kTab};
    std::string buf = typed_;
    int column = w_.left + 1 + static_cast<int>(w_.prompt.size());
    v.setAttribute(role::kMenuHighlight);
    bool changed = editField(v, in, column, w_.bottom, buf, w_.inputLength, kExit, "t");
    if (changed) typed_ = buf;
    v.writeAt(column, w_.bottom, typed_, w_.inputLength);
    k = in.lastKey;
  } else {
    k = in.getEvent();
  }
  --in.modalDepth;
  in.clickHandler = std::move(saved);
  lastKey_ = k;
  switch (k) {
    case key::kUp:
      moveUp(1);
      return true;
    case key::kPageUp:
      moveUp(w_.visibleRows());
      return true;
    case key::kDown:
      moveDown(1);
      return true;
    case key::kPageDown:
      moveDown(w_.visibleRows());
      return true;
    default:
      return false;
  }
}

void ListRun::close() {
  if (!open_) return;
  closeTextWindow(con_);
  con_.video.restoreWindow(saved_);
  open_ = false;
}

}  // namespace corv
