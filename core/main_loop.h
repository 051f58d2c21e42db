// The main loop and screen dispatch: runs the current catalogue row by its kind, the
// short loop of screens without fields, and the data-entry screens' hooks of the screen loop
// with their handler protocol (evEnter, evSelect, evLoaded, evRecompute, evAccepted,
// evMayLeave, evShowField, evSaved, evSaveWanted, evErase). A data-entry screen's record is written
// only when the screen is left through leaveScreen; an erase or a refused leave keeps the user on
// the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace corv {

// The caution lines shown once per run.
extern const std::vector<std::string> kCautionLines;
// The caution of the final edition, in the same window.
extern const std::vector<std::string> kFinalCautionLines;

inline constexpr const char* kMustSelectMessage =
    "YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN, SELECT MENU TO RETRY";

// Start-up after the console exists: options, colours, switches, dates, then screen 0.
void startProgram(Program& p, const std::vector<std::string>& args);
// Runs for ever; ends through terminateProgram (ProgramExit).
[[noreturn]] void runMainLoop(Program& p);

void dispatchScreen(Program& p);
int waitScreenKeys(Program& p, int flags);
// Page Up, Page Down, F9 and F10 on a screen without a record: true when the screen must
// be left (the current row changed, or a menu command chose another).
bool leaveKeyWithoutRecord(Program& p, KeyCode key);
int runEntryScreen(Program& p);
int leaveScreen(Program& p);
int eraseRecord(Program& p);
int confirmYes(Program& p, std::string_view text);
int goBack(Program& p);
int exitScreen(Program& p, Event event);
// Closes the open files; with a non-zero status ends the program (ProgramExit).
void terminateProgram(Program& p, int status);
void applyColours(Program& p);

// Draws the current row's screen text (menu bar, version, banner).
void drawCurrentScreen(Program& p);
// The key-label line for flags, with F9 when there is a screen to go back to.
int drawKeys(Program& p, int flags);
// Sets the return's calculation mark ("C": data changed since the last calculation).
void setCalcMark(Program& p);
// "%02d/%02d/%02d" with the year modulo 100.
std::string formatDate(int month, int day, int year);

}  // namespace corv
