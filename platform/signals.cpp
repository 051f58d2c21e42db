#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corv::signals {

namespace {

// Flags set by the handlers. sig_atomic_t, written once per signal, read by the back end.
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gStopSignal = 0;  // the signal that asked for the stop; 0: none
volatile sig_atomic_t gBreak = 0;
volatile sig_atomic_t gResize = 0;
volatile sig_atomic_t gBreakMode = 0;

int gWakeRead = -1;
int gWakeWrite = -1;
bool gInstalled = false;

// Crash restore data, prepared before any crash can happen.
constexpr size_t kMaxRestoreBytes = 1024;
volatile sig_atomic_t gArmed = 0;
int gRestoreInputFd = -1;
int gRestoreOutputFd = -1;
termios gRestoreModes{};
char gRestoreBytes[kMaxRestoreBytes];
size_t gRestoreLength = 0;

constexpr int kRequestSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kSignalSlots = 65;
struct sigaction gPrevious[kSignalSlots];

// A crash from a stack overflow needs a stack of its own for the handler.
constexpr size_t kAltStackSize = size_t{64} * 1024;
alignas(16) char gAltStack[kAltStackSize];
bool gOwnAltStack = false;

void wake() {
  if (gWakeWrite < 0) return;
  char b = 1;
  // Non-blocking: a full pipe already wakes the reader.
  ssize_t ignored = write(gWakeWrite, &b, 1);
  (void)ignored;
}

void onRequest(int sig) {
  int savedErrno = errno;
  switch (sig) {
    case SIGWINCH:
      gResize = 1;
      break;
    case SIGINT:
      if (gBreakMode) {
        gBreak = 1;
      } else {
        if (!gStop) gStopSignal = sig;
        gStop = 1;
      }
      break;
    default:
      if (!gStop) gStopSignal = sig;
      gStop = 1;
      break;
  }
  wake();
  errno = savedErrno;
}

void onCrash(int sig) {
  restoreTerminalNow();
  // Take the signal's previous course: with the old disposition back, the signal raised
  // here is delivered at once (the handler runs with SA_NODEFER), and a fault that is
  // retried after a handler returns faults again under the old disposition.
  if (sig > 0 && sig < kSignalSlots) sigaction(sig, &gPrevious[sig], nullptr);
  raise(sig);
}

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

bool setHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  return sigaction(sig, &sa, &gPrevious[sig]) == 0;
}

void installAltStack() {
  stack_t current;
  if (sigaltstack(nullptr, &current) != 0) return;
  if (!(current.ss_flags & SS_DISABLE)) return;  // someone (a sanitizer) has one already
  stack_t ours;
  ours.ss_sp = gAltStack;
  ours.ss_size = kAltStackSize;
  ours.ss_flags = 0;
  gOwnAltStack = sigaltstack(&ours, nullptr) == 0;
}

void removeAltStack() {
  if (!gOwnAltStack) return;
  stack_t off;
  off.ss_sp = nullptr;
  off.ss_size = 0;
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  gOwnAltStack = false;
}

}  // namespace

bool install() {
  if (gInstalled) return false;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  gWakeRead = fds[0];
  gWakeWrite = fds[1];
  gStop = 0;
  gStopSignal = 0;
  gBreak = 0;
  gResize = 0;
  gBreakMode = 0;
  installAltStack();
  // SA_RESTART keeps unrelated blocking calls (file writes) going; the input wait is woken
  // through the pipe instead of by EINTR.
  for (int sig : kRequestSignals) setHandler(sig, onRequest, SA_RESTART);
  for (int sig : kCrashSignals) setHandler(sig, onCrash, SA_ONSTACK | SA_NODEFER);
  gInstalled = true;
  return true;
}

void remove() {
  gStop = 0;
  gStopSignal = 0;
  if (!gInstalled) return;
  for (int sig : kCrashSignals) sigaction(sig, &gPrevious[sig], nullptr);
  for (int sig : kRequestSignals) sigaction(sig, &gPrevious[sig], nullptr);
  removeAltStack();
  close(gWakeRead);
  close(gWakeWrite);
  gWakeRead = gWakeWrite = -1;
  gBreak = 0;
  gResize = 0;
  gBreakMode = 0;
  gInstalled = false;
}

bool installed() {
  return gInstalled;
}

int wakeFd() {
  return gWakeRead;
}

void drainWake() {
  if (gWakeRead < 0) return;
  char buf[64];
  while (read(gWakeRead, buf, sizeof buf) > 0) {
  }
}

void setBreakMode(bool on) {
  gBreakMode = on ? 1 : 0;
}

bool stopRequested() {
  return gStop != 0;
}
void requestStop(int sig) {
  if (!gStop) gStopSignal = sig;
  gStop = 1;
}

int stopSignal() {
  return gStopSignal;
}

bool takeBreak() {
  if (!gBreak) return false;
  gBreak = 0;
  return true;
}

bool takeResize() {
  if (!gResize) return false;
  gResize = 0;
  return true;
}

void armCrashRestore(int inputFd, const termios& modes, int outputFd, const char* bytes,
                     size_t length) {
  gArmed = 0;
  gRestoreInputFd = inputFd;
  gRestoreOutputFd = outputFd;
  gRestoreModes = modes;
  gRestoreLength = length < kMaxRestoreBytes ? length : kMaxRestoreBytes;
  std::memcpy(gRestoreBytes, bytes, gRestoreLength);
  gArmed = 1;
}

void disarmCrashRestore() {
  gArmed = 0;
}

void restoreTerminalNow() {
  if (!gArmed) return;
  gArmed = 0;
  writeAll(gRestoreOutputFd, gRestoreBytes, gRestoreLength);
  tcsetattr(gRestoreInputFd, TCSANOW, &gRestoreModes);
}

}  // namespace corv::signals
