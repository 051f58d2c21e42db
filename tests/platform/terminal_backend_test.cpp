// The terminal back end on a pseudo-terminal: what the program would see and what the
// terminal would be sent, with ncurses in the loop.
#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/platform/event_text.h"

// ncurses keeps the "pre-screen" it allocates for a newterm that fails (an unknown
// terminal type) and offers no way to free it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}

namespace corv {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal whose far end the test plays: it types into the master side and keeps
// everything the back end writes.
class Pty {
 public:
  Pty() {
    winsize ws{kScreenRows, kScreenColumns, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  }
  ~Pty() {
    stopReading();
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  int slave() const { return slave_; }

  void startReading() {
    reader_ = std::thread([this] {
      char buf[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buf, static_cast<size_t>(n));
      }
    });
  }
  void stopReading() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }

  void type(std::string_view bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }
  // Types what fits without blocking.
  void typeSome(std::string_view bytes) {
    pollfd p{master_, POLLOUT, 0};
    if (poll(&p, 1, 10) <= 0) return;
    int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
    fcntl(master_, F_SETFL, flags);
  }
  void resize(int columns, int rows) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void hangUp() {
    stopReading();
    close(master_);
    master_ = -1;
  }

  // What the back end has sent since `from`. A marker written to the terminal after the
  // back end's output arrives behind all of it, so a slow reader under load is waited for
  // instead of being taken for the end of the output.
  std::string since(size_t from) {
    const size_t end = mark();
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text = output_.substr(std::min(from, end), end - std::min(from, end));
    for (size_t at; (at = text.find(kMarkerStart)) != std::string::npos;) {
      text.erase(at, text.find(kMarkerEnd, at) + kMarkerEndLength - at);
    }
    return text;
  }
  // The position after everything sent so far: take it before a check that something is
  // not sent, so that output still on its way does not count against the check.
  size_t drain() {
    size_t after = 0;
    mark(&after);
    return after;
  }
  // Types the bytes and waits until the terminal holds them for the program to read.
  void typeAndWait(std::string_view bytes) {
    int before = 0;
    ioctl(slave_, FIONREAD, &before);
    type(bytes);
    for (auto until = std::chrono::steady_clock::now() + kPatience;
         std::chrono::steady_clock::now() < until;) {
      int queued = 0;
      ioctl(slave_, FIONREAD, &queued);
      if (queued >= before + static_cast<int>(bytes.size())) return;
      std::this_thread::sleep_for(1ms);
    }
  }
  size_t size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_.size();
  }

 private:
  // Writes a numbered marker on the terminal's output side and waits for it to arrive;
  // gives the position where it starts, and in `after` the one past it.
  size_t mark(size_t* after = nullptr) {
    const std::string marker = std::string(kMarkerStart) + std::to_string(++markers_) + kMarkerEnd;
    ssize_t ignored = write(slave_, marker.data(), marker.size());
    (void)ignored;
    for (auto until = std::chrono::steady_clock::now() + kPatience;
         std::chrono::steady_clock::now() < until;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t at = output_.find(marker);
        if (at != std::string::npos) {
          if (after) *after = at + marker.size();
          return at;
        }
      }
      std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "the terminal's output did not arrive within the time allowed";
    if (after) *after = size();
    return size();
  }

  static constexpr char kMarkerStart[] = "<<sent ";
  static constexpr char kMarkerEnd[] = ">>";
  static constexpr size_t kMarkerEndLength = sizeof kMarkerEnd - 1;
  static constexpr auto kPatience = 20s;

  int master_ = -1;
  int slave_ = -1;
  int markers_ = 0;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

ScreenModel signOnModel() {
  ScreenModel m;
  for (auto& c : m.cells) c = Cell{' ', 0x17};
  std::string_view version = "1992 v1.0";
  for (size_t i = 0; i < version.size(); ++i) {
    m.at(kScreenColumns - static_cast<int>(version.size()) + static_cast<int>(i), 1) =
        Cell{static_cast<uint8_t>(version[i]), 0x1F};
  }
  m.at(0, 3) = Cell{0xC9, 0x4E};  // a frame corner, yellow on red
  m.at(1, 3) = Cell{'x', 0xC0};   // black on red with the blink bit
  return m;
}

bool cooked(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// Each test gets a fresh pseudo-terminal and back end; an alarm ends a test that hangs.
class TerminalBackendTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    alarm(60);
    pty_.startReading();
    backend_ =
        std::make_unique<TerminalBackend>(TerminalOptions{pty_.slave(), pty_.slave(), GetParam()});
  }
  void TearDown() override {
    backend_.reset();
    alarm(0);
  }

  // Types the bytes and reads them for a while, as the program does when it waits (a
  // lone ESC is only one while nothing follows it), then types "~" and returns what the
  // back end delivered before the "~".
  std::string eventsFor(std::string_view bytes) {
    pty_.type(bytes);
    std::vector<InputEvent> events;
    for (auto until = std::chrono::steady_clock::now() + 150ms;
         std::chrono::steady_clock::now() < until;) {
      InputEvent ev = backend_->pollEvent();
      if (ev.kind != InputEvent::Kind::kNone) events.push_back(ev);
      std::this_thread::sleep_for(5ms);
    }
    pty_.type("~");
    for (;;) {
      InputEvent ev = backend_->waitEvent(model_);
      if (ev.kind == InputEvent::Kind::kKey && ev.code == '~') break;
      events.push_back(ev);
    }
    return describeEvents(events);
  }

  Pty pty_;
  ScreenModel model_ = signOnModel();
  std::unique_ptr<TerminalBackend> backend_;
};

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalBackendTest,
                         ::testing::Values("xterm-256color", "tmux-256color"));

// The same keys arrive whichever of its sequences the terminal type's entry lists.
TEST_P(TerminalBackendTest, KeysArriveAsTheProgramsCodes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"Ctrl-Home, Ctrl-End", "\x1b[1;5H\x1b[1;5F", "K:7700 K:7500"},
      {"Ctrl-PgUp, Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", "K:8400 K:7600"},
      {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", "K:7300 K:7400"},
      {"F1, F10, Shift-Tab", "\x1bOP\x1b[21~\x1b[Z", "K:3B00 K:4400 K:0F00"},
      {"keypad + and -", "\x1bOk\x1bOm", "K:4E2B K:4A2D"},
      {"Home and End as tmux sends them", "\x1b[1~\x1b[4~", "K:4700 K:4F00"},
      {"Backspace, Ctrl-Backspace, Enter", "\x7f\x08\r", "K:0008 K:007F K:000A"},
      {"lone ESC", "\x1b", "K:001B"},
      {"Alt-A and the F10 fallback",
       "\x1b"
       "a\x1b"
       "0",
       "K:1E00 K:4400"},
      {"a character beyond ASCII", "\xc3\xa9", "K:0082"},
      {"Ctrl-C outside break mode", "\x03", "K:0003"},
      {"unknown sequence and bad UTF-8", "\x1b[?1;2c\xff\xfe", ""},
      {"SGR clicks", "\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<0;7;3M\x1b[<0;7;3m", "C:4,2 R:4,2 C:6,2 R:6,2"},
      {"X10 clicks", "\x1b[M !!\x1b[M#!!\x1b[M #!\x1b[M##!", "C:0,0 R:0,0 C:2,0 R:2,0"},
      {"a click beyond the 80 x 25 screen", "\x1b[<0;90;3M\x1b[<0;90;3m", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eventsFor(c.bytes), c.expected) << c.name;
  EXPECT_TRUE(backend_->mousePresent());
}

TEST_P(TerminalBackendTest, BreakModeTurnsCtrlCIntoABreak) {
  backend_->setBreakMode(true);
  pty_.typeAndWait(
      "a\x03"
      "b");
  // takeBreak looks at typed-ahead input without waiting and keeps the other keys.
  EXPECT_TRUE(backend_->takeBreak());
  EXPECT_FALSE(backend_->takeBreak());
  EXPECT_EQ(eventsFor(""), "K:0061 K:0062");
  // A break waiting in the queue is also an event.
  EXPECT_EQ(eventsFor("\x03"), "B");
  // SIGINT in break mode is a break, not a stop request.
  raise(SIGINT);
  EXPECT_TRUE(backend_->takeBreak());
  raise(SIGINT);
  EXPECT_EQ(eventsFor(""), "B");
  backend_->setBreakMode(false);
  EXPECT_FALSE(backend_->takeBreak());
  EXPECT_EQ(eventsFor("\x03"), "K:0003");
}

TEST_P(TerminalBackendTest, StopSignalsEndEveryWait) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    backend_.reset();
    backend_ =
        std::make_unique<TerminalBackend>(TerminalOptions{pty_.slave(), pty_.slave(), GetParam()});
    raise(sig);
    EXPECT_THROW(backend_->waitEvent(model_), StopRequested) << sig;
    // Once asked to stop, no later wait may hold the program up.
    EXPECT_THROW(backend_->pollEvent(), StopRequested) << sig;
    EXPECT_THROW(backend_->waitEvent(model_), StopRequested) << sig;
  }
}

TEST_P(TerminalBackendTest, AStopAlsoBreaksAPrintRunOnce) {
  backend_->setBreakMode(true);
  raise(SIGTERM);
  EXPECT_TRUE(backend_->takeBreak());
  EXPECT_FALSE(backend_->takeBreak());
  EXPECT_THROW(backend_->waitEvent(model_), StopRequested);
}

TEST_P(TerminalBackendTest, AHungUpTerminalIsAStop) {
  backend_->present(model_);
  pty_.hangUp();
  EXPECT_THROW(backend_->waitEvent(model_), StopRequested);
}

TEST_P(TerminalBackendTest, SendsOnlyWhatChanged) {
  size_t mark = pty_.drain();
  backend_->present(model_);
  std::string first = pty_.since(mark);
  EXPECT_NE(first.find("1992 v1.0"), std::string::npos);
  EXPECT_NE(first.find("\xe2\x95\x94"), std::string::npos);  // the corner as U+2554

  mark = pty_.drain();
  backend_->present(model_);
  EXPECT_LT(pty_.since(mark).size(), 16u);

  model_.at(40, 12) = Cell{'Z', 0x17};
  mark = pty_.drain();
  backend_->present(model_);
  std::string one = pty_.since(mark);
  EXPECT_NE(one.find('Z'), std::string::npos);
  EXPECT_LT(one.size(), 64u);
}

TEST_P(TerminalBackendTest, ColoursFollowTheDosOrder) {
  size_t mark = pty_.drain();
  backend_->present(model_);
  std::string out = pty_.since(mark);
  // 0x4E: yellow (DOS 6 + 8) on red (DOS 4) is ANSI bright 3 on ANSI 1.
  EXPECT_NE(out.find("\x1b[93m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[41m"), std::string::npos);
  // 0x1F: bright white on blue.
  EXPECT_NE(out.find("\x1b[97m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[44m"), std::string::npos);
  // 0xC0: the blink bit makes the red background bright.
  EXPECT_NE(out.find("\x1b[101m"), std::string::npos);
}

TEST_P(TerminalBackendTest, CursorShapeIsSentWhenItChanges) {
  model_.cursorShape = kCursorInsert;
  size_t mark = pty_.drain();
  backend_->present(model_);
  EXPECT_NE(pty_.since(mark).find("\x1b[2 q"), std::string::npos);
  mark = pty_.drain();
  backend_->present(model_);
  EXPECT_EQ(pty_.since(mark).find("\x1b[2 q"), std::string::npos);
  model_.cursorShape = kCursorOverwrite;
  mark = pty_.drain();
  backend_->present(model_);
  EXPECT_NE(pty_.since(mark).find("\x1b[4 q"), std::string::npos);
  model_.cursorShape = kCursorHidden;
  mark = pty_.drain();
  backend_->present(model_);
  std::string hidden = pty_.since(mark);
  EXPECT_NE(hidden.find("\x1b[?25l"), std::string::npos);
  EXPECT_EQ(hidden.find(" q"), std::string::npos);
}

TEST_P(TerminalBackendTest, AnEndlessStreamOfInputStillDeliversKeys) {
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    std::string chunk(4096, 'a');
    for (auto end = std::chrono::steady_clock::now() + 2s;
         !stop && std::chrono::steady_clock::now() < end;) {
      pty_.typeSome(chunk);
    }
  });
  std::this_thread::sleep_for(50ms);
  auto start = std::chrono::steady_clock::now();
  InputEvent ev = backend_->waitEvent(model_);
  auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  flood.join();
  EXPECT_EQ(describeEvents({ev}), "K:0061");
  EXPECT_LT(took, 1s);
}

TEST_P(TerminalBackendTest, ASmallWindowAsksToBeEnlargedAndDropsKeys) {
  backend_->present(model_);
  pty_.resize(60, 20);
  size_t mark = pty_.drain();
  raise(SIGWINCH);
  EXPECT_EQ(backend_->pollEvent().kind, InputEvent::Kind::kNone);
  EXPECT_NE(pty_.since(mark).find("Please enlarge the window to 80 x 25"), std::string::npos);
  pty_.typeAndWait("x");
  EXPECT_EQ(backend_->pollEvent().kind, InputEvent::Kind::kNone);  // dropped, not queued
  pty_.resize(80, 25);
  mark = pty_.drain();
  raise(SIGWINCH);
  EXPECT_EQ(backend_->pollEvent().kind, InputEvent::Kind::kNone);
  // The whole screen again, not just what changed.
  EXPECT_NE(pty_.since(mark).find("1992 v1.0"), std::string::npos);
  EXPECT_EQ(eventsFor("y"), "K:0079");
}

TEST_P(TerminalBackendTest, ShutdownPutsTheTerminalBack) {
  struct sigaction before {};
  backend_.reset();
  sigaction(SIGTERM, nullptr, &before);
  backend_ =
      std::make_unique<TerminalBackend>(TerminalOptions{pty_.slave(), pty_.slave(), GetParam()});
  model_.cursorShape = kCursorInsert;
  backend_->present(model_);
  EXPECT_FALSE(cooked(pty_.slave()));
  size_t mark = pty_.drain();
  backend_->shutdown();
  backend_->shutdown();
  std::string out = pty_.since(mark);
  EXPECT_TRUE(cooked(pty_.slave()));
  EXPECT_NE(out.find("\x1b[0 q"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(out.find("1000l"), std::string::npos);  // mouse reporting off
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // After shutdown nothing is drawn and any wait is a stop.
  mark = pty_.drain();
  backend_->present(model_);
  EXPECT_EQ(pty_.since(mark), "");
  EXPECT_THROW(backend_->waitEvent(model_), StopRequested);
}

TEST_P(TerminalBackendTest, OnlyOneTerminalAtATime) {
  EXPECT_THROW(TerminalBackend(TerminalOptions{pty_.slave(), pty_.slave(), GetParam()}),
               std::runtime_error);
  // The refused one must not have disturbed the running one.
  EXPECT_EQ(eventsFor("q"), "K:0071");
}

TEST(TerminalBackendSetupTest, RefusesWhatIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  try {
    TerminalBackend backend(TerminalOptions{fds[0], fds[1], "xterm-256color"});
    ADD_FAILURE() << "a pipe was taken for a terminal";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("not a terminal"), std::string::npos) << e.what();
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(TerminalBackendSetupTest, RefusesAnUnknownTerminalType) {
  Pty pty;
  try {
    TerminalBackend backend(TerminalOptions{pty.slave(), pty.slave(), "no-such-terminal-92"});
    ADD_FAILURE() << "an unknown terminal type was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-terminal-92"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(cooked(pty.slave()));
  // Nothing was left installed: a terminal can be opened afterwards.
  TerminalBackend backend(TerminalOptions{pty.slave(), pty.slave(), "xterm-256color"});
}

// Kept reachable so that a leak checker in the child sees no leak when it exits early.
TerminalBackend* gChildBackend = nullptr;

// Every way out of a process leaves the terminal as it was found.
TEST(TerminalBackendSetupTest, CrashesAndEarlyExitsRestoreTheTerminal) {
  struct Case {
    const char* name;
    void (*leave)();
    int exitStatus;  // expected exit status, or -signal
  };
  const Case cases[] = {
      {"segmentation fault", [] { raise(SIGSEGV); }, -SIGSEGV},
      {"exit without destructors", [] { std::exit(3); }, 3},
      {"std::terminate", [] { std::terminate(); }, -SIGABRT},
  };
  for (const auto& c : cases) {
    Pty pty;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      gChildBackend =
          new TerminalBackend(TerminalOptions{pty.slave(), pty.slave(), "xterm-256color"});
      gChildBackend->present(signOnModel());
      c.leave();
      _exit(99);
    }
    pty.startReading();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string out = pty.since(0);
    if (c.exitStatus >= 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << c.name;
    } else {
      // A sanitizer's own handler may report the fault and exit instead.
      EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == -c.exitStatus) ||
                  (WIFEXITED(status) && WEXITSTATUS(status) != 0))
          << c.name;
    }
    EXPECT_NE(out.find("1992 v1.0"), std::string::npos) << c.name;
    size_t enter = out.rfind("\x1b[?1049h");
    size_t leave = out.rfind("\x1b[?1049l");
    EXPECT_TRUE(leave != std::string::npos && (enter == std::string::npos || leave > enter))
        << c.name;
    EXPECT_TRUE(cooked(pty.slave())) << c.name;
  }
}

}  // namespace
}  // namespace corv
