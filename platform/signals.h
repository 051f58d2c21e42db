// Process-wide signal handling for the terminal back end.
//
// Requests to stop (SIGTERM, SIGHUP, and SIGINT outside break mode), a break (SIGINT in
// break mode) and window changes (SIGWINCH) only set flags and wake the input wait through a
// self-pipe; the back end acts on them outside the handler, so no signal cuts a record
// write in half. A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT) puts the
// terminal back at once — the saved terminal modes with tcsetattr and reset bytes prepared in
// advance with write, both async-signal-safe — and then takes its previous course (for the
// program, the default action: the process ends with that signal).
//
// One terminal at a time: install() while installed fails.
#pragma once

#include <termios.h>

#include <cstddef>

namespace corv::signals {

// Installs the handlers (remembering the dispositions they replace) and the wake pipe.
// Returns false when they are already installed.
bool install();
// Puts the previous dispositions back and closes the wake pipe. Safe when not installed.
void remove();
bool installed();

// Readable after a handled signal; drainWake() empties it.
int wakeFd();
void drainWake();

// While on, SIGINT is a break instead of a stop request.
void setBreakMode(bool on);

// A stop was requested (by a signal or by requestStop). Stays set until remove().
bool stopRequested();
// sig: the signal the request stands for (0: none, as for a terminal that hung up).
void requestStop(int sig = 0);
// The signal that asked for the first stop since install(), or 0: the program ends with
// status 128 + that number, as a process killed by it would report.
int stopSignal();
// True once per SIGINT that arrived in break mode.
bool takeBreak();
// True once after a window change.
bool takeResize();

// What a crash restores: the terminal modes for inputFd and the bytes to write to outputFd.
// The bytes are copied (at most 1024 are kept).
void armCrashRestore(int inputFd, const termios& modes, int outputFd, const char* bytes,
                     size_t length);
void disarmCrashRestore();
// The crash restore itself: async-signal-safe, does nothing unless armed, disarms.
void restoreTerminalNow();

}  // namespace corv::signals
