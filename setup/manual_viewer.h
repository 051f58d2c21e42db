// The manual viewer: CORV92.MAN shown in a framed window that scrolls by line or by page
// with the keyboard, the key-label line and the scroll marks on the frame (a held button
// repeats the scroll every clock tick for a line, every 3 ticks for a page). The manual is
// opened on first use and stays open for the rest of the run; a failed open is tried again
// the next time.
//
// The file's first line holds the number of text lines; the text is shown as display lines
// of at most 80 characters (a longer line continues on the next display line), with the
// trailing blanks and control characters removed. Display lines at or beyond the count are
// shown empty, whether the file has them or not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace corv {

// The viewer's state for one run of the program.
struct ManualFile {
  // directory: where CORV92.MAN is looked for ("" = current directory).
  explicit ManualFile(std::string directory = "");
  ~ManualFile();
  ManualFile(const ManualFile&) = delete;
  ManualFile& operator=(const ManualFile&) = delete;

  std::string path() const;
  bool isOpen() const { return file != nullptr; }
  void close();
  // Display line n (from 0), trailing codes 1-32 removed; empty at or beyond the count and
  // beyond the end of the file.
  std::string line(int n);

  std::string directory;
  std::FILE* file = nullptr;
  int total = 0;             // the count from the first line
  std::vector<long> starts;  // file position of each display line, from the text start
  int first = 0;             // the display line shown in the window's first row

  // The clock the held-button repeat is timed by, and what the repeat does between polls.
  std::function<uint32_t()> ticks;
  std::function<void()> idle;
};

// 1 when the manual is open (at once when it already was); otherwise opens it, or shows
// "CAN'T OPEN MANUAL FILE" with the path in the message box and returns 0.
int openManual(Console& con, ManualFile& manual);

// Runs the viewer until ESC (or a click outside the window); puts the screen back as it
// was. Returns 0.
int viewManual(Console& con, ManualFile& manual);

}  // namespace corv
