// The list window: a framed, scrolling pick list shared by the tax return file list, the
// instance list and the printer-type list. Items are fetched on demand by index until the
// fetcher reports the end; the user moves the highlight with the arrows, Page Up and Page
// Down or the mouse, and may type an entry after the prompt on the frame's bottom line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace corv {

struct ListWindow {
  int left = 0, top = 0, right = 0, bottom = 0;  // the frame
  int listTop = 0, listBottom = 0;  // the separator rows; items are the rows between them
  std::string title;
  std::string keyLine;
  std::string prompt;
  int inputLength = 0;
  std::vector<std::string> help;
  int helpRow = 0;
  // The text of item index, or nothing when it does not exist.
  std::function<std::optional<std::string>(int index)> fetch;

  int visibleRows() const { return listBottom - listTop - 1; }
};

// The pick list the return list and the instance list share: frame from column 12, row 6 to
// column 75, row 16, five visible rows, the arrows/PGUP/PGDN/ESC/ENTER key line.
ListWindow pickList(std::string title, std::string prompt, int inputLength);

class ListRun {
 public:
  ListRun(Console& con, ListWindow& w) : con_(con), w_(w) {}
  ~ListRun();

  // Opens and fills the window. Returns false when there is no item at all (the caller
  // then writes its empty-list message, e.g. with centreMessage).
  bool openList();
  // Reads one key (or the typed entry) and moves the list: true when it handled the key
  // itself, false when the caller must act on lastKey() (ENTER, ESC or any other).
  bool listStep();
  void close();

  KeyCode lastKey() const { return lastKey_; }
  // What the user typed after the prompt (trailing blanks removed); empty when nothing.
  const std::string& typed() const { return typed_; }
  void clearTyped() { typed_.clear(); }
  int highlighted() const { return highlighted_; }
  bool empty() const { return lastExisting_ < 0 && endKnown_; }
  // Writes a message centred in the list area.
  void centreMessage(const std::string& text);

 private:
  bool exists(int index);
  void drawRow(int index, bool highlight);
  int rowOf(int index) const { return w_.listTop + 1 + (index - first_); }
  void moveUp(int count);
  void moveDown(int count);
  KeyCode clickCode(int row, int column);

  Console& con_;
  ListWindow& w_;
  ScreenWindow saved_;
  bool open_ = false;
  int highlighted_ = 0;
  int first_ = 0;
  int lastExisting_ = -1;  // highest index known to exist
  bool endKnown_ = false;
  std::vector<std::optional<std::string>> cache_;
  std::vector<int> rowLengths_;
  std::string typed_;
  KeyCode lastKey_ = 0;
};

}  // namespace corv
