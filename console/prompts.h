// Prompts, messages and help: the key-label line on row 23, the message box that waits for
// ESC, text windows of help or hint lines, prompt boxes asking for a short answer, yes/no
// questions, and the fatal-error line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace corv {

// Key-label flags.
namespace keyflag {
inline constexpr int kPaging = 0x01;  // Page Up, Page Down, F10
inline constexpr int kSearch = 0x02;  // F2
inline constexpr int kErase = 0x04;   // F3
inline constexpr int kPrint = 0x08;   // F4
inline constexpr int kArrows = 0x10;  // arrows, TAB, Shift-TAB
inline constexpr int kLater = 0x20;   // "Available in a later version"
inline constexpr int kBack = 0x40;    // F9
}  // namespace keyflag

inline constexpr int kTextWindowCells = 560;

// Row 23: the text centred in the status attribute; remembered for clicks.
void statusLine(Console& con, std::string_view text);
// The key-label line text for flags (0x01 is always added; 0x40 only when backAvailable).
std::string keyLabelText(int flags, bool backAvailable, int* flagsUsed = nullptr);
// Draws the key-label line and records the flags in con.keyFlags; returns them.
int drawKeyLabels(Console& con, int flags, bool backAvailable);

// Option bit 1 (value 2) suppresses the beep.
inline constexpr int kNoBeep = 2;
void messageBox(Console& con, std::string_view text, int options = 0);

// Throws FatalError("Help too large") when the lines do not fit the window's 560 cells.
void textWindow(Console& con, const std::vector<std::string>& lines, int row);
void closeTextWindow(Console& con);

// Reads the answer of a prompt box at (column, row) of its input position.
using KeyReader = std::function<int(Console& con, int column, int row)>;
// The general prompt box (upperCase: typed letters become capitals). ESC cancels: the
// answer is empty and the result 0. Without a key reader the typed
// answer (upper case) is returned in answer and the result is non-zero; with one, the reader's
// result is returned.
int promptBox(Console& con, int row, std::string_view title, std::string_view text, int inputWidth,
              const KeyReader& reader, std::string* answer = nullptr, bool upperCase = true);
// 1 for Yes, 0 for No or ESC.
int yesNo(Console& con, int row, std::string_view text);

// Ends the program with the message on row 22 (throws FatalError).
[[noreturn]] void fatalError(std::string_view text);

}  // namespace corv
